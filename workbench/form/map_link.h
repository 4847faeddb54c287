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
    explicit MapLink(Link &link) : link_(link) {}

    bool queue(const Bytes &command, const Bytes &next, const Bytes &afterNext,
               int retries) override {
        if (!link_.linkUp())
            return false;
        link_.Dodaj_rozkaz(retries, command, next, afterNext);
        return true;
    }
    bool awaitingEcho() const override { return !link_.queue().pending().empty(); }
    // No petrol curve is drawn until the curves concern reports one.
    bool curveReady() const override { return curveReady_ && curveReady_(); }

    std::function<bool()> curveReady_;

  private:
    Link &link_;
};

} // namespace qiro
