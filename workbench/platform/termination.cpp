/*
 * Lets a Unix session's end signals close the main window through the event loop, and turns writes
 * past the file-size limit into errors. A socket pair carries each signal: the handler writes one
 * byte to one end, and a notifier on the other end wakes the event loop, which drains the byte and
 * closes the window. Elsewhere both functions do nothing.
 */
#include "platform/termination.h"

#include <QWidget>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qiro {

#ifdef Q_OS_UNIX
namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    char b = 1;
    // The handler only calls write(), which may run inside a signal handler.
    [[maybe_unused]] auto n = ::write(signalPipe[0], &b, 1);
}
} // namespace

void closeOnTerminate(QWidget* window)
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char b;
        [[maybe_unused]] auto n = ::read(signalPipe[1], &b, 1);
        window->close();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

void failWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
#else
void closeOnTerminate(QWidget*) {}
void failWritesPastFileSizeLimit() {}
#endif

} // namespace qiro
