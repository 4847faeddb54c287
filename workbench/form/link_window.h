#pragma once
// What the window shows of the link's session: the status bar, the connect switch,
// the file menu, the reserve and cylinder LEDs, the busy look and the link's boxes.
// TQIRO routes the link's session events here and nowhere else.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "form/core.h"
#include "form/link_events.h"

namespace qiro {

// What the window asks of the other concerns as the link comes and goes.
class LinkWindowPeers {
  public:
    virtual ~LinkWindowPeers() = default;
    // Shows the pages and controls of a controller generation.
    virtual void Ustaw_wersja(Generation generation) = 0;
    // Brings the gauges to their zero readings, as a frame of zeros would; the
    // list of active errors stays as it is.
    virtual void bringToRest() = 0;
};

class LinkWindow {
  public:
    LinkWindow(Core &c, LinkWindowPeers &peers);

    void connecting();
    void firmwareJudged(const std::string &version);
    void connected(const std::string &version, Generation generation);
    void dropped(LinkDrop reason);
    // The busy look: grey panels and a disabled window while on; off gives both back.
    void busy(bool on);
    // Shown at once, or after the port's receive handler when raised inside it.
    void message(const LinkMessage &box);

    // Runs the port's receive handler. A port raises no receive event while its
    // handler runs, so a box opened inside it would stop the link: boxes raised
    // meanwhile open once it has returned (a zero-interval timer), in order.
    void receive(const std::function<void()> &handler);

  private:
    void showVersion(const std::string &version);
    void showPosted();
    void show(const LinkMessage &box);

    Core &c_;
    Window &w_;
    LinkWindowPeers &peers_;
    std::unique_ptr<Timer> boxTimer_;
    std::deque<LinkMessage> posted_;
    bool receiving_ = false;
    bool showingPosted_ = false;
};

} // namespace qiro
