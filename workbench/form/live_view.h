#pragma once
// Shows one live-data frame in the instruments, rebuilds the active-error list
// and blinks the error banner; then feeds the oscilloscope, the curves and a
// running adaptation. Writes controls only: it never queues a command.

#include "codec/live_frame.h"
#include "form/core.h"

namespace qiro {

// The concerns fed with every decoded frame.
class LiveViewEvents {
public:
    virtual ~LiveViewEvents() = default;
    virtual void feedOscilloscope() = 0;
    virtual void feedCurves(const live::Frame& f) = 0;
    // Only while an adaptation runs.
    virtual void recordAdaptationSamples(const live::Frame& f) = 0;
};

class Handlers;

class LiveView {
public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    LiveView(Core& c, LiveViewEvents& events);

    void Pokaz_parametry(const Bytes& frame);
    // The gauges to the readings of a frame of zeros; the error list stays.
    void bringToRest();
    // The radio of a cylinder labels the large petrol bar with that cylinder.
    void RadioButtonxClick(Control* sender);
    // The banner shows the Error page.
    void Error_LedClick(Control* sender);

private:
    void design();
    void showLambdas(const live::Frame& f);
    void showEngine(const live::Frame& f);
    void showTimes(const live::Frame& f);
    void showGasBars(std::optional<double> g, const std::optional<double> (&p)[8]);
    void showTank(const live::Frame& f);
    enum class ErrorList { fromFrame, kept };
    void show(const live::Frame& f, ErrorList list);
    void listErrors(const live::Frame& f, ErrorList list);

    Core& c_;
    Window& w_;
    LiveViewEvents& events_;
};

} // namespace qiro
