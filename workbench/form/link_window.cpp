#include "form/link_window.h"

namespace qiro {
namespace {

constexpr std::string_view kVersionLabel = "QIRO ver.";

// Status panel 1 keeps its label up to the first ':' and the character after it.
std::string keepLabel(const std::string &t) {
    const auto colon = t.find(':');
    if (colon == std::string::npos)
        return t;
    std::size_t end = colon + 1;
    if (end < t.size()) {
        ++end;
        while (end < t.size() && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80)
            ++end;
    }
    return t.substr(0, end);
}

} // namespace

LinkWindow::LinkWindow(Core &c, LinkWindowPeers &peers)
    : c_(c), w_(c.w), peers_(peers), boxTimer_(c.env.timers.create()) {
    boxTimer_->setInterval(0);
    boxTimer_->setCallback([this] { showPosted(); });
}

void LinkWindow::showVersion(const std::string &version) {
    w_.StatusBar1.panels[0].text =
        version.empty() ? std::string(kVersionLabel) : std::string(kVersionLabel) + " " + version;
}

void LinkWindow::connecting() {
    // The oldest build keeps the version it judged once, and has no panel 1.
    if (!c_.variant().generations)
        return;
    showVersion({});
    auto &panels = w_.StatusBar1.panels;
    if (panels.size() > 1) {
        panels[1].text = keepLabel(panels[1].text);
        panels[1].ownerDrawn = true; // blank until the service block shows the last connection
    }
}

void LinkWindow::firmwareJudged(const std::string &version) {
    showVersion(version);
}

void LinkWindow::connected(const std::string &version, Generation generation) {
    showVersion(version);
    w_.Polacz_switch.on = true;
    w_.Polacz_switch.textOn = c_.ComPort1.port + " - ON";
    if (c_.variant().generations && generation != Generation::none)
        peers_.Ustaw_wersja(generation);
    w_.rezerwa_led_gora.flashing = true;
    w_.Rezerwa_led_panel.flashing = true;
    for (auto *m : {&w_.Odczyt1, &w_.Zapis1, &w_.Reset1}) {
        m->visible = true;
        m->enabled = true;
    }
}

void LinkWindow::dropped(LinkDrop) {
    if (c_.variant().generations) {
        peers_.Ustaw_wersja(Generation::ver_2);
        w_.TabSheet10.tabVisible = false;
        if (w_.StatusBar1.panels.size() > 1)
            w_.StatusBar1.panels[1].ownerDrawn = true;
    }
    // The gauges go to their zero readings; the list of active errors stays readable.
    w_.Polacz_switch.on = false;
    peers_.bringToRest();
    w_.Error_Led.visible = false;
    for (auto *m : {&w_.Odczyt1, &w_.Zapis1, &w_.Reset1}) {
        m->visible = false;
        m->enabled = false;
    }
    for (auto *led : {&w_.rezerwa_led_gora, &w_.Rezerwa_led_panel}) {
        led->flashing = false;
        led->lit = false;
    }
    for (int i = 0; i < c_.variant().cylinders && i < 8; ++i) {
        w_.cylinderLeds[i]->offColor = kGrey;
        w_.cylinderLeds[i]->lit = false;
    }
}

void LinkWindow::busy(bool on) {
    const Rgb look = on ? kGrey : kButtonFace;
    w_.Panel1Gora.color = look;
    w_.Zaplon_panel.color = look;
    w_.form.enabled = !on;
}

// ---- boxes -------------------------------------------------------------------

void LinkWindow::receive(const std::function<void()> &handler) {
    // Receive events delivered beneath a box opened in the handler nest: restore
    // the flag rather than clear it.
    struct Receiving {
        bool &flag;
        bool was = flag;
        ~Receiving() { flag = was; }
    } receiving{receiving_};
    receiving_ = true;
    handler();
}

void LinkWindow::message(const LinkMessage &box) {
    if (!receiving_) {
        show(box);
        return;
    }
    posted_.push_back(box);
    boxTimer_->start();
}

void LinkWindow::show(const LinkMessage &box) {
    if (box.error)
        c_.env.dialogs.error(box.text);
    else
        c_.env.dialogs.message(box.text);
}

void LinkWindow::showPosted() {
    boxTimer_->stop();
    if (showingPosted_)
        return; // the box open now shows the rest once it closes
    showingPosted_ = true;
    while (!posted_.empty()) {
        const LinkMessage box = std::move(posted_.front());
        posted_.pop_front();
        show(box);
    }
    showingPosted_ = false;
}

} // namespace qiro
