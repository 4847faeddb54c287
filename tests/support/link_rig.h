#pragma once
// A main window on the faked platform where everything the link tells the rest of
// the window (decoded replies, what happened to the session) is only recorded,
// with helpers that speak the controller's side of the wire.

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

// The window with the concerns behind the link, and the window's own reaction to
// the session, replaced by a record of what the link told them.
struct LinkRecordingWindow : LinkEvents, TQIRO {
    LinkRecordingWindow(const Variant& v, Env& env, const SourceTable& texts)
        : TQIRO(v, env, texts, static_cast<LinkEvents&>(*this))
    {
    }
    std::vector<std::string> calls;
    std::vector<Bytes> handed; // argument of each decode call
    int saves = 0;
    // The session: "connecting", "judged 5.09.11", "connected 5.09.11",
    // "dropped", "busy on", "busy off", in order.
    std::vector<std::string> session;
    std::vector<Generation> generations; // of each finished connect
    std::vector<LinkDrop> drops;
    std::vector<LinkMessage> messages;
    // Whether the last busy event held the window.
    bool held() const
    {
        for (auto it = session.rbegin(); it != session.rend(); ++it)
            if (it->rfind("busy ", 0) == 0)
                return *it == "busy on";
        return false;
    }

    void Pokaz_ustawienia(const Bytes& b) override { record("Pokaz_ustawienia", b); }
    void Odczyt_serwis(const Bytes& b) override { record("Odczyt_serwis", b); }
    void Pokaz_parametry(const Bytes& b) override
    {
        record("Pokaz_parametry", b);
        w.Actual_errors_Memo.lines.clear(); // as the live decode rewrites the list
    }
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
    void connecting() override { session.emplace_back("connecting"); }
    void firmwareJudged(const std::string& version) override
    {
        session.push_back("judged " + version);
    }
    void connected(const std::string& version, Generation g) override
    {
        session.push_back("connected " + version);
        generations.push_back(g);
    }
    void dropped(LinkDrop reason) override
    {
        session.emplace_back("dropped");
        drops.push_back(reason);
    }
    void busy(bool on) override { session.emplace_back(on ? "busy on" : "busy off"); }
    void message(const LinkMessage& box) override { messages.push_back(box); }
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
    // The texts of the boxes the link asked for, in order.
    std::vector<std::string> told() const
    {
        std::vector<std::string> out;
        for (const auto& m : q->messages)
            out.push_back(m.text);
        return out;
    }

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
