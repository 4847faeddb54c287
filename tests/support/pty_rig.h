#pragma once
// A whole window whose link runs on the real serial-port adapter and Qt timers,
// against the controller simulator on a pseudo-terminal. Waits are for
// conditions with generous deadlines, never for a fixed time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "qiro_sim/simulator.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

namespace qiro::test {

// Runs the event loop until cond holds or the deadline passes.
inline bool waitFor(const std::function<bool()>& cond, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // the loop wakes at least this often to look again
    wake.start(20);
    while (!cond()) {
        if (t.elapsed() > limitMs)
            return cond();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A fresh config folder per test: the settings file and the port folder live under it.
class ConfigDir {
public:
    ConfigDir()
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

// The simulator linked as COM<n> and a 4.00 window with the real port.
class PtyRig : public ::testing::Test, protected FakeWorld {
protected:
    explicit PtyRig(int comNumber) : com_(comNumber) {}
    void SetUp() override
    {
        ASSERT_FALSE(sim.open(portFolder().toStdString(), com_));
        sim.start();
        q = std::make_unique<TQIRO>(kVariant400, env, shippedTexts());
    }
    void TearDown() override
    {
        if (q)
            concerns(q).link.rozlacz1Click();
        q.reset();
        sim.close();
    }
    // Starts a connect as the user does, on the simulator's port.
    void startConnect()
    {
        const std::string name = "COM" + std::to_string(com_);
        concerns(q).core.ComPort1.port = name;
        port.setPortName(name);
        concerns(q).link.polaczClick(&q->w.polacz);
    }
    bool connected() const
    {
        return link::connected(concerns(q).link.state());
    }
    // Waits for n more polls answered than now.
    bool polls(std::size_t n)
    {
        const std::size_t from = sim.receivedCount(0x55);
        return waitFor([&] { return sim.receivedCount(0x55) >= from + n; });
    }
    Window& w() { return q->w; }

    ConfigDir config;
    sim::Simulator sim;
    QtTimerFactory timers;
    QtSerialPort port;
    Env env = envWith(timers, port);
    std::unique_ptr<TQIRO> q;

private:
    int com_;
};

} // namespace qiro::test
