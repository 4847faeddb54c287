// Fuzzes the decoders with blocks and frames of any length and content.

#include <cstddef>
#include <cstdint>

#include "form/tqiro.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

using namespace qiro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const Variant* variants[] = {&kVariant400, &kVariant301, &kVariant303, &kVariant105};
    static const Generation generations[] = {Generation::ver_1, Generation::ver_2,
                                             Generation::none, Generation::none};
    // One window per build, kept across inputs: decoders must cope with any prior state.
    struct Harness {
        explicit Harness(const Variant& v) : q(v, fake.env, test::shippedTexts())
        {
            q.FormCreate();
        }
        test::FakeEnv fake;
        TQIRO q;
    };
    static Harness* windows[4] = {};
    const int k = data[0] % 4;
    if (!windows[k])
        windows[k] = new Harness(*variants[k]); // lives for the whole fuzzing run
    TQIRO& q = windows[k]->q;
    concerns(q).core.Controller_generation = generations[(data[0] >> 2) % 4];

    const Bytes bytes(data + 1, data + size);
    concerns(q).settingsView.Pokaz_ustawienia(bytes);
    concerns(q).settingsView.Ustaw_wersja(concerns(q).core.Controller_generation);
    concerns(q).liveView.Pokaz_parametry(bytes);
    concerns(q).liveView.Pokaz_parametry(Bytes(500, 0));
    windows[k]->fake.forgetRecords();
    return 0;
}
