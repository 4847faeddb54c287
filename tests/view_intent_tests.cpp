// A setting changes only by a deliberate act, and the view repaints on a change
// only: the wheel, a re-pick, assistive technology's actions, idle cost.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/command_rig.h"
#include "ui/instruments.h"
#include "ui/main_window.h"
#include "ui/view_host.h"

namespace qiro::test {
namespace {

struct ConnectedView : CommandRig {
    explicit ConnectedView(const Variant &v = kVariant400) : CommandRig(v), view(*q) {
        connect();
        view.sync();
    }
    template <typename T> T *widget(const Control &c) {
        auto *w = view.findChild<T *>(QString::fromStdString(c.name()));
        EXPECT_TRUE(w) << c.name();
        return w;
    }
    QiroWindow view;
};

void wheel(QWidget *w, int steps) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST(ViewIntent, TheWheelChangesASettingOnlyWhileItHasTheFocus) {
    for (const Variant *v : {&kVariant400, &kVariant301}) {
        ConnectedView c(*v);
        c.view.show();
        QApplication::setActiveWindow(&c.view);
        auto &w = c.w();
        QWidget *settings[] = {c.widget<QWidget>(w.P_pracy_changer),
                               c.widget<QWidget>(w.Sel_Typ_wtrysku),
                               c.widget<QWidget>(w.Rodz_czuj_LPG), c.widget<QWidget>(w.Sel_cyl)};
        for (QWidget *s : settings) {
            s->clearFocus();
            wheel(s, 1);
            wheel(s, -1);
            EXPECT_TRUE(c.queued().empty()) << v->program << " " << s->objectName().toStdString();
        }
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(settings[0])) {
            // Focused by the user, the wheel steps the spin box as the arrows do.
            spin->setFocus(Qt::MouseFocusReason);
            wheel(spin, 1);
            const auto sent = c.queued();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0][0], 0x2B);
        }
    }
}

TEST(ViewIntent, RePickingTheShownItemSendsNothing) {
    ConnectedView c;
    auto &w = c.w();
    for (ComboBox *box : {&w.Sel_cyl, &w.Sel_Typ_wtrysku, &w.Sel_Typ_silnika, &w.Rodz_czuj_LPG}) {
        auto *cb = c.widget<QComboBox>(*box);
        emit cb->activated(cb->currentIndex());
        EXPECT_TRUE(c.queued().empty()) << box->name();
    }
    // A different item still acts.
    auto *engine = c.widget<QComboBox>(w.Sel_Typ_silnika);
    const int other = engine->currentIndex() == 0 ? 1 : 0;
    engine->setCurrentIndex(other);
    emit engine->activated(other);
    EXPECT_EQ(c.queued().size(), 1u);
}

TEST(ViewIntent, SwitchesOfferToggleAndPressActingAsAClick) {
    for (const QString &action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        // The connect switch of a connected window: the action disconnects.
        ConnectedView c;
        auto *sw = c.widget<ToggleSwitchWidget>(c.w().Polacz_switch);
        auto *a = QAccessible::queryAccessibleInterface(sw);
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(action));
        const auto before = concerns(c.q).link.state();
        a->actionInterface()->doAction(action);
        EXPECT_NE(concerns(c.q).link.state(), before) << action.toStdString();

        // The same as a click on a second window.
        ConnectedView d;
        QTest::mouseClick(d.widget<ToggleSwitchWidget>(d.w().Polacz_switch), Qt::LeftButton);
        EXPECT_EQ(concerns(c.q).link.state(), concerns(d.q).link.state());
        EXPECT_EQ(c.w().Polacz_switch.on, d.w().Polacz_switch.on);
        EXPECT_EQ(c.fake.port.opened, d.fake.port.opened);
    }
}

TEST(ViewIntent, ADialReportsItsValueInTheControlsUnit) {
    ConnectedView c(kVariant301);
    auto &s = c.w().Temp_LPG_changer;
    auto *dial = c.widget<SettingDial>(s);
    auto *a = QAccessible::queryAccessibleInterface(dial);
    ASSERT_TRUE(a && a->valueInterface());
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), s.value);
    EXPECT_DOUBLE_EQ(a->valueInterface()->minimumValue().toDouble(), s.min);
    EXPECT_DOUBLE_EQ(a->valueInterface()->maximumValue().toDouble(), s.max);
    EXPECT_TRUE(a->text(QAccessible::Value).startsWith(QString::number(s.value)))
        << a->text(QAccessible::Value).toStdString();
    // Set by assistive technology: the user's choice, sent as such.
    a->valueInterface()->setCurrentValue(55);
    EXPECT_EQ(c.queued(), (std::vector<Bytes>{{0x0F, 55}}));
}

QString accessibleName(QWidget *w) {
    QAccessibleInterface *a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name) : QString();
}

// Buttons that show an arrow, a sign or an "X" are named in the window's
// language, from the start and after each switch through the language menu.
TEST(ViewNames, ButtonsWithoutWordsAreNamedInTheWindowsLanguage) {
    struct Case {
        const Variant *v;
        const char *item;                        // the language picked; nullptr: as started
        const char *up, *down, *clear, *zoomOut; // zoomOut nullptr: no such button
    };
    const Case cases[] = {
        {&kVariant400, nullptr, "W górę", "W dół", "Usuń zaznaczenie", "Pomniejsz"},
        {&kVariant400, "NiemieckiDE", "Aufwärts", "Abwärts", "Auswahl aufheben", "Verkleinern"},
        {&kVariant400, "Greek", "Πάνω", "Κάτω", "Κατάργηση επιλογής", "Σμίκρυνση"},
        {&kVariant400, "AngielskiGB", "Up", "Down", "Clear selection", "Zoom out"},
        {&kVariant105, "Russian", "Вверх", "Вниз", "Снять выделение", nullptr},
        {&kVariant301, "Turkish", "Yukarı", "Aşağı", "Seçimi kaldır", "Uzaklaştır"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.v->program) + " " + (c.item ? c.item : "start"));
        CommandRig rig(*c.v);
        rig.q->FormCreate();
        QiroWindow view(*rig.q);
        view.sync();
        if (c.item) {
            auto *pick = view.findChild<QAction *>(QString::fromLatin1(c.item));
            ASSERT_TRUE(pick);
            pick->trigger();
        }
        QWidget *up = nullptr, *down = nullptr;
        for (auto *b : view.findChildren<QToolButton *>(QStringLiteral("AbSpinButton1")))
            (b->arrowType() == Qt::UpArrow ? up : down) = b;
        EXPECT_EQ(accessibleName(up), QString::fromUtf8(c.up));
        EXPECT_EQ(accessibleName(down), QString::fromUtf8(c.down));
        EXPECT_EQ(accessibleName(view.findChild<QPushButton *>(QStringLiteral("Button3"))),
                  QString::fromUtf8(c.clear));
        auto *zoomOut = view.findChild<QPushButton *>(QStringLiteral("lupa_button"));
        EXPECT_EQ(zoomOut != nullptr, c.zoomOut != nullptr);
        if (zoomOut && c.zoomOut) {
            EXPECT_EQ(accessibleName(zoomOut), QString::fromUtf8(c.zoomOut));
        }
    }
}

// Whether the user sees w: shown on the window as it stands.
bool onView(const QWidget *w) {
    return w && w->isVisible();
}

// Every text the window shows on screen, in its menus or as a tooltip, its
// white space simplified.
QSet<QString> shownTexts(QWidget *top) {
    QStringList texts{top->windowTitle()};
    for (auto *a : top->findChildren<QAction *>())
        texts << a->text();
    for (auto *w : top->findChildren<QWidget *>()) {
        if (!onView(w))
            continue;
        texts << w->toolTip();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            texts << e->text();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            texts << m->toPlainText();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            texts << s->text();
        else if (auto *i = qobject_cast<InstrumentWidget *>(w))
            texts << i->nameText() << i->valueText();
        else if (auto *d = qobject_cast<SettingDial *>(w))
            texts << d->nameText() << d->valueText();
        else if (auto *t = qobject_cast<ToggleSwitchWidget *>(w))
            texts << t->shownText();
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int k = 0; k < c->count(); ++k)
                texts << c->itemText(k);
        if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int k = 0; k < bar->count(); ++k)
                texts << bar->tabText(k);
    }
    QSet<QString> shown;
    for (const QString &t : texts)
        shown.insert(t.simplified());
    return shown;
}

QStringList wordsOf(const QString &text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// What assistive technology reads of each item on view that is at fault:
// named by its object name where the window shows no such text, unnamed
// though the user can reach it, or, in a language not written in latin
// letters, reading latin words (of two letters or more; a single letter is a
// symbol) that the window does not show.
void faultsOnView(QWidget *top, bool latinLanguage, std::set<std::string> &faults) {
    const QSet<QString> shown = shownTexts(top);
    QSet<QString> words;
    for (const QString &t : shown)
        for (const QString &word : wordsOf(t))
            words.insert(word);
    const QRegularExpression latin(QStringLiteral("[A-Za-z].*[A-Za-z]"));
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *a) {
        auto *w = qobject_cast<QWidget *>(a->object());
        if (w && !onView(w))
            return;
        const QString name = a->text(QAccessible::Name);
        const QString object = a->object() ? a->object()->objectName() : QString();
        const std::string what = (a->object() ? a->object()->metaObject()->className() : "") +
                                 std::string(" ") + object.toStdString() + " \"" +
                                 name.toStdString() + "\"";
        if (!object.isEmpty() && name == object && !shown.contains(name))
            faults.insert(what + " is named by its object name");
        static const QSet<QAccessible::Role> reached{
            QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
            QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::SpinBox,
            QAccessible::Slider,     QAccessible::Dial,         QAccessible::ProgressBar,
            QAccessible::Indicator,  QAccessible::Table,        QAccessible::Grouping,
            QAccessible::Chart,      QAccessible::Graphic,      QAccessible::PageTab};
        if (name.trimmed().isEmpty() && (reached.contains(a->role()) || a->state().focusable))
            faults.insert(what + " has no name");
        if (!latinLanguage)
            for (const QString &said :
                 {name, a->text(QAccessible::Description),
                  a->role() == QAccessible::Indicator ? a->text(QAccessible::Value) : QString()})
                for (const QString &word : wordsOf(said))
                    if (word.contains(latin) && !words.contains(word))
                        faults.insert(what + " reads \"" + said.toStdString() +
                                      "\" in another language");
        // A table's cells are named by the values shown.
        if (a->role() == QAccessible::Table)
            return;
        for (int i = 0; i < a->childCount(); ++i)
            if (auto *c = a->child(i))
                walk(c);
    };
    walk(QAccessible::queryAccessibleInterface(top));
}

// Clicks each tab of every page control in turn, and with each page in front
// collects the faults of what is on view.
void faultsOfEveryPage(QWidget *top, bool latinLanguage, std::set<std::string> &faults) {
    faultsOnView(top, latinLanguage, faults);
    for (auto *bar : top->findChildren<QTabBar *>()) {
        if (!onView(bar))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || !bar->isTabEnabled(i))
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            QApplication::processEvents();
            faultsOnView(top, latinLanguage, faults);
            // The page control on this page, if any, page by page.
            for (auto *inner : top->findChildren<QTabBar *>()) {
                if (inner == bar || !onView(inner))
                    continue;
                for (int k = 0; k < inner->count(); ++k) {
                    QTest::mouseClick(inner, Qt::LeftButton, {}, inner->tabRect(k).center());
                    QApplication::processEvents();
                    faultsOnView(top, latinLanguage, faults);
                }
            }
        }
        break; // the main page control only; the inner ones are visited above
    }
}

// Everything assistive technology reads on the shown window, page by page, is
// named by what it is in the window's language, after each switch through the
// language menu: the cylinder radios, the LEDs, the unnamed group boxes, the
// map's chart, grid and panels, the service fields and the Error page's reset.
TEST(ViewNames, EveryItemOnViewIsNamedInTheWindowsLanguage) {
    struct Case {
        const Variant *v;
        const char *picks; // the language items picked, in turn, between spaces
        bool connected;
        bool latin;                  // the last language is written in latin letters
        const char *cylinder;        // the first cylinder's radio; nullptr: no radios
        const char *injector;        // the first cylinder's LED
        const char *reserve, *level; // the tank's reserve and first level LEDs
        const char *engine;          // the engine settings' group box
        const char *reset;           // what the Error page's reset does
    };
    const Case cases[] = {
        {&kVariant400, "", false, true, nullptr, "Wtryskiwacz gazu 1", "Rezerwa", "Poziom 1",
         "Parametry silnika", "Kasuje zarejestrowane błędy w sterowniku"},
        {&kVariant400, "Thai NiemieckiDE", true, true, nullptr, "Gasinjektor 1", "Reserve",
         "Füllstand 1", "Motorparameter", "Löscht die gespeicherten Fehler im Steuergerät"},
        {&kVariant400, "Thai", true, false, nullptr, "หัวฉีดแก๊ส 1", "สำรอง", "ระดับ 1", "การตั้งค่า",
         "ลบข้อผิดพลาดที่บันทึกไว้ในกล่องควบคุม"},
        {&kVariant301, "Russian", true, false, "Цилиндр 1", "Газовая форсунка 1", "Резерв",
         "Уровень 1", "Параметры", "Удаляет сохранённые ошибки в контроллере"},
        {&kVariant303, "AngielskiGB Greek", false, false, "Κύλινδρος 1", "Μπεκ αερίου 1", "Ρεζέρβα",
         "Στάθμη 1", "Ρυθμίσεις", "Διαγράφει τα καταγεγραμμένα σφάλματα του εγκεφάλου"},
        {&kVariant105, "AngielskiGB", false, true, "Cylinder 1", "Gas injector 1", "Reserve",
         "Level 1", "Engine parameters", "Clears the registered errors in the controller"},
        {&kVariant105, "Russian Ceski", false, true, "Válec 1", "Plynový vstřikovač 1", "Rezerva",
         "Hladina 1", "Parametry motoru", "Smaže uložené chyby v řídicí jednotce"},
        {&kVariant105, "Russian", false, false, "Цилиндр 1", "Газовая форсунка 1", "Резерв",
         "Уровень 1", "Параметры двигателя", "Удаляет сохранённые ошибки в контроллере"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.v->program) + " start " + c.picks +
                     (c.connected ? " connected" : ""));
        CommandRig rig(*c.v);
        rig.q->FormCreate();
        QiroWindow view(*rig.q);
        view.sync();
        if (c.connected) {
            rig.connect();
            view.sync();
        }
        view.show();
        for (const QString &item : QString::fromLatin1(c.picks).split(' ', Qt::SkipEmptyParts)) {
            auto *pick = view.findChild<QAction *>(item);
            ASSERT_TRUE(pick);
            pick->trigger();
        }
        QApplication::processEvents();

        std::set<std::string> faults;
        faultsOfEveryPage(&view, c.latin, faults);
        for (const auto &f : faults)
            ADD_FAILURE() << f;

        const auto named = [&](const char *object) {
            return accessibleName(view.findChild<QWidget *>(QString::fromLatin1(object)));
        };
        EXPECT_EQ(onView(view.findChild<QWidget *>("Cyl_0_show")), c.cylinder != nullptr);
        if (c.cylinder) {
            EXPECT_EQ(named("Cyl_0_show"), QString::fromUtf8(c.cylinder));
        }
        EXPECT_EQ(named("Cyl_0_led"), QString::fromUtf8(c.injector));
        EXPECT_EQ(named("rezerwa_led_gora"), QString::fromUtf8(c.reserve));
        EXPECT_EQ(named("Rezerwa_led_panel"), QString::fromUtf8(c.reserve));
        EXPECT_EQ(named("Gaz_led_1g"), QString::fromUtf8(c.level));
        EXPECT_EQ(named("Gaz_led_1p"), QString::fromUtf8(c.level));
        EXPECT_EQ(named("GroupBox25"), QString::fromUtf8(c.engine));
        auto *reset = QAccessible::queryAccessibleInterface(view.findChild<QWidget *>("Button2"));
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->text(QAccessible::Description), QString::fromUtf8(c.reset));
    }
}

// Counts paints of the instruments, LEDs and switches.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget *top) {
        for (auto *w : top->findChildren<QWidget *>())
            if (qobject_cast<InstrumentWidget *>(w) || qobject_cast<LedWidget *>(w) ||
                qobject_cast<ToggleSwitchWidget *>(w) || qobject_cast<QDial *>(w))
                w->installEventFilter(this);
    }
    int paints = 0;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ViewUpdate, AnIdleWindowPaintsNothingAndAChangeReachesItOnce) {
    FakeEnv fake;
    ViewHost host(kVariant400, fake.env, shippedTexts());
    host.model().FormCreate();
    host.show();
    runEvents(200);
    PaintCounter counter(&host.window());
    runEvents(300);
    EXPECT_EQ(counter.paints, 0);

    // A receive callback changed the state: the view follows without being asked.
    auto *readout = host.window().findChild<InstrumentWidget *>("RPM_Edit");
    ASSERT_TRUE(readout);
    fake.port.onReceive = nullptr;
    host.model().w.RPM_Edit.value = 4200;
    host.afterCoreEvent([] {});
    runEvents(100);
    auto *a = QAccessible::queryAccessibleInterface(readout);
    EXPECT_TRUE(a->text(QAccessible::Value).startsWith("4200"));
    EXPECT_GT(counter.paints, 0);
}

TEST(ViewUpdate, TimerCallbacksReachTheView) {
    FakeEnv fake;
    ViewHost host(kVariant400, fake.env, shippedTexts());
    host.model().FormCreate();
    host.show();
    auto *led = host.window().findChild<LedWidget *>("Cyl_0_led");
    ASSERT_TRUE(led);
    // Any core timer: its callback runs, then the view brings itself up to date.
    auto &t = *concerns(host.model()).core.Adaptacja_Timer;
    t.setCallback([&] { host.model().w.Cyl_0_led.lit = !host.model().w.Cyl_0_led.lit; });
    t.setInterval(10);
    t.start();
    PaintCounter counter(&host.window());
    fake.clock.advance(10);
    t.stop();
    runEvents(100);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(led->shownLit());
}

} // namespace
} // namespace qiro::test
