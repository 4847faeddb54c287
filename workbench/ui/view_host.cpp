#include "ui/view_host.h"

namespace qiro {

ViewHost::ViewHost(const Variant &v, Env &env, const SourceTable &texts, LaunchEnv *launch)
    : env_(env, notice_), q_(std::make_unique<TQIRO>(v, env_.env(), texts, launch)),
      window_(std::make_unique<QiroWindow>(*q_)) {
    notice_.setListener([this] { window_->requestSync(); });
}

ViewHost::~ViewHost() {
    notice_.setListener({});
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

} // namespace qiro
