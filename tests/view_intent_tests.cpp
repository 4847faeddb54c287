// A setting changes only by a deliberate act, and the view repaints on a change
// only: the wheel, a re-pick, assistive technology's actions, idle cost.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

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
