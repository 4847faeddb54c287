// Connects the user's changes of the settings widgets to the command and
// calibration handlers. Only signals that the user raises are used: the binder
// writes every widget with its signals blocked, so a value that a decoder put
// into the window state never reaches a handler.

#include <algorithm>
#include <functional>

#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A held spin arrow repeats its step after a first wait.
class RepeatStyle : public QProxyStyle {
  public:
    RepeatStyle(int firstWaitMs, int everyMs) : wait_(firstWaitMs), every_(everyMs) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return wait_;
        if (hint == SH_SpinBox_ClickAutoRepeatRate || hint == SH_SpinBox_KeyPressAutoRepeatRate)
            return every_;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

  private:
    int wait_, every_;
};

bool stepKey(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }

// Reports a slider's or dial's new value once the user lets go of it (mouse or
// key) after a change. Only Up and Down move it from the keyboard; the wheel
// does not move it at all, since no release would follow.
class ReleaseReporter : public QObject {
  public:
    ReleaseReporter(QAbstractSlider* s, std::function<void()> report)
        : QObject(s), slider_(s), report_(std::move(report))
    {
        // A dragged handle ends here, once the widget has taken the release point.
        connect(s, &QAbstractSlider::sliderReleased, this, [this] { reportIfMoved(); });
        s->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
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
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                return false;
            if (!stepKey(k->key()))
                return true;
            if (!k->isAutoRepeat())
                before_ = slider_->value();
            return false;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (stepKey(k->key()) && !k->isAutoRepeat())
                reportIfMoved();
            return false;
        }
        default:
            return false;
        }
    }

  private:
    void reportIfMoved()
    {
        if (slider_->value() != before_) {
            before_ = slider_->value();
            report_();
        }
    }

    QAbstractSlider* slider_;
    std::function<void()> report_;
    int before_ = 0;
};

// Focus entering or leaving the calibration controls within the window; a
// drop-down list or another window taking the focus for a while does not count.
class FocusWatcher : public QObject {
  public:
    FocusWatcher(QWidget* w, std::function<void()> in, std::function<void()> out)
        : QObject(w), in_(std::move(in)), out_(std::move(out))
    {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Focus put back by the toolkit (a page shown again) is no entry by the user.
        if (e->type() == QEvent::FocusIn && reason == Qt::OtherFocusReason)
            return false;
        const auto& f = e->type() == QEvent::FocusIn ? in_ : out_;
        if (f)
            f();
        return false;
    }

  private:
    std::function<void()> in_, out_;
};

} // namespace

void QiroWindow::wireCommands()
{
    auto& cmd = q_.commands;
    auto& cal = q_.calibration;
    auto* steps = new RepeatStyle(500, 100);
    auto* correctionSteps = new RepeatStyle(700, 700);
    steps->setParent(this);
    correctionSteps->setParent(this);

    for (Control* c : w_.presentControls()) {
        auto handler = cmd.handlerFor(*c);
        if (!handler)
            continue;
        if (c->kind() == Control::Kind::MenuItem) {
            if (auto* a = findChild<QAction*>(qs(c->name())))
                connect(a, &QAction::triggered, this, [this, handler] { act(handler); });
            continue;
        }
        QWidget* widget = findChild<QWidget*>(qs(c->name()));
        if (!widget)
            continue;
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            // Selectors take no typed text: every change is an item of the list.
            box->setEditable(false);
            auto* state = static_cast<ComboBox*>(c);
            connect(box, &QComboBox::activated, this, [this, state, handler](int i) {
                act([&] {
                    state->itemIndex = i;
                    handler();
                });
            });
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
            auto* state = static_cast<SpinEdit*>(c);
            const bool correction = std::find(std::begin(w_.corrections), std::end(w_.corrections),
                                              state) != std::end(w_.corrections);
            spin->setStyle(correction ? correctionSteps : steps);
            spin->setAccelerated(false);
            if (auto* text = spin->findChild<QLineEdit*>())
                text->setReadOnly(true);
            connect(spin, &QDoubleSpinBox::valueChanged, this, [this, state, handler](double v) {
                act([&] {
                    state->setValue(v);
                    handler();
                });
            });
        } else if (auto* dial = qobject_cast<QAbstractSlider*>(widget)) {
            // A dial follows the hand and reports once it is let go.
            auto* state = static_cast<SpinEdit*>(c);
            connect(dial, &QAbstractSlider::valueChanged, this,
                    [state](int pos) { state->moveTo(pos); });
            new ReleaseReporter(dial, [this, handler] { act(handler); });
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            auto* state = static_cast<CheckBox*>(c);
            connect(check, &QCheckBox::clicked, this, [this, state, handler](bool on) {
                act([&] {
                    state->checked = on;
                    handler();
                });
            });
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            connect(radio, &QRadioButton::clicked, this, [this, handler] {
                act([&] {
                    for (RadioButton* r : {&w_.LPG_RadioButton, &w_.CNG_RadioButton})
                        if (auto* rw = findChild<QRadioButton*>(qs(r->name())))
                            r->checked = rw->isChecked();
                    handler();
                });
            });
        } else if (auto* led = qobject_cast<LedWidget*>(widget)) {
            connect(led, &LedWidget::clicked, this, [this, handler] { act(handler); });
        } else if (auto* sw = qobject_cast<ToggleSwitchWidget*>(widget)) {
            // The fuel switch shows what the controller reports; a click only asks.
            connect(sw, &ToggleSwitchWidget::toggledByUser, this, [this, sw, handler] {
                act([&] {
                    sw->state().on = !sw->state().on;
                    handler();
                });
            });
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, [this, handler] { act(handler); });
        }
    }

    // Level-sensor calibration.
    for (Edit* e : w_.levelVoltages) {
        if (auto* edit = findChild<QLineEdit*>(qs(e->name()))) {
            edit->setReadOnly(true); // adjusted with the slider only
            new FocusWatcher(edit, [this, &cal, e] { act([&] { cal.Ch_U_LPG_X_Enter(e); }); }, {});
        }
    }
    if (auto* type = findChild<QComboBox*>(qs(w_.Rodz_czuj_LPG.name()))) {
        type->setEditable(false);
        new FocusWatcher(
            type, [this, &cal] { act([&] { cal.Ch_U_LPG_X_Enter(&w_.Rodz_czuj_LPG); }); },
            [this, &cal] { act([&] { cal.Ch_U_LPG_X_Exit(); }); });
        connect(type, &QComboBox::activated, this, [this, &cal](int i) {
            act([&] {
                w_.Rodz_czuj_LPG.itemIndex = i;
                cal.Ch_U_LPG_X_Change(&w_.Rodz_czuj_LPG);
            });
        });
    }
    if (auto* slider = findChild<QAbstractSlider*>(qs(w_.Ch_U_LPG_changer.name()))) {
        slider->setFocusPolicy(Qt::StrongFocus);
        connect(slider, &QAbstractSlider::valueChanged, this, [this, &cal](int v) {
            act([&] {
                w_.Ch_U_LPG_changer.value = v;
                cal.Ch_U_LPG_changerValueChange();
            });
        });
        new ReleaseReporter(
            slider, [this, &cal] { act([&] { cal.Ch_U_LPG_X_Change(&w_.Ch_U_LPG_changer); }); });
        new FocusWatcher(slider, {}, [this, &cal] { act([&] { cal.Ch_U_LPG_X_Exit(); }); });
    }
    // The calibration moves the focus (to the slider, then to the reading).
    binder_.add([this, &cal, seen = cal.focusRequest().revision]() mutable {
        const auto& r = cal.focusRequest();
        if (r.revision == seen || !r.target)
            return;
        seen = r.revision;
        if (auto* target = findChild<QWidget*>(qs(r.target->name())))
            QTimer::singleShot(0, target, [target] {
                if (target->isVisible() && target->isEnabled())
                    target->setFocus(Qt::OtherFocusReason);
            });
    });
}

} // namespace qiro
