#pragma once
// Shows the window state in the widgets. Each binding copies one control's
// state into its widget when it changed; sync() runs them all.

#include <functional>
#include <vector>

#include <QPointer>

#include "form/controls.h"

class QAction;
class QLabel;
class QTabWidget;
class QWidget;

namespace qiro {

class Binder {
public:
    // Binds by the control's kind; the widget must fit that kind.
    void bind(Control& c, QWidget* w);
    void bindAction(MenuItem& m, QAction* a);
    void bindTab(TabSheet& t, QTabWidget* tabs, QWidget* page);
    void bindStatusPanel(StatusBar& bar, int index, QLabel* label);
    // Any other state the view shows.
    void add(std::function<void()> pull) { pulls_.push_back(std::move(pull)); }
    void sync();

private:
    std::vector<std::function<void()>> pulls_;
};

// The accessible name of a control: its caption, else the text of its label.
void setBuddy(QLabel* label, QWidget* w);

} // namespace qiro
