#pragma once
// A whole main window connected to a scripted controller over the fake port:
// the handshake reply is a full settings block, and every request the link
// writes can be answered with the echo of its code. Setting handlers are then
// driven as the user would, and the queue shows what they queued.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/link_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {

struct CommandRig : WindowHarness {
    explicit CommandRig(const Variant& v = kVariant400, Files* files = nullptr)
        : WindowHarness(v, files)
    {
        core().ComPort1.port = "COM3";
        fake.port.name = "COM3";
    }

    Commands& cmd() { return concerns(q).commands; }
    Calibration& cal() { return concerns(q).calibration; }

    void tick() { fake.clock.advance(core().Timer_Count->interval()); }

    // Connects, answers the handshake with the block and lets the queue run dry.
    void connect(const Bytes& block = settingsBlock(5, 9, 11))
    {
        concerns(q).link.polaczClick(&w().polacz);
        fake.port.deliver(scrambled(block));
        tick();
        settle();
        ASSERT_TRUE(concerns(q).link.linkUp());
        ASSERT_TRUE(queued().empty());
    }

    // The next poll answered with the engine running on gas or on petrol, and
    // the answer decoded: the fuel switch then shows that fuel.
    void runEngineOn(bool gas)
    {
        Bytes f = liveFrame();
        f[5] = gas ? 0x01 : 0x00;
        for (int i = 0; i < 20; ++i) {
            const std::size_t before = fake.port.writes.size();
            tick();
            if (fake.port.writes.size() > before && lastFrame().at(1) == 0x55)
                break;
        }
        fake.port.deliver(scrambled(f));
        tick();
        ASSERT_TRUE(w().Zaplon_panel.enabled);
        ASSERT_EQ(w().paliwo_Switch.on, gas);
    }

    // The last request written, unscrambled, from the head to the sum.
    Bytes lastFrame() const
    {
        if (fake.port.writes.empty())
            return {};
        Bytes f;
        const auto& wr = fake.port.writes.back();
        for (std::size_t i = 1; i < wr.size(); ++i)
            f.push_back(link::unscrambleSend(wr[i]));
        return f;
    }

    // Ticks until nothing waits in the queue, answering every request sent
    // with its echo. Returns the raw commands sent on the way.
    std::vector<Bytes> settle(int rounds = 40)
    {
        std::vector<Bytes> sent;
        for (int i = 0; i < rounds; ++i) {
            if (queued().empty() && concerns(q).link.state() == LinkState::count)
                break;
            const std::size_t before = fake.port.writes.size();
            tick();
            if (fake.port.writes.size() == before)
                continue;
            const Bytes f = lastFrame();
            if (f.size() < 3)
                continue;
            const std::uint8_t code = f[1];
            if (code != 0x55)
                sent.emplace_back(f.begin() + 1, f.end() - 1);
            if (code == 0x66 || code == 0x26)
                fake.port.deliver(scrambled(settingsBlock(5, 9, 11, code)));
            else
                fake.port.deliver(scrambled(echoReply(code)));
        }
        return sent;
    }

    // The queue in slot order as raw commands: the pending frame without its
    // head and sum, then the next and after-next slots; empty slots left out.
    std::vector<Bytes> queued()
    {
        std::vector<Bytes> out;
        const auto& queue = concerns(q).link.queue();
        const Bytes& pending = queue.pending();
        if (pending.size() >= 2)
            out.emplace_back(pending.begin() + 1, pending.end() - 1);
        for (const auto* slot : {&queue.next(), &queue.afterNext()})
            if (!slot->empty())
                out.push_back(slot->command());
        return out;
    }
};

} // namespace qiro::test
