// The platform's timer keeps the QTimer behaviour the link relies on: never
// early, a stop forgets an expiry that is due but not yet delivered, a new
// interval restarts a running timer, interval 0 runs once the loop is free.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <vector>

#include "platform/qt_platform.h"

namespace qiro::test {
namespace {

bool runUntil(const std::function<bool()> &cond, int limitMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return cond();
}

TEST(QtTimer, RepeatsAtItsIntervalAndNeverEarly) {
    QtTimer t;
    QElapsedTimer clock;
    std::vector<qint64> at;
    t.setCallback([&] { at.push_back(clock.nsecsElapsed()); });
    t.setInterval(30);
    clock.start();
    t.start();
    EXPECT_TRUE(t.running());
    ASSERT_TRUE(runUntil([&] { return at.size() >= 3; }));
    t.stop();
    EXPECT_FALSE(t.running());
    // Each tick on or after its time; a late one does not push the later ones back.
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_GE(at[i], qint64(i + 1) * 30'000'000) << i;
}

// Both timers fall due while the loop is busy; the first one delivered stops or
// restarts the other, whose expiry was seen but not yet delivered.
TEST(QtTimer, AStopOrRestartForgetsAnExpiryNotYetDelivered) {
    for (const bool restart : {false, true}) {
        QtTimer first, second;
        QElapsedTimer clock;
        std::vector<qint64> firedAt;
        qint64 restartedAt = -1;
        first.setInterval(10);
        second.setInterval(10);
        second.setCallback([&] { firedAt.push_back(clock.nsecsElapsed()); });
        first.setCallback([&] {
            first.stop();
            second.stop();
            if (restart) {
                restartedAt = clock.nsecsElapsed();
                second.start();
            }
        });
        clock.start();
        first.start();
        second.start();
        QThread::msleep(30);
        // Long enough for a stale expiry to show, and for a restarted one to come.
        QtTimer sentinel;
        bool waited = false;
        sentinel.setInterval(40);
        sentinel.setCallback([&] { waited = true; });
        sentinel.start();
        ASSERT_TRUE(runUntil([&] { return waited; }));
        second.stop();
        if (restart) {
            ASSERT_FALSE(firedAt.empty());
            EXPECT_GE(firedAt.front(), restartedAt + 10'000'000) << "restarted";
        } else {
            EXPECT_TRUE(firedAt.empty()) << "stopped";
        }
    }
}

TEST(QtTimer, ANewIntervalRestartsARunningTimer) {
    QtTimer t;
    QElapsedTimer clock;
    qint64 firedAt = -1;
    t.setCallback([&] {
        firedAt = clock.elapsed();
        t.stop();
    });
    t.setInterval(60);
    clock.start();
    t.start();
    ASSERT_TRUE(runUntil([&] { return clock.elapsed() >= 30; }));
    ASSERT_EQ(firedAt, -1);
    const qint64 restartedAt = clock.elapsed();
    t.setInterval(60);
    ASSERT_TRUE(runUntil([&] { return firedAt >= 0; }));
    EXPECT_GE(firedAt, restartedAt + 59);
}

TEST(QtTimer, IntervalZeroRunsWhenTheLoopIsFreeUntilStopped) {
    QtTimer t;
    int fired = 0;
    t.setCallback([&] {
        if (++fired == 3)
            t.stop();
    });
    t.setInterval(0);
    t.start();
    EXPECT_EQ(fired, 0); // not inside start()
    ASSERT_TRUE(runUntil([&] { return fired >= 3; }));
    QtTimer sentinel;
    bool done = false;
    sentinel.setInterval(20);
    sentinel.setCallback([&] { done = true; });
    sentinel.start();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(fired, 3);
}

} // namespace
} // namespace qiro::test
