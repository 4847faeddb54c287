#include "ui/wiring.h"

#include <algorithm>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "ui/instruments.h"
#include "ui/widget_factory.h"

namespace qiro {
namespace {

// A held spin arrow repeats its step after a first wait.
class RepeatStyle : public QProxyStyle {
  public:
    RepeatStyle(int firstWaitMs, int everyMs) : wait_(firstWaitMs), every_(everyMs) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return wait_;
        if (hint == SH_SpinBox_ClickAutoRepeatRate || hint == SH_SpinBox_KeyPressAutoRepeatRate)
            return every_;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

  private:
    int wait_, every_;
};

bool stepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

// Reports a slider's or dial's new value once the user lets go of it (mouse or
// key) after a change. Only Up and Down move it from the keyboard; the wheel
// does not move it at all, since no release would follow.
class ReleaseReporter : public QObject {
  public:
    ReleaseReporter(QAbstractSlider *s, std::function<void()> report)
        : QObject(s), slider_(s), report_(std::move(report)) {
        // A dragged handle ends here, once the widget has taken the release point.
        connect(s, &QAbstractSlider::sliderReleased, this, [this] { reportIfMoved(); });
        s->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Taken before the widget acts: a dial jumps to the pressed point at once.
            if (!slider_->isSliderDown())
                before_ = slider_->value();
            return false;
        case QEvent::MouseButtonRelease:
            // A click beside the handle pages the value without a drag to end.
            if (!slider_->isSliderDown())
                reportIfMoved();
            return false;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                return false;
            if (!stepKey(k->key()))
                return true;
            if (!k->isAutoRepeat())
                before_ = slider_->value();
            return false;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (stepKey(k->key()) && !k->isAutoRepeat())
                reportIfMoved();
            return false;
        }
        default:
            return false;
        }
    }

  private:
    void reportIfMoved() {
        if (slider_->value() != before_) {
            before_ = slider_->value();
            report_();
        }
    }

    QAbstractSlider *slider_;
    std::function<void()> report_;
    int before_ = 0;
};

// Focus the user moves into or out of a widget; a drop-down list or another
// window taking the focus for a while does not count, nor focus the toolkit
// puts back (a page shown again).
class FocusWatcher : public QObject {
  public:
    FocusWatcher(QWidget *w, std::function<void()> in, std::function<void()> out)
        : QObject(w), in_(std::move(in)), out_(std::move(out)) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (e->type() == QEvent::FocusIn && reason == Qt::OtherFocusReason)
            return false;
        const auto &f = e->type() == QEvent::FocusIn ? in_ : out_;
        if (f)
            f();
        return false;
    }

  private:
    std::function<void()> in_, out_;
};

// Clicks and pointer moves on widgets that have no signal for them (labels,
// panels); Return, Enter or Space on a focused one acts as a click.
class PointerWatcher : public QObject {
  public:
    PointerWatcher(QWidget *w, std::function<void()> click, std::function<void()> hover)
        : QObject(w), click_(std::move(click)), hover_(std::move(hover)) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            if (hover_)
                hover_();
            break;
        case QEvent::MouseButtonRelease:
            if (click_)
                click_();
            break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (click_ && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space))
                click_();
            break;
        }
        default:
            break;
        }
        return false;
    }

  private:
    std::function<void()> click_, hover_;
};

// The focus the user moves from a page (or anything on it) to somewhere else
// in the window; a window losing the focus altogether does not count.
class PageFocusWatcher : public QObject {
  public:
    PageFocusWatcher(QWidget *page, std::function<void()> left)
        : QObject(page), page_(page), left_(std::move(left)) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (old && now && now != page_ && page_->isAncestorOf(old) && !page_->isAncestorOf(now))
                left_();
        });
    }

  private:
    QWidget *page_;
    std::function<void()> left_;
};

// A grid reports the cell chosen (by mouse or keys) and, when the mouse is let
// go, the cells selected; both counted from 1, past the fixed row and column.
class GridWatcher : public QObject {
  public:
    GridWatcher(QTableView *grid, std::function<void(const Intent &)> send)
        : QObject(grid), grid_(grid), send_(std::move(send)) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &now) {
                    if (!now.isValid())
                        return;
                    Intent i{Gesture::Pick};
                    i.x = now.column() + 1;
                    i.y = now.row() + 1;
                    send_(i);
                });
        grid->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *me = static_cast<QMouseEvent *>(e);
        Intent i{Gesture::Release};
        i.buttons.left = me->button() == Qt::LeftButton;
        i.buttons.right = me->button() == Qt::RightButton;
        i.buttons.middle = me->button() == Qt::MiddleButton;
        const auto ranges = grid_->selectionModel()->selection();
        if (!ranges.isEmpty()) {
            const auto &r = ranges.first();
            i.cells = {r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1};
        }
        send_(i);
        return false;
    }

  private:
    QTableView *grid_;
    std::function<void(const Intent &)> send_;
};

} // namespace

Wiring::Wiring(const Handlers &handlers, Window &w, Act act, QObject *parent)
    : QObject(parent), handlers_(handlers), w_(w), act_(std::move(act)) {
    steps_ = new RepeatStyle(500, 100);
    correctionSteps_ = new RepeatStyle(700, 700);
    steps_->setParent(this);
    correctionSteps_->setParent(this);
}

void Wiring::wireAll(const WidgetFactory &f) {
    for (const auto &[control, object] : f.made())
        wire(*control, object);
}

void Wiring::send(Control &c, Intent i) {
    act_([&] { handlers_.dispatch(c, i); });
}

void Wiring::wire(Control &c, QObject *o) {
    Control *cp = &c;
    if (auto *source = dynamic_cast<IntentSource *>(o)) {
        source->setSink([this, cp](const Intent &i) { send(*cp, i); });
        return;
    }
    if (auto *a = qobject_cast<QAction *>(o)) {
        connect(a, &QAction::triggered, this, [this, cp] { send(*cp, {Gesture::Click}); });
        return;
    }
    auto *widget = qobject_cast<QWidget *>(o);
    if (!widget)
        return;
    if (c.kind() == Control::Kind::TabSheet) {
        if (handlers_.has(c, Gesture::Leave))
            new PageFocusWatcher(widget, [this, cp] { send(*cp, {Gesture::Leave}); });
        return;
    }
    if (auto *grid = qobject_cast<QTableView *>(widget)) {
        new GridWatcher(grid, [this, cp](const Intent &i) { send(*cp, i); });
        return;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        if (c.kind() == Control::Kind::TabControl)
            connect(tabs, &QTabWidget::currentChanged, this, [this, cp](int i) {
                send(*cp, {Gesture::Pick, double(i)});
            });
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        connect(box, &QComboBox::activated, this, [this, cp](int i) {
            send(*cp, {Gesture::Pick, double(i)});
        });
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
        const bool correction = std::find(std::begin(w_.corrections), std::end(w_.corrections),
                                          cp) != std::end(w_.corrections);
        spin->setStyle(correction ? correctionSteps_ : steps_);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, cp](double v) {
            send(*cp, {Gesture::Set, v});
        });
    } else if (auto *dial = qobject_cast<SettingDial *>(widget)) {
        // A dial follows the hand and reports once it is let go.
        connect(dial, &SettingDial::chosen, this, [this, cp](double v) {
            send(*cp, {Gesture::Set, v});
        });
        new ReleaseReporter(dial, [dial] { emit dial->chosen(dial->shownValue()); });
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
        connect(slider, &QAbstractSlider::valueChanged, this, [this, cp](int v) {
            send(*cp, {Gesture::Set, double(v)});
        });
        new ReleaseReporter(slider, [this, cp] { send(*cp, {Gesture::Release}); });
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        connect(check, &QCheckBox::clicked, this, [this, cp](bool on) {
            send(*cp, {Gesture::Click, on ? 1.0 : 0.0});
        });
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, cp] {
            send(*cp, {Gesture::Click, 1});
        });
    } else if (auto *led = qobject_cast<LedWidget *>(widget)) {
        connect(led, &LedWidget::clicked, this, [this, cp] { send(*cp, {Gesture::Click}); });
    } else if (auto *sw = qobject_cast<ToggleSwitchWidget *>(widget)) {
        connect(sw, &ToggleSwitchWidget::clicked, this,
                [this, cp] { send(*cp, {Gesture::Click}); });
    } else if (handlers_.has(c, Gesture::Click) || handlers_.has(c, Gesture::Hover)) {
        auto on = [this, cp](Gesture g) -> std::function<void()> {
            if (!handlers_.has(*cp, g))
                return {};
            return [this, cp, g] { send(*cp, {g}); };
        };
        new PointerWatcher(widget, on(Gesture::Click), on(Gesture::Hover));
    }
    if (handlers_.has(c, Gesture::Enter) || handlers_.has(c, Gesture::Leave)) {
        auto on = [this, cp](Gesture g) -> std::function<void()> {
            if (!handlers_.has(*cp, g))
                return {};
            return [this, cp, g] { send(*cp, {g}); };
        };
        new FocusWatcher(widget, on(Gesture::Enter), on(Gesture::Leave));
    }
}

} // namespace qiro
