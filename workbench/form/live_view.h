#pragma once
// Shows one live-data frame in the instruments, rebuilds the active-error list
// and blinks the error banner; then feeds the oscilloscope, the curves and a
// running adaptation. Writes controls only: it never queues a command.

#include <functional>

#include "codec/live_frame.h"
#include "form/core.h"

namespace qiro {

class Handlers;

class LiveView {
public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    explicit LiveView(Core& c);

    void Pokaz_parametry(const Bytes& frame);
    // The radio of a cylinder labels the large petrol bar with that cylinder.
    void RadioButtonxClick(Control* sender);
    // The banner shows the Error page.
    void Error_LedClick(Control* sender);

    // Filled in by the oscilloscope, the curves and the adaptation. Each runs on
    // every decoded frame, after the instruments and the error list; the frame
    // may be shorter than the positions it reads.
    std::function<void()> feedOscilloscope;
    std::function<void(const live::Frame&)> feedCurves;
    std::function<void(const live::Frame&)> recordAdaptationSamples; // while one runs

private:
    void design();
    void showLambdas(const live::Frame& f);
    void showEngine(const live::Frame& f);
    void showTimes(const live::Frame& f);
    void showGasBars(std::optional<double> g, const std::optional<double> (&p)[8]);
    void showTank(const live::Frame& f);
    void listErrors(const live::Frame& f);

    Core& c_;
    Window& w_;
};

} // namespace qiro
