#pragma once
// The workbench of one build put together: the window state and its handlers
// on a platform whose timers and port report each change, and the view that
// repaints once per burst of such changes.

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QTimer>

#include "form/change_notice.h"
#include "form/tqiro.h"
#include "ui/main_window.h"

namespace qiro {

class ViewHost {
  public:
    ViewHost(const Variant &v, Env &env, const SourceTable &texts, LaunchEnv *launch = nullptr,
             QiroWindow::Pages pages = QiroWindow::Pages::Now);
    ~ViewHost();
    TQIRO &model() { return *q_; }
    QiroWindow &window() { return *window_; }
    void show();
    // Runs a change of the state that reaches it from outside the platform's
    // timers and port (a benchmark's or a test's), then tells the view.
    void afterCoreEvent(const std::function<void()> &f);

  private:
    void noticed(ChangeNotice::Cause c);

    ChangeNotice notice_;
    NoticingEnv env_;
    std::unique_ptr<TQIRO> q_;
    std::unique_ptr<QiroWindow> window_;
    QTimer syncTimer_;
    QElapsedTimer sinceSync_;
    QElapsedTimer sinceRequest_;
    qint64 replyMs_ = -1; // the last reply's end after its request; -1 none yet
};

} // namespace qiro
