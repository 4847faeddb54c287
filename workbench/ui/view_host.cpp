#include "ui/view_host.h"

#include <algorithm>

namespace qiro {

ViewHost::ViewHost(const Variant &v, Env &env, const SourceTable &texts, LaunchEnv *launch,
                   QiroWindow::Pages pages)
    : env_(env, notice_), q_(std::make_unique<TQIRO>(v, env_.env(), texts, launch)),
      window_(std::make_unique<QiroWindow>(*q_, nullptr, pages)) {
    syncTimer_.setSingleShot(true);
    syncTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&syncTimer_, &QTimer::timeout, [this] {
        sinceSync_.start();
        window_->syncChanged();
    });
    notice_.setListener([this](bool requestSent) { requestSync(requestSent); });
}

ViewHost::~ViewHost() {
    notice_.setListener({});
    syncTimer_.stop();
    window_.reset();
}

void ViewHost::show() {
    window_->sync();
    window_->show();
}

void ViewHost::afterCoreEvent(const std::function<void()> &f) {
    f();
    notice_.raise();
}

void ViewHost::requestSync(bool replyDue) {
    // The first change after a quiet spell shows at once; those that follow
    // within a few milliseconds (the chunks of one reply) share one sync. A
    // change made where a request went out waits as long: a reply that comes at
    // once is then taken in, and the next tick started, before the repaint.
    constexpr qint64 kMergeMs = 16;
    if (syncTimer_.isActive())
        return;
    const qint64 since = replyDue ? 0 : sinceSync_.isValid() ? sinceSync_.elapsed() : kMergeMs;
    syncTimer_.start(int(std::max<qint64>(0, kMergeMs - since)));
}

} // namespace qiro
