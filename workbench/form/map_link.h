#pragma once
// The map editors' view of the link: queuing with a retry budget and the
// pending frame.

#include "form/commands.h"
#include "form/core.h"
#include "form/link.h"
#include "form/map_editors.h"

namespace qiro {

class MapLink : public MapEditorLink {
  public:
    MapLink(Core &c, Link &link, Commands &commands) : c_(c), link_(link), commands_(commands) {}

    bool queue(const Bytes &command, const Bytes &next, const Bytes &afterNext,
               int retries) override {
        if (!commands_.linkUp())
            return false;
        c_.Retry_counter = retries;
        link_.Dodaj_rozkaz(command, next, afterNext);
        return true;
    }
    bool awaitingEcho() const override { return !c_.Command_queue[0].empty(); }
    // No petrol curve is drawn until the curves concern reports one.
    bool curveReady() const override { return curveReady_ && curveReady_(); }

    std::function<bool()> curveReady_;

  private:
    Core &c_;
    Link &link_;
    Commands &commands_;
};

} // namespace qiro
