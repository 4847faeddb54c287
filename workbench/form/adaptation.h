#pragma once
// The automatic adaptation on the Adaptacja page: START with its refusals, the
// timed step machine, the two plausibility questions, STOP, and the samples
// recorded from every live frame while a run goes on.
//
// A run ends at step 14, by STOP, by No to a question, when the means leave no
// sound map to send (it then ends as STOP does and names the wrong mean), or
// when the link goes down beneath it: then it ends as STOP does, sends nothing
// and says so, and the window is usable again.

#include <cstdint>

#include "codec/adaptation.h"
#include "codec/live_frame.h"
#include "form/commands.h"
#include "form/core.h"
#include "form/link.h"

namespace qiro {

class Handlers;

// What the adaptation needs of the service page and the correction map.
class AdaptationPeers {
  public:
    virtual ~AdaptationPeers() = default;
    // START on a "ver_2" controller: the last (and, while still at its default
    // day, the first) adaptation date set to now, then the service-block write
    // queued with those dates.
    virtual void stampAdaptationDates() = 0;
    // The service page's counter request (przelicznikChange with no sender).
    virtual void przelicznikChange() = 0;
    // The correction map's record at map index 1..246 (multiplier x 100).
    virtual int correctionMapValue(int mapIndex) const = 0;
};

class Adaptation {
  public:
    Adaptation(Core &c, Link &link, Commands &commands, AdaptationPeers &peers);

    void Button_startClick(Control *sender);
    void Adaptacja_TimerTimer();
    // With a sender (the user, or No to a question) the stop command is sent.
    void Button_stopClick(Control *sender);
    void TabSheet3Show();
    void exposeHandlers(Handlers &h);
    void Licz_statystyki() { adapt::Licz_statystyki(Adaptation_samples); }

    // The end of the live decode, while a run goes on.
    void record(const live::Frame &f);
    // The link went down: a run ends here.
    void linkDropped();

    bool running() const { return c_.Adaptation_step != adapt::kIdle; }

    adapt::Samples Adaptation_samples{};
    std::uint8_t Adaptation_mask = 0;

  private:
    void lockWindow(bool locked);
    void setProgress(int n);
    // Queues with the setting retry budget; false when the run ended instead.
    bool send(const Bytes &a, const Bytes &b = {}, const Bytes &c = {});
    bool fuelSwitch();
    // Steps 1 and 5: false when the run ended while or after asking.
    bool plausible(int mean, int low, int high, int row);
    void step12();
    void endWithoutMap(const adapt::Means &m, const adapt::MapFaults &faults);
    void windowBackToNormal();
    void endRun();
    void endForLostLink();

    Core &c_;
    Window &w_;
    Link &link_;
    Commands &commands_;
    AdaptationPeers &peers_;
};

} // namespace qiro
