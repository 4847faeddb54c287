#include "platform/qt_platform.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace qiro {

QtTimer::QtTimer()
{
    t_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t_, &QTimer::timeout, [this] {
        if (running_ && cb_)
            cb_();
    });
#ifdef Q_OS_LINUX
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expired(); });
    }
#endif
}

QtTimer::~QtTimer()
{
    notifier_.reset();
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

// As a QTimer: a new interval restarts a running timer.
void QtTimer::setInterval(int ms)
{
    interval_ = ms;
    if (running_)
        arm();
}

void QtTimer::start()
{
    running_ = true;
    arm();
}

void QtTimer::stop()
{
    running_ = false;
    disarm();
    t_.stop();
}

void QtTimer::arm()
{
    if (fd_ < 0 || interval_ <= 0) {
        disarm();
        t_.start(interval_);
        return;
    }
    t_.stop();
#ifdef Q_OS_LINUX
    itimerspec every{};
    every.it_value.tv_sec = interval_ / 1000;
    every.it_value.tv_nsec = long(interval_ % 1000) * 1000000L;
    every.it_interval = every.it_value;
    timerfd_settime(fd_, 0, &every, nullptr);
#endif
}

void QtTimer::disarm()
{
#ifdef Q_OS_LINUX
    if (fd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr); // also forgets an expiry not yet read
    }
#endif
}

void QtTimer::expired()
{
#ifdef Q_OS_LINUX
    // Expiries that came while the loop was busy count as one, as with a QTimer.
    std::uint64_t count = 0;
    if (::read(fd_, &count, sizeof count) != ssize_t(sizeof count))
        return; // stopped or restarted since the loop saw it due
#endif
    if (running_ && cb_)
        cb_();
}

} // namespace qiro
