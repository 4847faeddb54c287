// The reply assembler and the command queue, with bytes alone.

#include <gtest/gtest.h>

#include "link/command_queue.h"
#include "link/reply_assembler.h"

namespace qiro::link {
namespace {

using Status = ReplyAssembler::Status;

TEST(ReplyAssembler, JudgesEachChunkAgainstTheDeclaredLength)
{
    // Each case feeds its chunks in order to one fresh assembler; after[i] is the status expected
    // once chunk i has been added, so after holds one entry per chunk.
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        std::vector<Status> after; // status after each chunk
    };
    // Byte 0 is the head and bytes 1 and 2 are the declared length, high byte first, counted over
    // the whole reply. "three-byte reply" declares 3 and is complete on its header alone.
    // "overlong" completes at four bytes, and its fifth byte turns it to cannotComplete. With a
    // head other than 0xAA, a first chunk that reaches its declared length is complete, and one
    // too short to hold a length needs more. The other bad-head cases report badHead.
    const Case cases[] = {
        {"whole in one", {{0xAA, 0x00, 0x05, 0x55, 0x01}}, {Status::complete}},
        {"three-byte reply", {{0xAA, 0x00, 0x03}}, {Status::complete}},
        {"split head",
         {{0xAA}, {0x00, 0x05}, {0x55, 0x01}},
         {Status::needsMore, Status::needsMore, Status::complete}},
        {"split after the length",
         {{0xAA, 0x00, 0x06, 0x55}, {0x01, 0x02}},
         {Status::needsMore, Status::complete}},
        {"overlong",
         {{0xAA, 0x00, 0x04, 0x55}, {0x01}},
         {Status::complete, Status::cannotComplete}},
        {"declared below its size", {{0xAA, 0x00, 0x02, 0x55, 0x01}}, {Status::cannotComplete}},
        {"declared zero", {{0xAA, 0x00, 0x00, 0x55, 0x01}}, {Status::cannotComplete}},
        {"bad head", {{0x12, 0x00, 0x09, 0x55, 0x01}}, {Status::badHead}},
        // A first chunk declares its length whatever its head.
        {"bad head, whole first chunk", {{0x12, 0x00, 0x05, 0x55, 0x01}}, {Status::complete}},
        {"bad head, short", {{0x12, 0x00}}, {Status::needsMore}},
        {"bad head grows", {{0x12, 0x00}, {0x04, 0x55}}, {Status::needsMore, Status::badHead}},
    };
    for (const auto& k : cases) {
        ReplyAssembler a;
        Bytes all;
        for (std::size_t i = 0; i < k.chunks.size(); ++i) {
            EXPECT_EQ(a.add(k.chunks[i]), k.after[i]) << k.what << " chunk " << i;
            all.insert(all.end(), k.chunks[i].begin(), k.chunks[i].end());
        }
        // Every byte given is kept, even after cannotComplete or badHead, so bytes() equals the
        // chunks joined in order.
        EXPECT_EQ(a.bytes(), all) << k.what;
    }
}

TEST(ReplyAssembler, ClearStartsAFreshReply)
{
    ReplyAssembler a;
    // This declares nine bytes but holds four, so the reply is left half-collected before clear.
    a.add({0xAA, 0x00, 0x09, 0x55});
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.expectedLength(), 0);
    // After clear the assembler judges a new head from scratch: three bytes declaring 3 complete
    // at once.
    EXPECT_EQ(a.add({0xAA, 0x00, 0x03}), Status::complete);
    EXPECT_TRUE(a.headed());
}

TEST(CommandQueue, SlotsKeepWhatIsGivenAndMoveUpInOrder)
{
    CommandQueue q;
    // While a pending frame waits for its read, markerDue stays false.
    q.setPending({0xAA, 0x09, 0x20, 0xD3});
    // put fills the next slot and the after-next slot; kZapis is the marker.
    q.put(Bytes{0x0A, 0x03}, kZapis);
    q.put({}, {}); // empty slots given keep the queued ones
    EXPECT_EQ(q.next().command(), (Bytes{0x0A, 0x03}));
    EXPECT_TRUE(q.afterNext().isZapis());
    EXPECT_TRUE(q.afterNext().command().empty());
    EXPECT_FALSE(q.markerDue());

    q.clearPending();
    // takeNext returns the next slot and moves the after-next slot up, so the marker becomes next
    // and after-next empties.
    EXPECT_EQ(q.takeNext().command(), (Bytes{0x0A, 0x03}));
    EXPECT_TRUE(q.next().isZapis());
    EXPECT_TRUE(q.afterNext().empty());
    // With pending and next both empty, the marker at the front is taken once; a second call finds
    // nothing and returns false.
    EXPECT_TRUE(q.takeMarkerAtFront());
    EXPECT_TRUE(q.idle());
    EXPECT_FALSE(q.takeMarkerAtFront());
}

TEST(CommandQueue, MarkerIsAtTheFrontOnlyWithNothingBeforeIt)
{
    CommandQueue q;
    q.setPending({0xAA, 0x66, 0x00, 0x10});
    q.put({}, kZapis);
    EXPECT_FALSE(q.takeMarkerAtFront()); // its read is still waiting
    q.clearPending();
    q.put(Bytes{0x4D, 0x01}, {});
    EXPECT_FALSE(q.takeMarkerAtFront()); // a command stands before it
    EXPECT_TRUE(q.afterNext().isZapis());
    q.takeNext();
    EXPECT_TRUE(q.takeMarkerAtFront());
    EXPECT_TRUE(q.idle());
    q.put({}, kZapis); // after-next, with the next slot empty
    // A marker put straight into after-next while next is empty counts as at the front at once.
    EXPECT_TRUE(q.takeMarkerAtFront());
    EXPECT_TRUE(q.idle());
}

TEST(CommandQueue, MarkerIsDueOnlyWithNothingBeforeIt)
{
    CommandQueue q;
    q.put({}, kZapis);
    EXPECT_TRUE(q.markerDue());
    q.put(Bytes{0x0A, 0x01}, {});
    EXPECT_FALSE(q.markerDue());
    q.clear();
    EXPECT_TRUE(q.idle());
    // A slot built from no bytes equals a default slot, the same value that put({}, {}) passes for
    // each slot.
    EXPECT_EQ(Slot(Bytes{}), Slot());
}

} // namespace
} // namespace qiro::link
