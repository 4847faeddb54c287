#pragma once
// The Qt view of TQIRO: the frame (menus, instrument panel, pages, status
// bar) of the build, built over the widget factory. The view brings itself up
// to date after each act of the user and, merged by one single-shot timer,
// after each change the core reports; idle, it does nothing.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "form/intent.h"
#include "form/tqiro.h"
#include "ui/binder.h"
#include "ui/widget_factory.h"

class QTabWidget;

namespace qiro {

class Wiring;

class QiroWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Now: every page is built with the window. AfterFirstPaint: the page in
    // view is built with the window and the others right after its first
    // paint, or at once should one come into view before that.
    enum class Pages { Now, AfterFirstPaint };
    explicit QiroWindow(TQIRO &q, QWidget *parent = nullptr, Pages pages = Pages::Now);
    ~QiroWindow() override;
    TQIRO &model() { return q_; }
    // Copies the window state into the widgets now.
    void sync();
    // Copies what changed since the last sync into the widgets now; a page out
    // of view takes its changes when it comes into view.
    void syncChanged();
    // Runs a handler for the user, then shows its effects.
    void act(const std::function<void()> &handler);

  protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

  private:
    void buildMenus();
    void buildPages(Pages pages);
    QWidget *buildPage(TabSheet *page, WidgetFactory &f);
    void buildLaterPages();
    void followFocusRequests();
    void applyGeometry();
    void applyFlags();
    void syncWith(bool all);

    TQIRO &q_;
    Window &w_;
    Binder binder_;
    WidgetFactory factory_;
    Handlers handlers_;
    std::unique_ptr<Wiring> wiring_;
    QTabWidget *tabs_ = nullptr;
    std::vector<std::pair<TabSheet *, QWidget *>> laterPages_; // built after the first paint
    bool closing_ = false;
    int lastLeft_ = -1, lastTop_ = -1;
};

} // namespace qiro
