// Fuzzes the receive path: garbage chunks in every link state, with time passing
// between them, into the real decoders.
//
// Input: a stream of records [op][len][bytes...]; op picks what happens next.
// Bytes and time come most often; a connect or a disconnect (which puts every
// instrument to rest) one op in sixteen each, as they are rare on a real line.
//
// Every input starts on a link that has just come up. One window serves the
// whole run: it connects once to a 5.9.11 controller that answers with its whole
// settings block. Before each input only the link is put back: its state as in
// a new window, then the handshake again on the port that stays open, answered
// with the block's first eight bytes, which carry the firmware's version. A
// longer answer would decode the settings again on every input, a third of the
// time of a short one; the settings decoders have a target of their own. The
// window's controls keep what the last input left, as the decoders must cope
// with any prior state; nothing of the link does.

#include <cstddef>
#include <cstdint>

#include "form/tqiro.h"
#include "link/scrambler.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

using namespace qiro;

namespace {

struct Harness {
    Harness() : q(kVariant400, fake.env, test::shippedTexts())
    {
        fake.ports.list = std::vector<std::string>{"COM1"};
        fake.store.values[test::MemoryStore::id(kPortKey, "Port")] = "COM1";
        q.FormCreate();
        bringUp(test::scrambled(test::settingsBlock(5, 9, 11)));
    }

    // The link up again, and nothing of the last input waiting in it.
    void bringUp(const Bytes& wire)
    {
        concerns(q).link.reset();
        concerns(q).link.polaczClick(&q.w.polacz);
        fake.port.deliver(wire);
        fake.clock.advance(concerns(q).core.Timer_Count->interval()); // the block is decoded
        fake.forgetRecords();
    }

    static Bytes blockHead()
    {
        Bytes b = test::settingsBlock(5, 9, 11);
        b.resize(8);
        b[1] = 0x00;
        b[2] = std::uint8_t(b.size());
        return b;
    }

    test::FakeEnv fake;
    TQIRO q;
    const Bytes shortBlock = test::scrambled(blockHead());
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness* h = new Harness; // lives for the whole fuzzing run
    auto& fake = h->fake;
    auto& q = h->q;
    h->bringUp(h->shortBlock);
    if (!concerns(q).link.linkUp())
        __builtin_trap(); // the harness itself is broken: no input would mean anything

    std::size_t i = 0;
    while (i + 2 <= size) {
        const std::uint8_t op = data[i];
        const std::size_t len = std::min<std::size_t>(data[i + 1], size - i - 2);
        Bytes chunk(data + i + 2, data + i + 2 + len);
        i += 2 + len;
        switch (op % 16) {
        case 0:
        case 1:
        case 2:
        case 3: // raw chunk as it comes off the wire
            fake.port.deliver(chunk);
            break;
        case 4:
        case 5:
        case 6:
        case 7: // a plain chunk, scrambled as a controller would
            for (auto& b : chunk)
                b = link::scrambleReceive(b);
            fake.port.deliver(chunk);
            break;
        case 8:
        case 9:
        case 10:
            fake.clock.advance(chunk.empty() ? 240 : chunk[0] * 20);
            break;
        case 11:
        case 12:
        case 13:
            if (!chunk.empty())
                concerns(q).link.Dodaj_rozkaz(chunk[0] % 9, chunk);
            break;
        case 14:
            concerns(q).link.polaczClick(op & 0x80 ? &q.w.polacz : nullptr);
            break;
        case 15:
            concerns(q).link.rozlacz1Click();
            break;
        }
    }
    return 0;
}
