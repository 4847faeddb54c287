/*
 * Makes the workbench's own widgets readable to assistive technology and keeps their accessible
 * names and descriptions in the window's language. A factory, installed once, maps a widget's
 * class name to an interface that reports value, range and checked state from the widget's
 * state(). These interfaces route actions through the same click or chosen signals that the mouse
 * uses. The naming helpers register closures with a Binder that runs them at each sync; each
 * closure first checks the translation table's messages revision and the last text, so an
 * unchanged text is not converted again.
 */
#include "ui/accessibility.h"

#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QRadioButton>
#include <QToolTip>

#include <string>

#include "codec/translation_table.h"
#include "platform/qt_text.h"
#include "ui/binder.h"
#include "ui/instruments.h"

namespace qiro {
namespace {

// Exposes an InstrumentWidget as a read-only value: the value text comes from valueText(), the
// number and its range from state(), and the role from the widget's style.
class AccessibleInstrument : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit AccessibleInstrument(InstrumentWidget *w) : QAccessibleWidget(w, roleOf(w->style())) {}
    // Meter and Dial read as dials and Readout as static text; every other style is reported as a
    // progress bar.
    static QAccessible::Role roleOf(InstrumentWidget::Style s) {
        switch (s) {
        case InstrumentWidget::Style::Meter:
        case InstrumentWidget::Style::Dial:
            return QAccessible::Dial;
        case InstrumentWidget::Style::Readout:
            return QAccessible::StaticText;
        default:
            return QAccessible::ProgressBar;
        }
    }
    InstrumentWidget *inst() const { return static_cast<InstrumentWidget *>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return inst()->valueText();
        // An accessible name set on the widget wins; only an empty one falls back to the
        // instrument's nameText().
        if (t == QAccessible::Name) {
            QString n = QAccessibleWidget::text(t);
            return n.isEmpty() ? inst()->nameText() : n;
        }
        return QAccessibleWidget::text(t);
    }
    // Without this cast, a query for the value interface would not reach this object, and only the
    // text would be read.
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return inst()->state().value; }
    void setCurrentValue(const QVariant &) override {} // read-only gauge
    QVariant maximumValue() const override { return inst()->state().valueTo; }
    QVariant minimumValue() const override { return inst()->state().valueFrom; }
    // 0 reports no fixed step.
    QVariant minimumStepSize() const override { return 0; }
    QAccessible::State state() const override {
        auto s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

// Name of the dynamic property through which ledStatesInLanguage hands the translated state words
// to AccessibleLed.
constexpr char kLedStateWords[] = "qiroLedStateWords";

class AccessibleLed : public QAccessibleWidget {
  public:
    explicit AccessibleLed(LedWidget *w) : QAccessibleWidget(w, QAccessible::Indicator) {}
    LedWidget *led() const { return static_cast<LedWidget *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const auto &s = led()->state();
            // In the window's language where the view has given the words.
            const QStringList words = widget()->property(kLedStateWords).toStringList();
            // Index into the three words: dark is 0, lit and steady is 1, lit and flashing is 2;
            // flashing counts only while the LED is lit.
            const int i = !s.lit ? 0 : s.flashing ? 2 : 1;
            // Only a full list of three words is used; otherwise the English words below are read.
            if (words.size() == 3)
                return words[i];
            return i == 0   ? QStringLiteral("dark")
                   : i == 2 ? QStringLiteral("flashing")
                            : QStringLiteral("lit");
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        auto s = QAccessibleWidget::state();
        // Checkable and checked while lit, so a reader states on or off as for a check box, while
        // readOnly marks the LED as one the user cannot change.
        s.checkable = true;
        s.checked = led()->state().lit;
        s.readOnly = true;
        return s;
    }
};

// The switch offers a check box's toggle and press actions; each is the click.
class AccessibleSwitch : public QAccessibleWidget {
  public:
    explicit AccessibleSwitch(ToggleSwitchWidget *w) : QAccessibleWidget(w, QAccessible::CheckBox) {
        // Names the signal that changes the switch's state, so assistive technology can link the
        // state change to it.
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::toggleAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString &name) override {
        // A disabled switch ignores actions, as it ignores the mouse.
        if (!widget()->isEnabled())
            return;
        if (name == QAccessibleActionInterface::toggleAction() ||
            name == QAccessibleActionInterface::pressAction())
            emit sw()->clicked();
    }
    ToggleSwitchWidget *sw() const { return static_cast<ToggleSwitchWidget *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return sw()->shownText();
        // A switch without a name of its own is named by its whole text.
        const QString own = QAccessibleWidget::text(t);
        // A name equal to the objectName also counts as none, so the reader hears the switch's
        // text rather than an internal identifier.
        if (t == QAccessible::Name && (own.isEmpty() || own == widget()->objectName()))
            return sw()->shownText();
        return own;
    }
    QAccessible::State state() const override {
        auto s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = sw()->state().on;
        return s;
    }
};

// A radio is a radio button to assistive technology, also where the model
// rather than the widget keeps one of several checked; its actions are the
// click, so they take the same route as the mouse.
class AccessibleRadio : public QAccessibleWidget {
  public:
    explicit AccessibleRadio(QRadioButton *w) : QAccessibleWidget(w, QAccessible::RadioButton) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QRadioButton *radio() const { return static_cast<QRadioButton *>(widget()); }
    QStringList actionNames() const override {
        // A disabled radio offers only the base class's actions, without toggle and press.
        if (!widget()->isEnabled())
            return QAccessibleWidget::actionNames();
        return QStringList{QAccessibleActionInterface::toggleAction(),
                           QAccessibleActionInterface::pressAction()} +
               QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (!widget()->isEnabled())
            return;
        if (name == QAccessibleActionInterface::toggleAction() ||
            name == QAccessibleActionInterface::pressAction())
            radio()->click();
        else
            QAccessibleWidget::doAction(name);
    }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return radio()->text();
        return own;
    }
    QAccessible::State state() const override {
        auto s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = radio()->isChecked();
        return s;
    }
};

// A setting dial reads and takes its value in the control's unit, not its step position.
class AccessibleSettingDial : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit AccessibleSettingDial(SettingDial *w) : QAccessibleWidget(w, QAccessible::Dial) {}
    SettingDial *dial() const { return static_cast<SettingDial *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return dial()->valueText();
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The value in the control's unit, not its step position.
    QVariant currentValue() const override { return dial()->shownValue(); }
    // Assistive technology setting a value is the user choosing it.
    void setCurrentValue(const QVariant &v) override {
        // A disabled dial ignores a value set from outside.
        if (dial()->isEnabled())
            emit dial()->chosen(v.toDouble());
    }
    // The range and the step are read from the dial's state, in the same unit as the value.
    QVariant maximumValue() const override { return dial()->state().max; }
    QVariant minimumValue() const override { return dial()->state().min; }
    QVariant minimumStepSize() const override { return dial()->state().step; }
};

// Matches the exact class name Qt passes in, which for the workbench's widgets includes the qiro::
// namespace; nullptr means this factory gives no interface for that class.
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (className == QLatin1String("qiro::InstrumentWidget"))
        return new AccessibleInstrument(static_cast<InstrumentWidget *>(object));
    if (className == QLatin1String("qiro::LedWidget"))
        return new AccessibleLed(static_cast<LedWidget *>(object));
    if (className == QLatin1String("qiro::ToggleSwitchWidget"))
        return new AccessibleSwitch(static_cast<ToggleSwitchWidget *>(object));
    if (className == QLatin1String("QRadioButton"))
        return new AccessibleRadio(static_cast<QRadioButton *>(object));
    if (className == QLatin1String("qiro::SettingDial"))
        return new AccessibleSettingDial(static_cast<SettingDial *>(object));
    return nullptr;
}

} // namespace

// Acts only on a ToolTip event, only when the widget has no tooltip of its own, and only when the
// drawn text differs from the full one. When it returns false, the event is left to its usual
// handling. Example: with full "Reducer temperature" and shown "Reducer temp…", the full text
// appears at the cursor's global position.
bool tipFullText(QWidget *w, QEvent *e, const QString &full, const QString &shown) {
    if (e->type() != QEvent::ToolTip || !w->toolTip().isEmpty() || shown == full)
        return false;
    QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), full, w);
    return true;
}

namespace {

// Selects which accessible property follow() writes.
enum class Said { Name, Description };

// Runs at every sync while the widget's page is in view: the text is converted
// only when it changed. A text made of own messages alone is made only when
// they changed language.
void follow(Binder &b, QWidget *w, Said said, std::function<std::string()> text,
            const TranslationTable *messages = nullptr) {
    // The closure keeps state across syncs. revision starts at -1, so the first run with a table
    // always goes on. seen and shown hold the last text and its converted form. first forces a
    // conversion on the first run, even when the text is empty.
    b.add(
        [w, said, text = std::move(text), messages, revision = -1, seen = std::string(),
         shown = QString(), first = true]() mutable {
            // With a table, an unchanged messages revision skips the whole run, the call to text()
            // included.
            if (messages) {
                if (messages->messagesRevision() == revision)
                    return;
                revision = messages->messagesRevision();
            }
            std::string now = text();
            // The conversion and simplified() run only when the text changed; simplified() trims
            // the ends and turns each inner run of white space into one space.
            if (first || now != seen) {
                first = false;
                seen = std::move(now);
                shown = qs(seen).simplified();
            }
            // The widget is set only when its text differs, so a sync with nothing new leaves it
            // untouched.
            if (said == Said::Name) {
                if (w->accessibleName() != shown)
                    w->setAccessibleName(shown);
            } else if (w->accessibleDescription() != shown) {
                w->setAccessibleDescription(shown);
            }
        },
        w);
}

// Replaces only the first "%1" with the number, and a text without it comes back unchanged:
// "Cylinder %1" with 3 gives "Cylinder 3".
std::string numbered(std::string text, int number) {
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

} // namespace

// The table is captured by reference and key and english as views, so all three must outlive the
// binding; because the table is passed on, the name is rebuilt only when its messages revision
// changes.
void nameInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                    std::string_view english) {
    follow(
        b, w, Said::Name, [&texts, key, english] { return texts.message(key, english); }, &texts);
}

void nameInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                    std::string_view english, int number) {
    follow(
        b, w, Said::Name,
        [&texts, key, english, number] { return numbered(texts.message(key, english), number); },
        &texts);
}

void describeInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                        std::string_view english) {
    follow(
        b, w, Said::Description, [&texts, key, english] { return texts.message(key, english); },
        &texts);
}

// No table is passed, so name() runs at every sync, and only a changed result is converted.
void nameFollowing(Binder &b, QWidget *w, std::function<std::string()> name) {
    follow(b, w, Said::Name, std::move(name));
}

// Stores the three words in the order AccessibleLed indexes them (dark, lit, flashing), and
// rebuilds them only when the table's messages revision changes.
void ledStatesInLanguage(Binder &b, QWidget *led, const TranslationTable &texts) {
    b.add(
        [led, &texts, revision = -1]() mutable {
            if (texts.messagesRevision() == revision)
                return;
            revision = texts.messagesRevision();
            led->setProperty(kLedStateWords,
                             QStringList{qs(texts.message(own::StateDark, "dark")),
                                         qs(texts.message(own::StateLit, "lit")),
                                         qs(texts.message(own::StateFlashing, "flashing"))});
        },
        led);
}

// The static flag turns repeat calls into no-ops, so the factory is installed at most once.
void installInstrumentAccessibility() {
    static bool done = false;
    if (!done) {
        QAccessible::installFactory(factory);
        done = true;
    }
}

} // namespace qiro
