// Decoding a live frame and the settings block into the window state, in the
// core alone and with the Qt view brought up to date afterwards.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "form/tqiro.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "ui/main_window.h"

namespace {

using namespace qiro;

// A live frame whose readings move with i.
Bytes liveFrame(int i)
{
    // Starts from the shared test frame and overwrites only these bytes; with i cycling, f[5]
    // alternates 0 and 1 and f[6] runs 40..59.
    Bytes f = test::liveFrame();
    f[5] = std::uint8_t(i & 1);
    f[6] = std::uint8_t(40 + i % 20);
    f[8] = 45;
    f[19] = 0x0F;
    f[20] = 0xA0;
    f[21] = std::uint8_t(20 + i % 30);
    f[22] = std::uint8_t(i % 50);
    f[31] = std::uint8_t(i % 5);
    f[34] = 0xFB;
    f[35] = 0xFA;
    return f;
}

// A settings block with four cylinders and a filled correction map.
Bytes settingsBlock()
{
    Bytes b = test::blankSettingsBlock();
    b[22] = 1;
    b[20] = 0x0F;
    // k runs 1..246, so bytes 66..311 are written, from 100 at k=1 up to 161 at k=246.
    for (int k = 1; k <= 246; ++k)
        b[65 + k] = std::uint8_t(100 + k / 4);
    b[575] = 3;
    return b;
}

// fake is declared before q, so it is built first and outlives q, whose constructor takes
// fake.env.
struct Rig {
    explicit Rig(const Variant& v = kVariant400)
        : q(std::make_unique<TQIRO>(v, fake.env, test::shippedTexts()))
    {
        q->FormCreate();
        // Core and settings view are both set to ver_2 before any decode, so each benchmark
        // decodes under that one generation.
        concerns(q).core.Controller_generation = Generation::ver_2;
        concerns(q).settingsView.Ustaw_wersja(Generation::ver_2);
    }
    test::FakeEnv fake;
    std::unique_ptr<TQIRO> q;
};

void BM_LiveDecode(benchmark::State& state)
{
    Rig rig;
    // Frames are built outside the timed loop; indexing modulo 64 cycles through them, so
    // successive calls see changing readings.
    std::vector<Bytes> frames;
    for (int i = 0; i < 64; ++i)
        frames.push_back(liveFrame(i));
    std::size_t i = 0;
    for (auto _ : state)
        concerns(rig.q).liveView.Pokaz_parametry(frames[i++ % frames.size()]);
}
BENCHMARK(BM_LiveDecode);

void BM_SettingsDecodeWithMap(benchmark::State& state)
{
    Rig rig;
    // The same block is decoded on every iteration.
    const Bytes block = settingsBlock();
    for (auto _ : state)
        concerns(rig.q).settingsView.Pokaz_ustawienia(block);
}
BENCHMARK(BM_SettingsDecodeWithMap);

void BM_LiveDecodeAndView(benchmark::State& state)
{
    Rig rig;
    QiroWindow view(*rig.q);
    // Synced once up front, so each timed step is a decode plus an update of an already built
    // view.
    view.sync();
    std::vector<Bytes> frames;
    for (int i = 0; i < 64; ++i)
        frames.push_back(liveFrame(i));
    std::size_t i = 0;
    for (auto _ : state) {
        concerns(rig.q).liveView.Pokaz_parametry(frames[i++ % frames.size()]);
        view.sync();
    }
}
BENCHMARK(BM_LiveDecodeAndView);

void BM_SettingsDecodeAndView(benchmark::State& state)
{
    Rig rig;
    QiroWindow view(*rig.q);
    view.sync();
    const Bytes block = settingsBlock();
    for (auto _ : state) {
        concerns(rig.q).settingsView.Pokaz_ustawienia(block);
        view.sync();
    }
}
BENCHMARK(BM_SettingsDecodeAndView);

} // namespace
