#pragma once
// Makes the widget of a control by its kind, binds it to the control's state
// and records it, so one wiring loop can hand the user's intent to the
// handlers afterwards. Every page builds its widgets through it.

#include <utility>
#include <vector>

#include <QString>

#include "form/window.h"
#include "ui/binder.h"

class QAction;
class QGridLayout;
class QGroupBox;
class QObject;
class QTabWidget;
class QWidget;

namespace qiro {

class TranslationTable;

class WidgetFactory {
  public:
    WidgetFactory(Window &w, Binder &b, const TranslationTable &texts)
        : w(w), binder(b), texts(texts) {}
    Window &w;
    Binder &binder;
    // The texts of the window's language, for names that show no words.
    const TranslationTable &texts;

    QWidget *make(Control &c, QWidget *parent);
    template <typename T> T *make(Control &c, QWidget *parent) {
        return static_cast<T *>(make(c, parent));
    }
    // A widget a page made itself, bound and recorded like the made ones.
    void adopt(Control &c, QWidget *widget);
    void adoptAction(MenuItem &m, QAction *a);
    // An inner page of a page control, bound like the main pages and recorded.
    void adoptTab(TabSheet &t, QTabWidget *tabs, QWidget *page);
    // The label in one cell, the field beside it, named by the label.
    QWidget *labelled(QGridLayout *g, int row, int col, Label &label, Control &field,
                      QWidget *parent);
    // A panel drawn as a group box.
    QGroupBox *panelBox(Panel &p, QWidget *parent, const QString &name);
    // The page control, its captions tighter in the narrow builds.
    QTabWidget *tabControl(QWidget *parent);

    const std::vector<std::pair<Control *, QObject *>> &made() const { return made_; }

  private:
    std::vector<std::pair<Control *, QObject *>> made_;
};

} // namespace qiro
