#pragma once
// The Oscyloskop page: five radio buttons pick a pair of live values, and every
// live decode hands the checked pair's two values to the trace, which scrolls
// on its own time base whether or not a pair is fed.

#include <functional>
#include <memory>

#include "form/core.h"

namespace qiro {

class Handlers;

class Oscilloscope {
  public:
    explicit Oscilloscope(Core &c);

    void OSC_PETROL_LPGClick(Control *sender);
    void OSC_MAP_P1Click(Control *sender);
    void TEMP_LPG_REDClick(Control *sender);
    void RPM_LAMBDA1Click(Control *sender);
    void RPM_LAMBDA2Click(Control *sender);

    // The live decode's feed: the checked pair's values as the instruments now show them.
    void feed();
    // Every connect unchecks the two lambda pairs.
    void clearLambdaPairs();

    std::function<void()> handlerFor(const Control &c);
    void exposeHandlers(Handlers &h);

    // A channel pair: names, units and tops, and the instruments it shows.
    struct Pair;

  private:
    const Pair *checkedPair() const;
    void pick(RadioButton &radio, const Pair &pair, double lambdaTop);
    void advance();

    Core &c_;
    Window &w_;
    std::unique_ptr<Timer> timeBase_;
};

} // namespace qiro
