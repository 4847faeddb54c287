// The request scheduler: collecting replies, decoding, retries, promotion and the
// save marker, driven through a fake port and a manual clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/link_rig.h"

namespace qiro::test {
namespace {

// ---- scheduler ---------------------------------------------------------------

TEST(LinkScheduler, ChunksOutsideACollectionAreDropped)
{
    // Two quiet states are checked. count is reached after the handshake is decoded and a poll
    // reply has come back. T_C_start is where the handshake is complete but not yet decoded.
    for (LinkState state : {LinkState::count, LinkState::T_C_start}) {
        LinkRig r;
        r.connect();
        r.deliver(handshake(3, 7, 7));
        if (state == LinkState::count) {
            r.tick();
            r.tick();
            r.deliver(reply(0x55));
        }
        ASSERT_EQ(r.link().state(), state);
        const Bytes buffer = r.link().received();
        const auto queue = r.link().queue();
        const int last = r.link().lastCommand();
        // A reply arriving now must leave the state, buffer, queue and last command exactly as
        // they were.
        r.deliver(reply(0x55, 8));
        EXPECT_EQ(r.link().state(), state);
        EXPECT_EQ(r.link().received(), buffer) << link::name(state);
        EXPECT_EQ(r.link().queue(), queue) << link::name(state);
        EXPECT_EQ(r.link().lastCommand(), last) << link::name(state);
    }
}

TEST(LinkScheduler, OneChunkReplyCompletesAndIsDecodedOnTheNextTick)
{
    LinkRig r;
    r.connectTo();
    // With nothing queued, the tick sends the poll frame and waits in read_count with Timer_Count
    // stopped.
    r.tick();
    EXPECT_EQ(r.lastFrame(), link::kPollFrame);
    EXPECT_EQ(r.link().state(), LinkState::read_count);
    EXPECT_FALSE(r.c().Timer_Count->running());
    // The handshake's decode is cleared, so calls and handed hold only what the poll reply
    // produces.
    r.q->calls.clear();
    r.q->handed.clear();
    r.deliver(reply(0x55, 40));
    // One chunk that reaches its declared length ends the collection at once: the state is count
    // and the reply-wait timer stops, but nothing is decoded until the next tick.
    EXPECT_EQ(r.link().state(), LinkState::count);
    EXPECT_FALSE(r.c().Timer_Czekaj_na_odczyt->running());
    // This tick decodes with Pokaz_parametry and, with the queue empty, sends the next poll.
    r.tick();
    EXPECT_EQ(r.q->calls, std::vector<std::string>{"Pokaz_parametry"});
    EXPECT_EQ(r.q->handed[0], reply(0x55, 40));
    EXPECT_EQ(r.lastFrame(), link::kPollFrame);
}

TEST(LinkScheduler, DecoderFollowsTheLastFramedCode)
{
    struct Case { std::uint8_t code; const char* decoder; };
    const Case cases[] = {{0x66, "Pokaz_ustawienia"}, {0x26, "Pokaz_ustawienia"},
                          {0x4D, "Odczyt_serwis"},    {0x4E, "Odczyt_serwis"},
                          {0x1B, "Pokaz_parametry"}};
    // Each case queues a command with the given code, lets one tick send it and answers with a
    // 300-byte reply echoing that code.
    for (const auto& k : cases) {
        LinkRig r;
        r.connectTo();
        r.queue({k.code, 0x00});
        r.tick();
        const Bytes answer = reply(k.code, 300);
        r.deliver(answer);
        // A reply that echoes the sent code clears the pending frame and zeroes the retries.
        EXPECT_EQ(r.link().queue().pending(), Bytes{}) << int(k.code);
        EXPECT_EQ(r.link().retries(), 0);
        r.tick();
        ASSERT_EQ(r.q->calls, std::vector<std::string>{k.decoder}) << int(k.code);
        const bool service = k.code == 0x4D || k.code == 0x4E;
        // The service codes 0x4D and 0x4E are handed only serviceSlice of the reply; the other
        // codes get the whole reply.
        EXPECT_EQ(r.q->handed[0], service ? link::serviceSlice(answer) : answer);
        // After decoding, lastCommand falls back to -1.
        EXPECT_EQ(r.link().lastCommand(), -1);
    }
}

TEST(LinkScheduler, ServiceWriteIsRebuiltBeforeFraming)
{
    LinkRig r;
    r.connectTo();
    r.queue({0x4D, 0x01});
    r.tick();
    // In the default variant 0x4D 0x01 goes out with 0xEE appended; the oldest build frames it
    // unchanged (see link_tests.cpp).
    EXPECT_EQ(r.lastFrame(), link::Request_frame({0x4D, 0x01, 0xEE}));
}

TEST(LinkScheduler, RetriesRunOutThenTheLinkDrops)
{
    struct Case { int retries; int sends; };
    // Each case gives the retry count to queue and the number of sends it yields, always one
    // fewer: 5 retries make 4 sends, 7 make 6.
    for (const auto& k : {Case{5, 4}, Case{7, 6}}) {
        LinkRig r;
        r.connectTo();
        r.queue({0x1B, 0x05}, k.retries);
        int sends = 0;
        // The loop stops once the link has dropped, and ten ticks bound it even if the retries
        // never ran out.
        for (int i = 0; i < 10 && r.link().state() != LinkState::none; ++i) {
            r.tick();
            if (r.lastFrame() == Bytes{0xAA, 0x1B, 0x05, 0xCA})
                ++sends;
            r.deliver(reply(0x55)); // answers, but never echoes 0x1B
        }
        EXPECT_EQ(sends, k.sends) << k.retries;
        // Running out of retries tells "Time out - Error1" once, records retriesSpent and stops
        // Timer_Count.
        EXPECT_EQ(r.told(), std::vector<std::string>{"Time out - Error1"});
        EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::retriesSpent});
        EXPECT_TRUE(r.down());
        EXPECT_FALSE(r.c().Timer_Count->running());
        EXPECT_TRUE(r.q->calls.empty()); // no reply without the echo is decoded
    }
}

TEST(LinkScheduler, OnlyTheLastOfTwoQueuedCommandsIsSent)
{
    LinkRig r;
    r.connectTo();
    // The second queue call replaces the first pending command, so 0x09 0x20 is never framed and
    // 0x0A 0x03 goes out once.
    r.queue({0x09, 0x20});
    r.queue({0x0A, 0x03});
    r.tick();
    r.deliver(reply(0x0A));
    r.tick();
    r.tick();
    const auto f = r.frames();
    EXPECT_EQ(std::count(f.begin(), f.end(), link::Request_frame({0x0A, 0x03})), 1);
    EXPECT_EQ(std::count(f.begin(), f.end(), link::Request_frame({0x09, 0x20})), 0);
}

TEST(LinkScheduler, NextCommandIsPromotedWithSevenRetries)
{
    LinkRig r;
    r.connectTo();
    // 0x0B 0x01 is pending with 7 retries, and 0x20 0x02 waits in the next slot.
    r.queue({0x0B, 0x01}, 7, {0x20, 0x02});
    r.tick();
    r.deliver(reply(0x0B));
    const auto before = r.fake.port.writes.size();
    r.tick(); // decodes and promotes, sends nothing
    EXPECT_EQ(r.fake.port.writes.size(), before);
    // Promotion moves the next command, framed with its sum, into pending and sends nothing on
    // this tick. The retry counter then reads 6, and the following tick sends the promoted frame.
    EXPECT_EQ(r.link().retries(), 6);
    EXPECT_EQ(r.link().queue().pending(), link::Request_frame({0x20, 0x02}));
    r.tick();
    EXPECT_EQ(r.lastFrame(), link::Request_frame({0x20, 0x02}));
}

TEST(LinkScheduler, SaveMarkerActsOnlyWhenNothingStandsBeforeIt)
{
    { // the read-back decoded with pending and next empty: the file is written
        LinkRig r;
        r.connectTo();
        // 0x66 0x00 is the block read and kZapis the marker in after-next; with next empty, the
        // marker acts as soon as the read-back is decoded.
        r.queue({0x66, 0x00}, 5, {}, link::kZapis);
        r.tick();
        r.deliver(reply(0x66, 20));
        r.tick();
        EXPECT_EQ(r.q->saves, 1);
        EXPECT_TRUE(r.link().queue().afterNext().empty());
    }
    { // a command in the next slot: the marker moves forward behind it, and at the
      // front it has the block read again; the file follows that read-back
        LinkRig r;
        r.connectTo();
        // The later queue call replaces the pending 0x09 0x20 with 0x66 0x00 but keeps 0x0A 0x03
        // in next, and the marker waits behind it.
        r.queue({0x09, 0x20}, 5, {0x0A, 0x03});
        r.queue({0x66, 0x00}, 5, {}, link::kZapis);
        for (std::uint8_t echo : {0x66, 0x0A}) {
            r.tick();
            r.deliver(reply(echo, 20));
            r.tick(); // after 0x0A: the marker reached the front
            if (echo == 0x66)
                r.tick(); // promotes 0x0A
        }
        // The first read-back of 0x66 brought no save because 0x0A stood before the marker, and
        // the window is still held.
        EXPECT_EQ(r.q->saves, 0);
        EXPECT_EQ(r.link().retries(), 4);
        EXPECT_TRUE(r.q->held()) << "the save is not done yet";
        r.tick();
        // At the front, the marker has the block read 0x66 0x00 sent again; decoding that reply
        // writes the file and lets the window go.
        EXPECT_EQ(r.lastFrame(), link::Request_frame({0x66, 0x00}));
        r.deliver(reply(0x66, 20));
        r.tick();
        EXPECT_EQ(r.q->saves, 1);
        EXPECT_FALSE(r.q->held());
        // The marker itself is never framed: no frame carries 'Z' as its code byte.
        for (const auto& f : r.frames())
            EXPECT_NE(f.at(1), 'Z');
        EXPECT_TRUE(r.link().queue().idle());
        r.tick();
        // With the queue idle, the next tick falls back to polling.
        EXPECT_EQ(r.lastFrame(), link::kPollFrame);
    }
    { // the read replaced by another command: the marker is not left behind
        LinkRig r;
        r.connectTo();
        r.queue({0x66, 0x00}, 5, {}, link::kZapis);
        // This replaces the pending block read with 0x09 0x20, while the marker stays in
        // after-next.
        r.queue({0x09, 0x20}, 5);
        r.tick();
        r.deliver(reply(0x09, 20));
        r.tick(); // decodes 0x09; the marker is at the front
        r.tick();
        // Once at the front, the marker still brings back the block read 0x66 0x00, so the save
        // follows that read's own reply.
        EXPECT_EQ(r.lastFrame(), link::Request_frame({0x66, 0x00}));
        r.deliver(reply(0x66, 20));
        r.tick();
        EXPECT_EQ(r.q->saves, 1);
        EXPECT_TRUE(r.link().queue().idle());
    }
}

TEST(LinkScheduler, DeclaredLengthsNeitherHangNorOverrun)
{
    struct Case { Bytes chunk; bool completes; };
    // Declared lengths of 0 and 1 are below the three header bytes, 0xFFFF is never reached, and 8
    // is passed by the ten bytes given; only the declared 3 completes.
    const Case cases[] = {
        {{0xAA, 0x00, 0x00, 0x55, 0x01}, false},
        {{0xAA, 0x00, 0x01}, false},
        {{0xAA, 0x00, 0x03}, true},
        {{0xAA, 0xFF, 0xFF, 0x55, 1, 2, 3, 4, 5, 6}, false},
        {{0xAA, 0x00, 0x08, 0x55, 1, 2, 3, 4, 5, 6}, false}, // longer than declared
    };
    for (const auto& k : cases) {
        LinkRig r;
        r.connectTo();
        r.tick();
        r.deliver(k.chunk);
        EXPECT_EQ(r.link().state(), k.completes ? LinkState::count : LinkState::read_count_1);
        // 3000 lets the reply-wait timer run out. A completed reply has been decoded by then,
        // while an open collection ends with text(11) and the link down.
        r.advance(3000);
        if (k.completes) {
            EXPECT_EQ(r.q->handed.back(), k.chunk);
            EXPECT_TRUE(r.told().empty());
        } else {
            EXPECT_TRUE(r.down());
            EXPECT_EQ(r.told(), std::vector<std::string>{r.c().text(11)});
        }
    }
}

TEST(LinkScheduler, BadHeadReplyIsReportedAndStillCollected)
{
    LinkRig r;
    r.connectTo();
    r.tick();
    // The head is not 0xAA, but the reply completes at its declared six bytes. It is reported as
    // "Init Error" with the flag false and still ends the collection.
    r.deliver({0x12, 0x00, 0x06, 0x55, 0x00, 0x00});
    EXPECT_EQ(r.q->messages, (std::vector<LinkMessage>{{"Init Error", false}}));
    EXPECT_EQ(r.link().state(), LinkState::count);
}

// ---- boxes the receive handler asks for ------------------------------------------
// When the window opens them is in link_window_tests.cpp.

TEST(LinkBoxes, InitErrorComesBeforeTheTimeOutOfTheReplyThatUsesUpTheRetries)
{
    LinkRig r;
    r.connectTo();
    // The default retry count gives four sends of this command, as in
    // RetriesRunOutThenTheLinkDrops.
    r.queue({0x1B, 0x05}); // sent four times, never echoed
    for (int send = 1; send <= 4; ++send) {
        r.tick();
        ASSERT_EQ(r.lastFrame(), (Bytes{0xAA, 0x1B, 0x05, 0xCA})) << send;
        // The first three answers never echo 0x1B. The fourth has a bad head and is the reply that
        // uses up the retries.
        r.deliver(send < 4 ? reply(0x55) : Bytes{0x12, 0x00, 0x06, 0x55, 0x00, 0x00});
    }
    // The bad-head report comes first, then the timeout of the spent retries.
    EXPECT_EQ(r.told(), (std::vector<std::string>{"Init Error", "Time out - Error1"}));
    EXPECT_EQ(r.q->drops, std::vector<LinkDrop>{LinkDrop::retriesSpent});
    EXPECT_TRUE(r.down());
}

TEST(LinkScheduler, EventWithoutBytesChangesNothing)
{
    LinkRig r;
    r.connectTo();
    r.tick();
    // A receive event with zero bytes leaves the collection in read_count with the reply-wait
    // timer running.
    r.fake.port.onReceive(0);
    EXPECT_EQ(r.link().state(), LinkState::read_count);
    EXPECT_TRUE(r.c().Timer_Czekaj_na_odczyt->running());
}

TEST(LinkScheduler, CommandsWhileDisconnectedAreDropped)
{
    LinkRig r;
    // A command queued before connecting is not kept, no timer starts, and five seconds pass
    // without a single write.
    r.queue({0x1B, 0x05});
    EXPECT_TRUE(r.link().queue().pending().empty());
    EXPECT_FALSE(r.c().Timer_Count->running());
    r.advance(5000);
    EXPECT_TRUE(r.fake.port.writes.empty());
}

TEST(LinkScheduler, SlowModeSetsAndClearsBit0x400)
{
    LinkRig r;
    // Slow mode sets 0x400 on the interval of 240, giving 240 | 0x400 = 1264. Entering it twice
    // does not change it again, and leaving clears it back to 240.
    r.link().enterSlowMode();
    EXPECT_EQ(r.c().Timer_Count->interval(), 1264);
    r.link().enterSlowMode();
    EXPECT_EQ(r.c().Timer_Count->interval(), 1264);
    r.link().leaveSlowMode();
    EXPECT_EQ(r.c().Timer_Count->interval(), 240);
}

} // namespace
} // namespace qiro::test
