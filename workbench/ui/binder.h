#pragma once
// Shows the window state in the widgets. Each binding copies one control's
// state into its widget when it changed. sync() runs them all; syncChanged()
// runs only those of the controls that changed since the last sync, and those
// on a page out of view once their page comes into view.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QPointer>

#include "form/change_notice.h"
#include "form/controls.h"

class QAction;
class QLabel;
class QObject;
class QTabWidget;
class QWidget;

namespace qiro {

class Binder {
public:
    Binder();
    ~Binder();
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    // Binds by the control's kind; the widget must fit that kind.
    void bind(Control& c, QWidget* w);
    void bindAction(MenuItem& m, QAction* a);
    void bindTab(TabSheet& t, QTabWidget* tabs, QWidget* page);
    void bindStatusPanel(StatusBar& bar, int index, QLabel* label);
    // Any other state the view shows, run at every sync; with shownWith, only
    // while that widget's page is in view.
    void add(std::function<void()> pull, QWidget* shownWith = nullptr);
    void sync();
    void syncChanged();

private:
    struct Pull {
        std::function<void()> run;
        QPointer<QWidget> widget; // decides the page it is shown on
        int page = -1;            // index into pages_, -1: shown with the window
        bool pageKnown = false;
        bool stale = true; // never run, or skipped while its page was out of view
    };
    void addPull(Control* c, QWidget* w, std::function<void()> run);
    void placeOnPage(Pull& p);
    bool pageInView(int page) const;
    void catchUp();
    void runInView();

    std::vector<Pull> pulls_;
    ControlWatch watch_;
    std::unordered_map<const Control*, std::size_t> watchIndex_;
    std::vector<std::vector<std::size_t>> pullsOfWatched_;
    std::vector<std::size_t> anyState_; // pulls run at every sync
    std::vector<std::size_t> stale_;
    std::vector<QPointer<QWidget>> pages_;
    std::vector<std::unique_ptr<QObject>> pageWatchers_;
    bool syncing_ = false;
    bool pageShown_ = false;
};

// The accessible name of a control: its caption, else the text of its label.
void setBuddy(QLabel* label, QWidget* w);

} // namespace qiro
