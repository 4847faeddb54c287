// The Qt view of each build: every control has its widget, found by name and
// readable by assistive technology.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QtCharts/QChartView>

#include "support/window_fixture.h"
#include "ui/accessibility.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

// The window is built over the form before FormCreate runs, so the sync after it is what carries
// the created form's state into the widgets.
struct ViewHarness : WindowHarness {
    explicit ViewHarness(const Variant& v) : WindowHarness(v), view(*q)
    {
        q->FormCreate();
        view.sync();
    }
    QiroWindow view;
};

// Returns an empty string when Qt gives the object no accessible interface, so a missing interface
// fails the emptiness checks below rather than crashing.
QString accessibleName(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

class EveryControl : public ::testing::TestWithParam<const Variant*> {};

// Series are matched by object name among every chart's series; other controls by child name or
// the window's own name. Menu items must be actions with text unless removed; anything else must
// be a widget with a non-blank accessible name.
TEST_P(EveryControl, HasANamedReadableWidget)
{
    ViewHarness h(*GetParam());
    for (Control* c : h.w().presentControls()) {
        const QString name = QString::fromStdString(c->name());
        if (c->kind() == Control::Kind::Series) {
            // Drawn inside its chart, named by the chart's legend.
            bool found = false;
            for (auto* view : h.view.findChildren<QChartView*>())
                for (auto* s : view->chart()->series())
                    found = found || s->objectName() == name;
            EXPECT_TRUE(found) << c->name() << " has no series";
            continue;
        }
        QObject* o = h.view.findChild<QObject*>(name);
        // findChild searches only the window's children, so a control named like the window itself
        // is matched here.
        if (!o && h.view.objectName() == name)
            o = &h.view;
        EXPECT_TRUE(o) << c->name() << " has no widget";
        if (!o)
            continue;
        if (c->kind() == Control::Kind::MenuItem) {
            auto* a = qobject_cast<QAction*>(o);
            ASSERT_TRUE(a) << c->name();
            // A removed menu item may keep an empty text; only kept items must show one.
            if (!static_cast<MenuItem*>(c)->removed) {
                EXPECT_FALSE(a->text().isEmpty()) << c->name();
            }
            continue;
        }
        // ASSERT ends the whole test at the first control that is no widget, as the
        // accessible-name check below would mean nothing for it.
        ASSERT_TRUE(o->isWidgetType()) << c->name();
        EXPECT_FALSE(accessibleName(o).trimmed().isEmpty()) << c->name() << " has no name";
    }
}

// Test names may hold only letters, digits and underscores, so every other character of the
// build's program name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Builds, EveryControl,
                         ::testing::Values(&kVariant400, &kVariant301, &kVariant303,
                                           &kVariant105),
                         [](const auto& info) {
                             std::string n(info.param->program);
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(View, LanguageSwitchRelabelsWidgetsAndAccessibleNames)
{
    ViewHarness h(kVariant400);
    // The language is switched through the view's act; the checks then read the widgets
    // themselves, not the form.
    h.view.act([&] { concerns(h.q).languages.Check_jazyk(&h.w().AngielskiGB); });
    auto* tabs = h.view.findChild<QTabWidget*>("tab_control");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(1), "Calibration");
    auto* label = h.view.findChild<QLabel*>("Label34");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "No. of Cylinders");
    // The combo box beside it is named by its label.
    EXPECT_EQ(accessibleName(h.view.findChild<QWidget*>("Sel_cyl")), "No. of Cylinders");
    auto* file = h.view.findChild<QAction*>("Pliki1");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(), "File");
    EXPECT_TRUE(h.view.findChild<QAction*>("AngielskiGB")->isChecked());
    EXPECT_FALSE(h.view.findChild<QAction*>("PolskiPL")->isChecked());
}

TEST(View, HiddenPagesAndMenuItemsStayHidden)
{
    ViewHarness h(kVariant400);
    auto* tabs = h.view.findChild<QTabWidget*>("tab_control");
    // All eight pages exist as tabs; the hidden ones are only made invisible, so their indexes
    // stay fixed.
    ASSERT_EQ(tabs->count(), 8);
    EXPECT_FALSE(tabs->isTabVisible(5)); // Serwis
    EXPECT_FALSE(tabs->isTabVisible(6)); // Help
    EXPECT_TRUE(tabs->isTabVisible(7));
    EXPECT_FALSE(h.view.findChild<QAction*>("Reset1")->isVisible());
    EXPECT_EQ(h.view.windowTitle(), " ver. 4.00");
}

TEST(View, OldestBuildShowsItsOwnPages)
{
    ViewHarness h(kVariant105);
    auto* tabs = h.view.findChild<QTabWidget*>("tab_control");
    // The oldest build has eleven pages and a single status-bar label; its placeholder page is
    // present but disabled.
    ASSERT_EQ(tabs->count(), 11);
    EXPECT_TRUE(tabs->isTabVisible(9)); // Help shown
    EXPECT_FALSE(tabs->isTabEnabled(8)); // OBDII placeholder
    EXPECT_EQ(h.view.statusBar()->findChildren<QLabel*>().size(), 1);
}

TEST(View, ToggleSwitchReadsItsStateToAssistiveTechnology)
{
    ViewHarness h(kVariant400);
    auto* sw = h.view.findChild<QWidget*>("Polacz_switch");
    ASSERT_TRUE(sw);
    auto* i = QAccessible::queryAccessibleInterface(sw);
    ASSERT_TRUE(i);
    EXPECT_FALSE(i->state().checked);
    EXPECT_EQ(i->text(QAccessible::Value), "Rozłączony");
    // The change is made on the form's control and reaches the widget only through sync; the same
    // accessible interface then reports the new state and value.
    h.w().Polacz_switch.on = true;
    h.w().Polacz_switch.textOn = "COM3 - ON";
    h.view.sync();
    EXPECT_TRUE(i->state().checked);
    EXPECT_EQ(i->text(QAccessible::Value), "COM3 - ON");
}

TEST(View, KeyboardOpensTheMenuAndTheLinks)
{
    ViewHarness h(kVariant400);
    h.view.show();
    QApplication::setActiveWindow(&h.view);
    // F10 makes the file menu the menu bar's active action; its menu is closed afterwards so it
    // does not stay open.
    QTest::keyClick(&h.view, Qt::Key_F10);
    auto* file = h.view.findChild<QAction*>("Pliki1");
    EXPECT_EQ(h.view.menuBar()->activeAction(), file);
    if (auto* m = file->menu())
        m->close();

    auto* link = h.view.findChild<QWidget*>("Label45");
    ASSERT_TRUE(link);
    // The link must accept focus from Tab; Return on it hands text 143 to the shell once.
    EXPECT_EQ(link->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QTest::keyClick(link, Qt::Key_Return);
    ASSERT_EQ(h.fake.shell.opened.size(), 1u);
    EXPECT_EQ(h.fake.shell.opened[0], h.core().text(143));
}

TEST(View, ExitMenuClosesTheWindowStoringSettings)
{
    ViewHarness h(kVariant400);
    h.view.show();
    // The store is emptied first, so the language found afterwards can only have been written by
    // the close.
    h.fake.store.values.clear();
    h.view.findChild<QAction*>("Exit1")->trigger();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(h.view.isVisible());
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "PolskiPL");
}

} // namespace
} // namespace qiro::test

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication exists, so the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(qiro);
    QApplication app(argc, argv);
    // Instrument accessibility is installed before any test creates a window.
    qiro::installInstrumentAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
