/*
 * Builds the Qt widget for each form control by its kind and tunes the settings widgets so a
 * passing wheel or typed text cannot change them. Each widget is then bound through the binder and
 * the control and widget are recorded in made_, the list the wiring walks afterwards. Pages that
 * make their own widgets, actions or tab pages adopt them into the same list.
 */
#include "platform/qt_text.h"
#include "ui/widget_factory.h"
#include "ui/accessibility.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "ui/caption_tabs.h"
#include "ui/instruments.h"
#include "ui/setting_spin.h"
#include "ui/trend_widget.h"

namespace qiro {
namespace {

// The wheel changes a setting only while it has the focus: a pointer passing
// over on its way down the page changes nothing.
class WheelOnlyWithFocus : public QObject {
  public:
    // Parented to the widget, so the filter goes when the widget does.
    explicit WheelOnlyWithFocus(QWidget *w) : QObject(w), w_(w) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        // Returning true swallows the wheel event before the widget sees it.
        return e->type() == QEvent::Wheel && !w_->hasFocus();
    }

  private:
    QWidget *w_;
};

void settingWidget(QWidget *w) {
    // Strong focus lets a click or Tab give the focus, after which the wheel works.
    w->setFocusPolicy(Qt::StrongFocus);
    new WheelOnlyWithFocus(w);
}

} // namespace

QWidget *WidgetFactory::make(Control &c, QWidget *parent) {
    QWidget *w = nullptr;
    switch (c.kind()) {
    case Control::Kind::Label: {
        auto *l = new QLabel(parent);
        // Only captions with a line break wrap; single-line ones keep their width.
        l->setWordWrap(c.caption.find('\n') != std::string::npos);
        w = l;
        break;
    }
    case Control::Kind::GroupBox:
        w = new QGroupBox(parent);
        break;
    case Control::Kind::Panel: {
        auto *l = new QLabel(parent);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        w = l;
        break;
    }
    case Control::Kind::Button:
        w = new QPushButton(parent);
        break;
    case Control::Kind::CheckBox:
        w = new QCheckBox(parent);
        break;
    case Control::Kind::RadioButton:
        w = new QRadioButton(parent);
        break;
    case Control::Kind::ComboBox: {
        // Selectors take no typed text: every change is an item of the list.
        auto *box = new QComboBox(parent);
        box->setEditable(false);
        settingWidget(box);
        w = box;
        break;
    }
    case Control::Kind::Edit:
        w = new QLineEdit(parent);
        break;
    case Control::Kind::Memo: {
        auto *m = new QPlainTextEdit(parent);
        m->setReadOnly(true);
        w = m;
        break;
    }
    case Control::Kind::Slider:
        w = new QSlider(Qt::Vertical, parent);
        settingWidget(w);
        break;
    case Control::Kind::SpinEdit:
        // The kind SpinEdit is taken to mean the control is a SpinEdit; dial builds show a
        // SettingDial instead of a spin box.
        if (static_cast<SpinEdit &>(c).dial) {
            w = new SettingDial(static_cast<SpinEdit &>(c), parent);
        } else {
            auto *sb = new SettingSpin(parent);
            sb->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            // A value is emitted when a step is taken, not for each edit of the text.
            sb->setKeyboardTracking(false);
            // A held arrow repeats at a steady rate instead of speeding up.
            sb->setAccelerated(false);
            // Stepped with the arrows only; typed text would send every keystroke.
            if (auto *text = sb->findChild<QLineEdit *>())
                text->setReadOnly(true);
            w = sb;
        }
        settingWidget(w);
        break;
    case Control::Kind::Instrument:
        w = new InstrumentWidget(static_cast<Instrument &>(c), parent);
        break;
    case Control::Kind::Led:
        w = new LedWidget(static_cast<Led &>(c), parent);
        ledStatesInLanguage(binder, w, texts);
        break;
    case Control::Kind::ToggleSwitch:
        w = new ToggleSwitchWidget(static_cast<ToggleSwitch &>(c), parent);
        break;
    case Control::Kind::ProgressBar:
        w = new QProgressBar(parent);
        break;
    case Control::Kind::Trend:
        w = new TrendWidget(static_cast<MiniTrend &>(c), parent);
        break;
    // Unlisted kinds still get a plain widget, so every control is bound and recorded.
    default:
        w = new QWidget(parent);
        break;
    }
    adopt(c, w);
    // A name the widget already carries is kept; otherwise the caption names it, or the control's
    // name when the caption is empty.
    if (w->accessibleName().isEmpty())
        w->setAccessibleName(qs(c.caption.empty() ? c.name() : c.caption));
    return w;
}

void WidgetFactory::adopt(Control &c, QWidget *widget) {
    binder.bind(c, widget);
    // Recorded in the order made; Wiring::wireAll connects each pair in this order.
    made_.emplace_back(&c, widget);
}

void WidgetFactory::adoptAction(MenuItem &m, QAction *a) {
    binder.bindAction(m, a);
    made_.emplace_back(&m, a);
}

void WidgetFactory::adoptTab(TabSheet &t, QTabWidget *tabs, QWidget *page) {
    binder.bindTab(t, tabs, page);
    made_.emplace_back(&t, page);
}

QWidget *WidgetFactory::labelled(QGridLayout *g, int row, int col, Label &label, Control &field,
                                 QWidget *parent) {
    // The cast in make<QLabel> holds because a Label control makes a QLabel.
    auto *l = make<QLabel>(label, parent);
    auto *f = make(field, parent);
    setBuddy(l, f);
    g->addWidget(l, row, col);
    g->addWidget(f, row, col + 1);
    return f;
}

QTabWidget *WidgetFactory::tabControl(QWidget *parent) {
    // Of the shown variants, only the one 1020 px wide gets the wider captions; those 792 and 795
    // px wide are narrow.
    return makeTabControl(parent, w.variant.width < 900);
}

QGroupBox *WidgetFactory::panelBox(Panel &p, QWidget *parent, const QString &name) {
    auto *box = new QGroupBox(parent);
    // Bound as the panel's widget in place of the framed label that make builds for a Panel.
    adopt(p, box);
    box->setAccessibleName(name);
    return box;
}

} // namespace qiro
