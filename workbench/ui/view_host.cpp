#include "ui/view_host.h"

#include <algorithm>

namespace qiro {

namespace {
constexpr qint64 kMergeMs = 16; // changes this close share one sync
}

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
    notice_.setListener([this](ChangeNotice::Cause c) { noticed(c); });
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

void ViewHost::noticed(ChangeNotice::Cause c) {
    if (c.received && sinceRequest_.isValid())
        replyMs_ = sinceRequest_.elapsed(); // the last chunk before the next request ends it
    if (!c.requestSent) {
        // The first change after a quiet spell shows at once; those that
        // follow within a few milliseconds (the chunks of one reply) share one
        // sync.
        if (!syncTimer_.isActive()) {
            const qint64 since = sinceSync_.isValid() ? sinceSync_.elapsed() : kMergeMs;
            syncTimer_.start(int(std::max<qint64>(0, kMergeMs - since)));
        }
        return;
    }
    // A request went out. Replies on this line take about as long as the last
    // one did (with none seen yet, it may come at once). Where the reply may
    // come within the merge, the sync waits for it: the reply is then taken in,
    // and the next tick started, before the repaint. Where it cannot, the
    // change shows as soon as the loop is free.
    const bool replyMayCome = replyMs_ < kMergeMs;
    sinceRequest_.start();
    replyMs_ = -1;
    if (!replyMayCome)
        syncTimer_.start(0);
    else if (!syncTimer_.isActive())
        syncTimer_.start(int(kMergeMs));
}

} // namespace qiro
