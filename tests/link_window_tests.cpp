// What the window shows of the link's session: status texts, the switch, the
// file menu, the LEDs, the busy look and the link's boxes. The user acts through
// the handler table; the controller answers over the fake port.

#include <gtest/gtest.h>

#include <functional>

#include "codec/settings_file.h"
#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro::test {
namespace {

// The busy look: both top panels' colour and whether the window takes input.
struct Look {
    Rgb top, ignition;
    bool enabled;
    bool operator==(const Look &) const = default;
};

// Takes a snapshot of the three values that a transfer changes, so comparing a snapshot from
// before with one from after shows whether the window came back exactly.
Look lookOf(const Window &w) {
    return {w.Panel1Gora.color, w.Zaplon_panel.color, w.form.enabled};
}

// The look expected during any transfer: both panels grey and the form not taking input.
constexpr Look kBusy{kGrey, kGrey, false};

struct LinkWindowRig : CommandRig {
    // Registers the window's handlers into the table at construction, so click dispatches a
    // gesture the way a user's click would.
    explicit LinkWindowRig(const Variant &v = kVariant400) : CommandRig(v) {
        q->exposeHandlers(handlers);
    }
    Handlers handlers;

    void click(Control &c) { handlers.dispatch(c, {Gesture::Click}); }
    // Tests write replies in plain form; they are scrambled here before the fake port hands them
    // to the receive path.
    void deliver(const Bytes &plain) { fake.port.deliver(scrambled(plain)); }
    std::vector<std::string> &shown() { return fake.dialogs.shown; }
    // Connects through the menu and answers the handshake with a settings block.
    void connectThroughMenu(const Bytes &block = settingsBlock(5, 9, 11)) {
        // The look stays busy after the block is delivered (see the connect test), so the tick is
        // what finishes the connect and restores the window.
        click(w().polacz);
        deliver(block);
        tick();
    }
};

TEST(LinkWindow, ShowsTheConnectFromBusyToConnected) {
    struct Case {
        Bytes block;
        const char *status;
        bool serviceTab;
    };
    // Both blocks connect; only the 5.09.11 block shows TabSheet10, and the 3.07.07 block shows
    // TabSheet11 in its place.
    const Case cases[] = {{settingsBlock(5, 9, 11), "QIRO ver. 5.09.11", true},
                          {settingsBlock(3, 7, 7), "QIRO ver. 3.07.07", false}};
    for (const auto &k : cases) {
        LinkWindowRig r;
        auto &w = r.w();
        const Look before = lookOf(w);
        // A stale date text and a cleared owner-drawn flag are set first, so the click's reset of
        // both can be seen.
        w.StatusBar1.panels[1].text = " Ostatnie połączenie z PC : 01.02.2024 10:11:12";
        w.StatusBar1.panels[1].ownerDrawn = false;

        r.click(w.polacz);
        // Clicking blanks the version down to its prefix before any reply arrives.
        EXPECT_EQ(w.StatusBar1.panels[0].text, "QIRO ver.");
        EXPECT_EQ(w.StatusBar1.panels[1].text, " Ostatnie połączenie z PC : ");
        EXPECT_TRUE(w.StatusBar1.panels[1].ownerDrawn);
        EXPECT_EQ(lookOf(w), kBusy);
        EXPECT_FALSE(w.Zapis1.visible);

        r.deliver(k.block);
        // The version text appears as soon as the block is decoded on delivery, while the look is
        // still busy.
        EXPECT_EQ(w.StatusBar1.panels[0].text, k.status) << "shown once judged";
        EXPECT_EQ(lookOf(w), kBusy);

        r.tick();
        EXPECT_EQ(lookOf(w), before) << k.status;
        EXPECT_TRUE(w.Polacz_switch.on);
        EXPECT_EQ(w.Polacz_switch.textOn, "COM3 - ON");
        for (const auto *m : {&w.Odczyt1, &w.Zapis1, &w.Reset1})
            EXPECT_TRUE(m->visible && m->enabled) << m->name();
        EXPECT_TRUE(w.rezerwa_led_gora.flashing && w.Rezerwa_led_panel.flashing);
        EXPECT_EQ(w.TabSheet10.tabVisible, k.serviceTab) << "pages of the generation";
        EXPECT_EQ(w.TabSheet11.tabVisible, !k.serviceTab);
        EXPECT_TRUE(r.shown().empty());
    }
}

// The status bar shows the link's judged version; the oldest build judges once.
TEST(LinkWindow, StatusShowsTheJudgedVersion) {
    for (const Variant *v : {&kVariant400, &kVariant105}) {
        LinkWindowRig r(*v);
        auto &w = r.w();
        r.connectThroughMenu(settingsBlock(3, 7, 7));
        r.click(w.rozlacz1);
        EXPECT_EQ(w.StatusBar1.panels[0].text, "QIRO ver. 3.07.07") << "kept while down";
        r.click(w.polacz);
        // The expected text after reconnecting depends only on whether the variant has
        // generations: if it does, the version is blanked until judged again, otherwise 3.07.07
        // stays.
        const bool judgesAgain = v->generations;
        EXPECT_EQ(w.StatusBar1.panels[0].text, judgesAgain ? "QIRO ver." : "QIRO ver. 3.07.07")
            << v->caption;
        // Whatever the variant, the shown text must agree with the link's own judged state and
        // version.
        EXPECT_EQ(w.StatusBar1.panels[0].text, concerns(r.q).link.firmwareJudged()
                                                   ? "QIRO ver. " + concerns(r.q).link.firmwareVersion()
                                                   : std::string("QIRO ver."));
    }
}

TEST(LinkWindow, DropBringsTheWindowToRestAndKeepsTheErrorList) {
    for (const Variant *v : {&kVariant400, &kVariant301}) {
        LinkWindowRig r(*v);
        auto &w = r.w();
        r.connectThroughMenu();
        r.settle();
        const Look normal = lookOf(w);
        // Every element the drop should reset is dirtied first, and a busy look is set by hand, so
        // the drop must actively bring back the normal look.
        w.Actual_errors_Memo.lines = {" - Voltage error"};
        w.Error_Led.visible = true;
        w.RPM_zegar.value = 5;
        for (auto *led : w.cylinderLeds) {
            led->lit = true;
            led->offColor = Rgb{1, 2, 3};
        }
        w.form.enabled = false;
        w.Panel1Gora.color = kGrey;
        w.TabSheet11.tabVisible = true;
        // Kept to show the drop decodes a frame that toggles the banner colour.
        const Rgb banner = w.Error_Led.color;

        r.click(w.rozlacz1);

        EXPECT_TRUE(w.TabSheet10.tabVisible == false && w.TabSheet11.tabVisible == false)
            << "second-generation pages, then the service tab hidden";
        // The owner-drawn status panel is required only for variants with generations.
        EXPECT_TRUE(!v->generations || w.StatusBar1.panels[1].ownerDrawn);
        EXPECT_FALSE(w.Error_Led.visible);
        EXPECT_FALSE(w.Polacz_switch.on);
        EXPECT_EQ(w.RPM_zegar.value, 0) << "gauges read zero";
        for (const auto *m : {&w.Odczyt1, &w.Zapis1, &w.Reset1})
            EXPECT_FALSE(m->visible || m->enabled) << m->name();
        EXPECT_FALSE(w.rezerwa_led_gora.flashing || w.rezerwa_led_gora.lit);
        EXPECT_FALSE(w.Rezerwa_led_panel.flashing || w.Rezerwa_led_panel.lit);
        // For four cylinders, LEDs 0 to 3 go unlit with a grey off colour and LEDs 4 to 7 keep the
        // dirtied state, lit with their own off colour.
        for (int i = 0; i < 8; ++i) {
            const bool present = i < v->cylinders;
            EXPECT_EQ(w.cylinderLeds[i]->lit, !present) << i;
            EXPECT_EQ(w.cylinderLeds[i]->offColor == kGrey, present) << i;
        }
        EXPECT_EQ(lookOf(w), normal);
        // The drop keeps the error list as it was before the click.
        EXPECT_EQ(w.Actual_errors_Memo.lines, std::vector<std::string>{" - Voltage error"});
        EXPECT_NE(w.Error_Led.color, banner) << "the banner blinks on, as with any frame";
        EXPECT_TRUE(r.shown().empty());
    }
}

// Every long transfer greys the panels and holds the window; the decode of its
// settings block, a drop or the reply timeout gives back exactly the look before.
TEST(LinkWindow, BusyLookOnAndOffRestoresExactly) {
    struct Case {
        const char *name;
        std::function<void(LinkWindowRig &)> start, finish;
    };
    // The controller answers; the tick after the last reply decodes it.
    const auto answer = [](LinkWindowRig &r) {
        // settle lets the controller answer everything queued; the following tick decodes the last
        // reply.
        r.settle();
        r.tick();
    };
    const Case cases[] = {
        {"connect", [](LinkWindowRig &r) { r.click(r.w().polacz); },
         [](LinkWindowRig &r) {
             r.deliver(settingsBlock(5, 9, 11));
             r.tick();
         }},
        {"factory reset", [](LinkWindowRig &r) { r.click(r.w().Reset1); }, answer},
        {"save",
         [](LinkWindowRig &r) {
             // The save dialog returns this queued name.
             r.fake.dialogs.fileNames.push_back("a.qir");
             r.click(r.w().Zapis1);
         },
         answer},
        {"load",
         [](LinkWindowRig &r) {
             // The file is placed in the fake file system under the same name the open dialog will
             // return.
             r.fake.files.files["b.qir"] = *datafile::encode(settingsBlock(5, 9, 11), "5.09.11", 3);
             r.fake.dialogs.fileNames.push_back("b.qir");
             r.click(r.w().Odczyt1);
         },
         answer},
        {"retries spent", [](LinkWindowRig &r) { r.click(r.w().Reset1); },
         [](LinkWindowRig &r) {
             // Each of the four sends is answered with a reply that is not the reset's echo, so
             // every attempt fails and the retries run out.
             for (int send = 1; send <= 4; ++send) {
                 r.tick();
                 r.deliver(reply(0x55)); // never the reset's echo
             }
         }},
        {"no reply", [](LinkWindowRig &r) { r.click(r.w().Reset1); },
         [](LinkWindowRig &r) {
             r.tick(); // sends the reset, which is never answered
             // The fake clock moves on far enough for the reply timeout to fire.
             r.fake.clock.advance(3000);
         }},
    };
    for (const auto &k : cases) {
        LinkWindowRig r;
        // Every case except connect begins from a connected, settled link; connect begins
        // disconnected.
        if (std::string(k.name) != "connect") {
            r.connectThroughMenu();
            r.settle();
        }
        const Look before = lookOf(r.w());
        // kBusy has input off, so a baseline with input on ensures returning to it is not the busy
        // look itself.
        ASSERT_TRUE(before.enabled) << k.name;
        k.start(r);
        EXPECT_EQ(lookOf(r.w()), kBusy) << k.name;
        k.finish(r);
        EXPECT_EQ(lookOf(r.w()), before) << k.name;
    }
}

// ---- the link's boxes --------------------------------------------------------------

// A reply without its head that still completes (the poll's echo, six bytes).
const Bytes kHeadlessReply{0x12, 0x00, 0x06, 0x55, 0x00, 0x00};

TEST(LinkWindowBoxes, BoxesRaisedByTheReceiveHandlerOpenAfterItInOrder) {
    LinkWindowRig r;
    r.connectThroughMenu();
    r.settle();
    r.click(r.w().Button2); // clears the error log: sent four times, never echoed
    for (int send = 1; send <= 4; ++send) {
        r.tick();
        // The first three sends get a wrong echo; the fourth gets the headless reply, which raises
        // both boxes inside the receive handler.
        r.deliver(send < 4 ? reply(0x55) : kHeadlessReply);
    }
    EXPECT_TRUE(r.shown().empty()) << "no box inside the receive handler";
    // Advancing the fake clock by zero lets the deferred boxes open, in the order they were
    // raised.
    r.fake.clock.advance(0);
    EXPECT_EQ(r.shown(), (std::vector<std::string>{"Init Error", "Time out - Error1"}));
    // After the spent retries and the timeout box, the link is down.
    EXPECT_FALSE(concerns(r.q).link.linkUp());
}

TEST(LinkWindowBoxes, BoxesOutsideTheReceiveHandlerOpenAtOnce) {
    LinkWindowRig r;
    // Opening the port fails with this text; the box prefixes it with the port name.
    r.fake.port.openError = "Access denied";
    r.click(r.w().polacz);
    EXPECT_EQ(r.shown(), std::vector<std::string>{"COM3: Access denied"});
    // A failed open leaves the window taking input rather than stuck in the busy look.
    EXPECT_TRUE(lookOf(r.w()).enabled);
}

TEST(LinkWindowBoxes, LinkRunsBeneathAnInitErrorBox) {
    LinkWindowRig r;
    r.connectThroughMenu();
    r.settle();
    // Up to three ticks: the first decodes what settled, and a later one sends the poll.
    for (int i = 0; i < 3 && concerns(r.q).link.state() != LinkState::read_count; ++i)
        r.tick(); // decodes what settled, then polls
    ASSERT_EQ(concerns(r.q).link.state(), LinkState::read_count);
    int answered = 0;
    // holdNext runs while the next box is held open, standing in for time passing beneath a modal
    // box.
    r.fake.dialogs.holdNext = [&] {
        // About a second beneath the box: every poll sent is answered and completes.
        for (int i = 0; i < 4; ++i) {
            r.tick();
            if (concerns(r.q).link.state() == LinkState::read_count) {
                // Each poll is answered with a different second argument; a reply that moves the
                // link to count is counted as completed.
                r.deliver(reply(0x55, 2 + i));
                answered += concerns(r.q).link.state() == LinkState::count;
            }
        }
    };
    // The headless reply while polling raises Init Error; the box opens on the zero advance and
    // holdNext runs beneath it.
    r.deliver(kHeadlessReply);
    r.fake.clock.advance(0);
    r.tick();
    EXPECT_EQ(r.shown(), std::vector<std::string>{"Init Error"});
    // All four polls sent beneath the box completed, and the link stayed up after the box.
    EXPECT_EQ(answered, 4);
    EXPECT_TRUE(concerns(r.q).link.linkUp());
}

} // namespace
} // namespace qiro::test
