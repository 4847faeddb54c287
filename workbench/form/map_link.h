#pragma once
// The map editors' view of the link and the curves: queuing with a retry
// budget, the pending frame, and whether a petrol curve is drawn.

#include "form/core.h"
#include "form/curves.h"
#include "form/link.h"
#include "form/map_editors.h"

namespace qiro {

class MapLink : public MapEditorLink {
  public:
    MapLink(Link &link, const Curves &curves) : link_(link), curves_(curves) {}

    bool queue(const Bytes &command, const Bytes &next, const Bytes &afterNext,
               int retries) override {
        if (!link_.linkUp())
            return false;
        link_.Dodaj_rozkaz(retries, command, next, afterNext);
        return true;
    }
    bool awaitingEcho() const override { return !link_.queue().pending().empty(); }
    bool curveReady() const override { return curves_.Curve_ready() == "gotowy"; }

  private:
    Link &link_;
    const Curves &curves_;
};

} // namespace qiro
