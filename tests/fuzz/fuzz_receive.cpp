// Fuzzes the receive path: garbage chunks in every link state, with time passing
// between them, into the real decoders.
//
// Input: a stream of records [op][len][bytes...]; op picks what happens next.

#include <cstddef>
#include <cstdint>

#include "form/tqiro.h"
#include "link/scrambler.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

using namespace qiro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One window for the whole run; every input starts from a fresh connect.
    struct Harness {
        Harness() : q(kVariant400, fake.env, test::shippedTexts())
        {
            fake.ports.list = std::vector<std::string>{"COM1"};
            fake.store.values[test::MemoryStore::id(kPortKey, "Port")] = "COM1";
            q.FormCreate();
        }
        test::FakeEnv fake;
        TQIRO q;
    };
    static Harness* h = new Harness; // lives for the whole fuzzing run
    auto& fake = h->fake;
    auto& q = h->q;
    concerns(q).link.rozlacz1Click();
    fake.port.writes.clear();
    fake.dialogs.shown.clear();
    concerns(q).link.polaczClick(&q.w.polacz);

    std::size_t i = 0;
    while (i + 2 <= size) {
        const std::uint8_t op = data[i];
        const std::size_t len = std::min<std::size_t>(data[i + 1], size - i - 2);
        Bytes chunk(data + i + 2, data + i + 2 + len);
        i += 2 + len;
        switch (op % 6) {
        case 0: // raw chunk as it comes off the wire
            fake.port.deliver(chunk);
            break;
        case 1: { // a plain chunk, scrambled as a controller would
            for (auto& b : chunk)
                b = link::scrambleReceive(b);
            fake.port.deliver(chunk);
            break;
        }
        case 2:
            fake.clock.advance(chunk.empty() ? 240 : chunk[0] * 20);
            break;
        case 3:
            if (!chunk.empty())
                concerns(q).link.Dodaj_rozkaz(chunk[0] % 9, chunk);
            break;
        case 4:
            concerns(q).link.polaczClick(op & 0x80 ? &q.w.polacz : nullptr);
            break;
        case 5:
            concerns(q).link.rozlacz1Click();
            break;
        }
    }
    return 0;
}
