// The serial link: frames, scrambler, connect, disconnect, switch and port menu,
// driven through a fake port and a manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "link/firmware.h"

#include "support/link_rig.h"

namespace qiro::test {
namespace {

// ---- frames and scrambler ------------------------------------------------------

TEST(LinkScrambler, EveryByteRoundTripsInBothDirections)
{
    // Each scrambler is checked on all 256 byte values. It must round-trip through its inverse,
    // and its outputs must cover every value, so each direction maps bytes one to one.
    std::vector<bool> seenSend(256), seenRecv(256);
    for (int v = 0; v < 256; ++v) {
        const auto b = std::uint8_t(v);
        EXPECT_EQ(link::unscrambleSend(link::scrambleSend(b)), b);
        EXPECT_EQ(link::unscrambleReceive(link::scrambleReceive(b)), b);
        seenSend[link::scrambleSend(b)] = true;
        seenRecv[link::scrambleReceive(b)] = true;
    }
    EXPECT_TRUE(std::all_of(seenSend.begin(), seenSend.end(), [](bool s) { return s; }));
    EXPECT_TRUE(std::all_of(seenRecv.begin(), seenRecv.end(), [](bool s) { return s; }));
}

TEST(LinkFrames, RequestFrameAppendsTheEightBitSum)
{
    // Each case maps a raw command to its frame: head 0xAA, the bytes, then the sum of all of them
    // including the head, modulo 256. For 0x1B 0x05 that is 170 + 27 + 5 = 202 = 0xCA, and for
    // 0xFF 0xFF it is 680 - 512 = 168 = 0xA8.
    struct Case { Bytes raw, frame; };
    const Case cases[] = {
        {{0x1B, 0x05}, {0xAA, 0x1B, 0x05, 0xCA}},
        {{0x66, 0x01}, link::kHandshakeFrame},
        {{0x55, 0x01}, link::kPollFrame},
        {{0xFF, 0xFF}, {0xAA, 0xFF, 0xFF, 0xA8}}, // wraps modulo 256
    };
    for (const auto& k : cases)
        EXPECT_EQ(link::Request_frame(k.raw), k.frame);
    // For the handshake, 170 + 102 + 1 = 273 leaves 0x11; for the poll, 170 + 85 + 1 = 256 leaves
    // 0x00.
    EXPECT_EQ(link::kHandshakeFrame, (Bytes{0xAA, 0x66, 0x01, 0x11}));
    EXPECT_EQ(link::kPollFrame, (Bytes{0xAA, 0x55, 0x01, 0x00}));
}

TEST(LinkFrames, ReplyHelpersStayInsideTheBuffer)
{
    // declaredLength needs all three header bytes and reads bytes 1 and 2 high byte first, so 0x01
    // 0x02 gives 258.
    EXPECT_FALSE(link::declaredLength({0xAA, 0x01}));
    EXPECT_EQ(link::declaredLength({0xAA, 0x01, 0x02}), 258);
    // echoes compares reply byte 3 with the frame's command byte 1, and a reply too short to have
    // byte 3 does not echo.
    EXPECT_FALSE(link::echoes({0xAA, 0x00, 0x03}, {0xAA, 0x1B, 0x05, 0xCA}));
    EXPECT_TRUE(link::echoes({0xAA, 0x00, 0x05, 0x1B}, {0xAA, 0x1B, 0x05, 0xCA}));
    // serviceSlice starts at reply byte 4. A four-byte reply gives nothing, and the 300-byte reply
    // gives 255 bytes from offset 4.
    EXPECT_TRUE(link::serviceSlice({0xAA, 0x00, 0x04, 0x4D}).empty());
    const Bytes big = reply(0x4D, 300);
    const Bytes slice = link::serviceSlice(big);
    ASSERT_EQ(slice.size(), 255u);
    EXPECT_TRUE(std::equal(slice.begin(), slice.end(), big.begin() + 4));
}

TEST(LinkFirmware, VersionTextsAndCheckByte)
{
    // versionText joins the numbers as they are, while statusVersion pads the middle and last
    // parts to two digits. 199 shows as 99, and with the flag set the last part is written in hex,
    // so 11 becomes 0B.
    EXPECT_EQ(link::versionText(3, 7, 7), "3.7.7");
    EXPECT_EQ(link::generationOf("3.7.7"), Generation::ver_1);
    EXPECT_EQ(link::generationOf("5.9.11"), Generation::ver_2);
    EXPECT_EQ(link::generationOf("4.0.0"), Generation::none);
    EXPECT_EQ(link::statusVersion(5, 9, 11, false), "5.09.11");
    EXPECT_EQ(link::statusVersion(1, 199, 11, false), "1.99.11");
    EXPECT_EQ(link::statusVersion(3, 7, 11, true), "3.07.0B");
    // The check byte matches twice the sum of the three version bytes: (4 + 0 + 0) * 2 = 8
    // matches, and 9 does not.
    EXPECT_TRUE(link::checkByteMatches(handshake(4, 0, 0, 8)));
    EXPECT_FALSE(link::checkByteMatches(handshake(4, 0, 0, 9)));
    // (200 + 100 + 50) * 2 = 700: a byte can never match it.
    EXPECT_FALSE(link::checkByteMatches(handshake(200, 100, 50, 700 & 0xFF)));
    EXPECT_FALSE(link::checkByteMatches({0xAA, 0, 7, 0x66, 4, 0, 0}));
}

// ---- writing -------------------------------------------------------------------

TEST(LinkWrite, HandshakeAndPollOnTheWire)
{
    LinkRig r;
    // Connecting writes only the handshake, and five bytes go out for the four-byte frame.
    r.connect();
    ASSERT_EQ(r.fake.port.writes.size(), 1u);
    EXPECT_EQ(r.fake.port.writes[0], (Bytes{0xCC, 0xD0, 0x49, 0x7A, 0x78}));
    r.deliver(handshake(3, 7, 7));
    r.tick(); // finishes the connect
    r.tick(); // polls
    ASSERT_EQ(r.fake.port.writes.size(), 2u);
    // The poll goes out the same way, five bytes for its four-byte frame.
    EXPECT_EQ(r.fake.port.writes[1], (Bytes{0xCC, 0xD0, 0xF0, 0x7A, 0x85}));
}

TEST(LinkWrite, LongFramesGoOutInPiecesOfEighty)
{
    struct Case { std::size_t frame; std::vector<std::size_t> pieces; int pauses; };
    // Each write carries one byte more than the frame, cut into pieces of at most 80 bytes: a
    // 100-byte frame goes out as 80 and 21. pauses is the count the fake port records for each
    // frame size.
    const Case cases[] = {
        {4, {5}, 0}, {79, {80}, 0}, {100, {80, 21}, 1}, {159, {80, 80}, 2}, {200, {80, 80, 41}, 2},
    };
    for (const auto& k : cases) {
        LinkRig r;
        Bytes frame(k.frame, 0x11);
        // Wyslij_ramka is called directly, without connecting, and reports success.
        ASSERT_TRUE(r.link().Wyslij_ramka(frame));
        std::vector<std::size_t> sizes;
        for (const auto& wr : r.fake.port.writes)
            sizes.push_back(wr.size());
        EXPECT_EQ(sizes, k.pieces) << k.frame;
        EXPECT_EQ(r.fake.port.pauses, k.pauses) << k.frame;
    }
}

// ---- connecting ----------------------------------------------------------------

TEST(LinkConnect, ConnectHoldsTheWindowUntilTheHandshakeIsDecoded)
{
    LinkRig r;
    // This is checked before connecting so the test can see connect clear it.
    r.w().RPM_LAMBDA1.checked = true;
    r.connect();
    EXPECT_EQ(r.link().state(), LinkState::w_s_0);
    EXPECT_EQ(r.q->session, (std::vector<std::string>{"connecting", "busy on"}));
    EXPECT_FALSE(r.w().RPM_LAMBDA1.checked);
    // During the connect Timer_Count runs at 240 | 0x400 = 1264, and five handshake attempts are
    // counted.
    EXPECT_EQ(r.c().Timer_Count->interval(), 240 | 0x400);
    EXPECT_EQ(r.link().connectAttempts(), 5);
    EXPECT_TRUE(r.c().Timer_Czekaj_na_odczyt->running());

    r.deliver(handshake(5, 9, 11));
    // The complete handshake only moves the link to T_C_start and keeps the window held; the next
    // tick decodes it.
    EXPECT_EQ(r.link().state(), LinkState::T_C_start);
    EXPECT_TRUE(r.q->held());
    r.tick();
    EXPECT_EQ(r.q->calls, std::vector<std::string>{"Pokaz_ustawienia"});
    EXPECT_EQ(r.q->handed[0], handshake(5, 9, 11));
    EXPECT_EQ(r.link().state(), LinkState::count);
    // The decode returns the interval to 240 and reports the judged and connected version before
    // busy off.
    EXPECT_EQ(r.c().Timer_Count->interval(), 240);
    EXPECT_EQ(r.q->session, (std::vector<std::string>{"connecting", "busy on", "judged 5.09.11",
                                                      "connected 5.09.11", "busy off"}));
    EXPECT_FALSE(r.q->held()) << "the connect lets the window go";
    EXPECT_TRUE(r.told().empty());
}

TEST(LinkConnect, RecognisedFirmwareSetsGenerationAndStatusText)
{
    struct Case { std::uint8_t a, b, c; Generation generation; const char* version; };
    const Case cases[] = {{3, 7, 7, Generation::ver_1, "3.07.07"},
                          {5, 9, 11, Generation::ver_2, "5.09.11"}};
    for (const auto& k : cases) {
        LinkRig r;
        r.connectTo(k.a, k.b, k.c);
        // 3.7.7 counts as ver_1 and 5.9.11 as ver_2, and the version text pads both to two-digit
        // parts.
        EXPECT_EQ(r.c().Controller_generation, k.generation);
        EXPECT_EQ(r.link().firmwareVersion(), k.version);
        EXPECT_EQ(r.q->generations, std::vector<Generation>{k.generation});
    }
}

TEST(LinkConnect, OtherFirmwareDropsTheLinkAndTellsOnlyWhenTheCheckByteMatches)
{
    struct Case { const char* name; Bytes first, rest; bool message; };
    // v400 is firmware 4.0.0 with its matching check byte, (4 + 0 + 0) * 2 = 8.
    const Bytes v400 = handshake(4, 0, 0, 8);
    // Only a complete reply with a matching check byte, delivered in one chunk, gets the text(137)
    // message. A wrong byte, a sum of 700 that no byte can equal, or the good reply split into two
    // chunks all drop the link without a message.
    const Case cases[] = {
        {"check byte matches", v400, {}, true},
        {"check byte differs", handshake(4, 0, 0, 9), {}, false},
        {"sum not reduced to a byte", handshake(200, 100, 50, 700 & 0xFF), {}, false},
        {"judged at completion", Bytes(v400.begin(), v400.begin() + 5),
         Bytes(v400.begin() + 5, v400.end()), false},
    };
    for (const auto& k : cases) {
        LinkRig r;
        r.connect();
        r.deliver(k.first);
        if (!k.rest.empty())
            r.deliver(k.rest);
        EXPECT_TRUE(r.down()) << k.name;
        EXPECT_EQ(r.c().Controller_generation, Generation::none) << k.name;
        EXPECT_FALSE(r.link().firmwareJudged()) << k.name;
        EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::firmware}) << k.name;
        const std::vector<std::string> expected =
            k.message ? std::vector<std::string>{r.c().text(137) + " ver. 4.00"}
                      : std::vector<std::string>{};
        EXPECT_EQ(r.told(), expected) << k.name;
        // Ten seconds on, the single handshake is still the only write, so a firmware drop starts
        // no retry.
        r.advance(10000);
        EXPECT_EQ(r.fake.port.writes.size(), 1u) << k.name; // nothing more sent
    }
    // text(137) is checked to be non-empty, so the message case compares real text.
    EXPECT_FALSE(LinkRig().c().text(137).empty());
}

TEST(LinkConnect, HandshakeReplyCompletesInAnySplit)
{
    const Bytes h = handshake(3, 7, 7);
    // Split 0 delivers the whole reply at once. The other splits cut after 2 bytes, after 6 and
    // before the last byte, and each first part leaves the link in w_s_count.
    for (std::size_t split : {std::size_t(0), std::size_t(2), std::size_t(6), h.size() - 1}) {
        LinkRig r;
        r.connect();
        if (split == 0) {
            r.deliver(h);
        } else {
            r.deliver(Bytes(h.begin(), h.begin() + std::ptrdiff_t(split)));
            EXPECT_EQ(r.link().state(), LinkState::w_s_count) << split;
            r.deliver(Bytes(h.begin() + std::ptrdiff_t(split), h.end()));
        }
        EXPECT_EQ(r.link().state(), LinkState::T_C_start) << split;
        // The received buffer holds the joined reply, whatever the split.
        EXPECT_EQ(r.link().received(), h) << split;
    }
}

TEST(LinkConnect, SilentPortGetsFiveHandshakesThenRow11)
{
    LinkRig r;
    r.connect();
    for (int k = 2; k <= 5; ++k) {
        // Each 3000 without a reply sends another handshake, with no message, until five have gone
        // out.
        r.advance(3000);
        EXPECT_EQ(r.fake.port.writes.size(), std::size_t(k));
        EXPECT_EQ(r.frames().back(), link::kHandshakeFrame);
        EXPECT_TRUE(r.told().empty());
    }
    // The fifth handshake also gets its full 3000: at 2999 nothing is told. At 15 s text(11)
    // comes, the link drops with noController and the window is let go.
    r.advance(2999);
    EXPECT_TRUE(r.told().empty());
    r.advance(1); // 15 s after the connect began
    EXPECT_EQ(r.told(), std::vector<std::string>{r.c().text(11)});
    EXPECT_EQ(r.fake.port.writes.size(), 5u);
    EXPECT_TRUE(r.down());
    EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::noController});
    EXPECT_FALSE(r.q->held());
    // The sixth connect finds the handshakes used up and drops the link.
    EXPECT_EQ(std::count(r.q->session.begin(), r.q->session.end(), "connecting"), 6);
    EXPECT_EQ(r.fake.port.clears, 5); // each retry clears the port's error state
}

TEST(LinkConnect, FirstChunkWithoutHeadConnectsAgainAtOnce)
{
    // The stray chunk uses one handshake; after the fifth it drops the link, and the
    // no-controller message still waits for the reply timeout.
    struct Case { int handshakesBefore; std::size_t handshakesAfter; bool linkUp, givesUp; };
    // After one handshake the stray chunk sends the second at once and the link stays up. After
    // four it sends the fifth and last. After five none are left, so the port closes with no
    // further write.
    const Case cases[] = {{1, 2, true, false}, {4, 5, true, true}, {5, 5, false, true}};
    for (const auto& k : cases) {
        LinkRig r;
        r.connect();
        // This waits out handshakesBefore - 1 timeouts, so exactly handshakesBefore handshakes
        // have been written.
        r.advance(3000 * (k.handshakesBefore - 1));
        ASSERT_EQ(r.fake.port.writes.size(), std::size_t(k.handshakesBefore));
        r.deliver({0x12, 0x34});
        EXPECT_EQ(r.fake.port.writes.size(), k.handshakesAfter) << k.handshakesBefore;
        // Each stray chunk uses an attempt, leaving 5 minus the handshakes written: 4 after the
        // first, 0 after the fifth.
        EXPECT_EQ(r.link().connectAttempts(), 5 - k.handshakesBefore) << k.handshakesBefore;
        EXPECT_EQ(r.fake.port.opened, k.linkUp) << k.handshakesBefore;
        EXPECT_EQ(r.link().state(), LinkState::w_s_count) << k.handshakesBefore;
        EXPECT_TRUE(r.told().empty()) << k.handshakesBefore;
        r.deliver(handshake(3, 7, 7)); // lands behind the stray bytes: never completes
        EXPECT_EQ(r.link().state(), LinkState::w_s_count) << k.handshakesBefore;
        // The reply timeout still runs its full 3000 after the stray chunk: at 2999 nothing is
        // told.
        r.advance(2999);
        EXPECT_TRUE(r.told().empty()) << k.handshakesBefore;
        r.advance(1);
        if (k.givesUp) {
            EXPECT_EQ(r.told(), std::vector<std::string>{r.c().text(11)}) << k.handshakesBefore;
            EXPECT_EQ(r.fake.port.writes.size(), 5u) << k.handshakesBefore;
            EXPECT_TRUE(r.down()) << k.handshakesBefore;
        } else {
            // With attempts left, the timeout sends one more handshake instead of giving up.
            EXPECT_EQ(r.fake.port.writes.size(), k.handshakesAfter + 1) << k.handshakesBefore;
        }
    }
}

TEST(LinkConnect, ChatterOnTheLineStillEndsInTheTimeout)
{
    LinkRig r;
    r.connect();
    // Four stray bytes arrive every 500 for up to 40 rounds, and the loop ends early once the link
    // is down.
    for (int i = 0; i < 40 && r.link().state() != LinkState::none; ++i) {
        r.deliver({0x12, 0x34, 0x56, 0x78});
        r.advance(500);
    }
    // Constant chatter never completes a handshake, so the attempts still run out into text(11)
    // and the window is released.
    EXPECT_TRUE(r.down());
    EXPECT_EQ(r.told(), std::vector<std::string>{r.c().text(11)});
    EXPECT_FALSE(r.q->held());
}

TEST(LinkConnect, SecondConnectJudgesTheVersionAgain)
{
    LinkRig r;
    r.connectTo(3, 7, 7);
    // Disconnecting keeps the judged version text.
    r.link().rozlacz1Click();
    EXPECT_EQ(r.link().firmwareVersion(), "3.07.07"); // still known while down
    r.connect();
    // A new connect forgets the judgement and the generation, so the next handshake sets both
    // afresh: 5.9.11 gives ver_2 and "5.09.11".
    EXPECT_FALSE(r.link().firmwareJudged());
    EXPECT_EQ(r.c().Controller_generation, Generation::none);
    r.deliver(handshake(5, 9, 11));
    EXPECT_EQ(r.c().Controller_generation, Generation::ver_2);
    EXPECT_EQ(r.link().firmwareVersion(), "5.09.11");
}

TEST(LinkConnect, ReconnectWhileConnectedKeepsTheQueue)
{
    LinkRig r;
    r.connectTo();
    r.queue({0x1B, 0x05});
    // Connecting again while up sends a handshake but leaves the pending command in place.
    r.connect();
    EXPECT_EQ(r.frames().back(), link::kHandshakeFrame);
    EXPECT_EQ(r.link().queue().pending(), (Bytes{0xAA, 0x1B, 0x05, 0xCA}));
    r.deliver(handshake(3, 7, 7));
    r.tick();
    r.tick();
    // Once the handshake is decoded, the second tick sends the kept command instead of a poll.
    EXPECT_EQ(r.lastFrame(), (Bytes{0xAA, 0x1B, 0x05, 0xCA}));
}

TEST(LinkConnect, PortFailuresLeaveTheLinkDownAndTheWindowUsable)
{
    struct Case { const char* name; std::function<void(LinkRig&)> fail; const char* text; };
    // Each case breaks the port in a different way. Every one must end with one message that
    // starts with the port name and is flagged true, a port drop, both timers stopped and the
    // window released.
    const Case cases[] = {
        {"open", [](LinkRig& r) {
             // The open fails, so not even the handshake is written.
             r.fake.port.openError = "Access denied";
             r.connect();
             EXPECT_TRUE(r.fake.port.writes.empty());
         }, "COM3: Access denied"},
        {"write", [](LinkRig& r) {
             r.connectTo();
             // The write error hits the poll on the next tick.
             r.fake.port.writeError = "Write failed";
             r.tick();
         }, "COM3: Write failed"},
        {"device gone", [](LinkRig& r) {
             r.connectTo();
             r.link().portFailed("Device gone");
             r.link().portFailed("Device gone"); // reported once
         }, "COM3: Device gone"},
    };
    for (const auto& k : cases) {
        LinkRig r;
        k.fail(r);
        EXPECT_EQ(r.q->messages, (std::vector<LinkMessage>{{k.text, true}})) << k.name;
        EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::port}) << k.name;
        EXPECT_TRUE(r.down()) << k.name;
        EXPECT_FALSE(r.q->held()) << k.name;
        EXPECT_FALSE(r.c().Timer_Count->running() || r.c().Timer_Czekaj_na_odczyt->running())
            << k.name;
    }
}

TEST(LinkConnect, AnOpenPortIsNotOpenedAgain)
{
    LinkRig r;
    r.connectTo();
    r.connect(); // the user connects again
    r.advance(3000);
    r.connect();
    // The port is opened once, at one rate; connecting again while up reuses it and still counts
    // five attempts.
    EXPECT_EQ(r.fake.port.openRates.size(), 1u);
    EXPECT_EQ(r.link().connectAttempts(), 5);
}

TEST(LinkConnect, BytesWaitingBeforeTheHandshakeAreDiscarded)
{
    // The tail of an interrupted reply: zeros would read as firmware 0.0.0.
    for (const Bytes& stale : {Bytes(12, 0x00), Bytes{0x12, 0x34, 0x56}}) {
        LinkRig r;
        // The stale bytes are already waiting in the port. connect discards them, so the handshake
        // that follows is judged alone as 5.9.11, with no message.
        r.fake.port.incoming = scrambled(stale);
        r.connect();
        r.deliver(handshake(5, 9, 11));
        r.tick();
        EXPECT_EQ(r.link().state(), LinkState::count);
        EXPECT_EQ(r.c().Controller_generation, Generation::ver_2);
        EXPECT_TRUE(r.told().empty());
    }
}

// A handshake reply declared shorter than the firmware bytes cannot be judged:
// the link drops without a message and stays down.
TEST(LinkConnect, HandshakeReplyTooShortToJudgeDropsTheLink)
{
    // Both variants are checked, and after 20 s the first handshake is still the only write.
    for (const Variant* v : {&kVariant400, &kVariant105}) {
        LinkRig r(*v);
        r.connect();
        r.deliver({0xAA, 0x00, 0x06, 0x66, 0x05, 0x09});
        EXPECT_TRUE(r.down());
        r.advance(20000);
        EXPECT_TRUE(r.told().empty());
        EXPECT_EQ(r.fake.port.writes.size(), 1u);
    }
}

// ---- disconnect, switch and port menu ----------------------------------------

// What the window shows of a drop is in link_window_tests.cpp.
TEST(LinkDisconnect, BringsTheLinkToRestAndStoresThePortSettings)
{
    for (const Variant* v : {&kVariant400, &kVariant301}) {
        LinkRig r(*v);
        r.connectTo();
        // Pending, next and after-next are all filled, so the disconnect has every slot to empty.
        r.queue({0x1B, 0x05}, 5, {0x0A, 0x01}, {0x09, 0x20});
        r.q->session.clear();
        // This is set so the stored language can be checked after the drop.
        r.c().Current_language = "AngielskiGB";

        concerns(r.q).link.rozlacz1Click();

        EXPECT_TRUE(r.down());
        EXPECT_TRUE(r.link().queue().idle());
        EXPECT_EQ(r.link().retries(), 0);
        EXPECT_EQ(r.link().lastCommand(), -1);
        EXPECT_FALSE(r.c().Timer_Count->running() || r.c().Timer_Czekaj_na_odczyt->running());
        EXPECT_TRUE(r.link().received().empty());
        EXPECT_EQ(r.c().Controller_generation, Generation::none);
        EXPECT_EQ(r.q->session, (std::vector<std::string>{"dropped", "busy off"}));
        EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::user});
        EXPECT_TRUE(r.told().empty());
        EXPECT_TRUE(r.q->calls.empty()) << "the window, not the link, zeroes the gauges";
        // Disconnecting stores the port and the current language under their keys.
        EXPECT_EQ(r.fake.store.get(kPortKey, "Port"), "COM3");
        EXPECT_EQ(r.fake.store.get(kLangKey, "CurLang"), "AngielskiGB");
        const auto writes = r.fake.port.writes.size();
        r.advance(10000); // nothing runs after the drop
        EXPECT_TRUE(r.q->calls.empty());
        EXPECT_EQ(r.fake.port.writes.size(), writes);
    }
}

TEST(LinkSwitch, OnlyTheUsersToggleConnectsOrDisconnects)
{
    LinkRig r;
    r.w().Polacz_switch.on = true;
    // Called with false, the change does not connect and nothing is sent, even though the switch
    // shows on.
    r.link().Polacz_switchStatusChanged(false);
    EXPECT_TRUE(r.fake.port.writes.empty());

    r.link().Polacz_switchStatusChanged(true);
    // Turning the switch on with true connects and sets textOn to "COM x"; turning it off the same
    // way disconnects.
    EXPECT_EQ(r.w().Polacz_switch.textOn, "COM x");
    EXPECT_EQ(r.frames(), std::vector<Bytes>{link::kHandshakeFrame});

    r.w().Polacz_switch.on = false;
    r.link().Polacz_switchStatusChanged(true);
    EXPECT_TRUE(r.down());

    // With no port name set, turning the switch on is undone: it goes back off and nothing more is
    // written.
    r.c().ComPort1.port.clear();
    r.w().Polacz_switch.on = true;
    r.link().Polacz_switchStatusChanged(true);
    EXPECT_FALSE(r.w().Polacz_switch.on);
    EXPECT_EQ(r.fake.port.writes.size(), 1u);
}

TEST(LinkPortMenu, ChoosingAPortConnectsThroughIt)
{
    LinkRig r;
    r.w().COM1.checked = true;
    r.w().COM5.caption = "COM5";
    // Choosing the COM5 item moves the check mark, sets the port name and a custom rate of 7200,
    // and sends a handshake at once.
    r.link().zmien_port_COM(&r.w().COM5);
    EXPECT_EQ(r.c().ComPort1.port, "COM5");
    EXPECT_EQ(r.fake.port.name, "COM5");
    EXPECT_EQ(r.c().ComPort1.baudRate, "brCustom");
    EXPECT_EQ(r.c().ComPort1.customBaudRate, 7200);
    EXPECT_TRUE(r.w().COM5.checked);
    EXPECT_FALSE(r.w().COM1.checked);
    EXPECT_EQ(r.frames(), std::vector<Bytes>{link::kHandshakeFrame});
    EXPECT_EQ(r.link().connectAttempts(), 5);
    // Nothing stored yet: the port opens at the link's rate, once.
    EXPECT_EQ(r.fake.port.openRates, (std::vector<int>{7200}));
    EXPECT_TRUE(r.told().empty());
}

// ---- the oldest build ---------------------------------------------------------

TEST(LinkOldestBuild, JudgesOnlyTheCompleteReplyAndHasNoGenerations)
{
    { // other firmware: dropped at completion, never a message
        LinkRig r(kVariant105);
        r.connect();
        // In this variant even firmware 4.0.0 with a matching check byte drops without a message.
        r.deliver(handshake(4, 0, 0, 8));
        EXPECT_TRUE(r.down());
        EXPECT_TRUE(r.told().empty());
    }
    LinkRig r(kVariant105);
    r.connectTo(3, 7, 7);
    EXPECT_EQ(r.link().firmwareVersion(), "3.07.07");
    // This variant sets no generation: Controller_generation stays none, and none is reported.
    EXPECT_EQ(r.c().Controller_generation, Generation::none);
    EXPECT_EQ(r.q->generations, std::vector<Generation>{Generation::none});

    r.queue({0x4D, 0x01}); // framed as it comes; its reply is a live frame here
    r.tick();
    // The command goes out unchanged, without the 0xEE that the default variant appends to this
    // service write.
    EXPECT_EQ(r.lastFrame(), link::Request_frame({0x4D, 0x01}));
    r.deliver(reply(0x4D));
    r.tick();
    // The 0x4D reply is decoded with Pokaz_parametry, not Odczyt_serwis.
    EXPECT_EQ(r.q->calls, std::vector<std::string>{"Pokaz_parametry"});

    r.link().rozlacz1Click();
    r.connect(); // the judged version stays
    EXPECT_EQ(r.link().firmwareVersion(), "3.07.07");
    r.deliver(handshake(3, 7, 7));
    r.tick();
    // The second connect reports the generation and the connected version again, but judges the
    // version only once.
    EXPECT_EQ(r.q->generations, (std::vector<Generation>{Generation::none, Generation::none}));
    EXPECT_EQ(std::count(r.q->session.begin(), r.q->session.end(), "connected 3.07.07"), 2);
    EXPECT_EQ(std::count(r.q->session.begin(), r.q->session.end(), "judged 3.07.07"), 1);
}

TEST(LinkWiring, WindowRoutesTimersPortAndDisconnect)
{
    LinkRig r;
    r.connect();
    r.deliver(handshake(3, 7, 7)); // through the port's receive handler
    r.tick();                      // through Timer_Count
    EXPECT_EQ(r.link().state(), LinkState::count);
    concerns(r.q).link.rozlacz1Click();
    EXPECT_TRUE(r.down());
    // Closing the form also stores the port.
    r.q->FormClose();
    EXPECT_EQ(r.fake.store.get(kPortKey, "Port"), "COM3");
}

} // namespace
} // namespace qiro::test
