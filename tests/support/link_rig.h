#pragma once
// A main window on the faked platform whose decoders only record what the link
// hands them, with helpers that speak the controller's side of the wire.

#include <gtest/gtest.h>

#include <memory>

#include "form/tqiro.h"
#include "link/frames.h"
#include "link/scrambler.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

namespace qiro::test {

// The window with the concerns behind the link replaced by a record of what the
// link handed them.
struct LinkRecordingWindow : LinkEvents, TQIRO {
    LinkRecordingWindow(const Variant& v, Env& env, const SourceTable& texts)
        : TQIRO(v, env, texts, static_cast<LinkEvents&>(*this))
    {
    }
    std::vector<std::string> calls;
    std::vector<Bytes> handed; // argument of each decode call
    std::vector<Generation> generations;
    int saves = 0;
    int drops = 0;

    void Pokaz_ustawienia(const Bytes& b) override { record("Pokaz_ustawienia", b); }
    void Odczyt_serwis(const Bytes& b) override { record("Odczyt_serwis", b); }
    void Pokaz_parametry(const Bytes& b) override
    {
        record("Pokaz_parametry", b);
        w.Actual_errors_Memo.lines.clear(); // as the live decode rewrites the list
    }
    void Ustaw_wersja(Generation g) override { generations.push_back(g); }
    void Zapis1ClickNoSender() override { ++saves; }
    // Marks a rebuilt service write with a trailing 0xEE.
    Bytes completeServiceWrite(const Bytes& raw) override
    {
        Bytes r = raw;
        r.push_back(0xEE);
        return r;
    }
    void clearOscilloscopeChannels() override
    {
        w.RPM_LAMBDA1.checked = false;
        w.RPM_LAMBDA2.checked = false;
    }
    void linkDropped() override { ++drops; }
    void record(const char* name, const Bytes& b)
    {
        calls.emplace_back(name);
        handed.push_back(b);
    }
};

struct LinkRig {
    explicit LinkRig(const Variant& v = kVariant400)
        : q(std::make_unique<LinkRecordingWindow>(v, fake.env, shippedTexts()))
    {
        concerns(q).core.ComPort1.port = "COM3";
        fake.port.name = "COM3";
    }
    FakeEnv fake;
    std::unique_ptr<LinkRecordingWindow> q;

    Core& c() { return concerns(q).core; }
    Window& w() { return q->w; }
    Link& link() { return concerns(q).link; }
    std::vector<std::string>& shown() { return fake.dialogs.shown; }

    void deliver(const Bytes& plain) { fake.port.deliver(scrambled(plain)); }
    void advance(long long ms) { fake.clock.advance(ms); }
    void tick() { advance(c().Timer_Count->interval()); }
    void connect() { link().polaczClick(&w().polacz); }
    // Connects, completes the handshake in one chunk and runs the tick that finishes it.
    void connectTo(std::uint8_t a = 3, std::uint8_t b = 7, std::uint8_t cc = 7)
    {
        connect();
        deliver(handshake(a, b, cc));
        tick();
        q->calls.clear();
        q->handed.clear();
    }
    void queue(const Bytes& cmd, int retries = 5, link::Slot next = {}, link::Slot afterNext = {})
    {
        link().Dodaj_rozkaz(retries, cmd, std::move(next), std::move(afterNext));
    }
    // Every write, lead byte checked and stripped, unscrambled.
    std::vector<Bytes> frames() const
    {
        std::vector<Bytes> out;
        for (const auto& wr : fake.port.writes) {
            EXPECT_EQ(wr.at(0), 0xCC);
            Bytes f;
            for (std::size_t i = 1; i < wr.size(); ++i)
                f.push_back(link::unscrambleSend(wr[i]));
            out.push_back(f);
        }
        return out;
    }
    Bytes lastFrame() const { return frames().empty() ? Bytes{} : frames().back(); }
    bool down() { return link().state() == LinkState::none && !fake.port.opened; }
};

} // namespace qiro::test
