// Turning the pages of the shown window: a click on a tab runs the new page's
// show handler and the left page's hide handler once; the window coming back
// from the taskbar, or the view following the state, runs none.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "codec/settings_block.h"
#include "support/command_rig.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;

Bytes lockedMapBlock()
{
    Bytes b = settingsBlock(5, 9, 11);
    b[34] |= settings::kFlagPetrolMapLocked;
    return b;
}

struct ShownView : CommandRig {
    explicit ShownView(const Bytes& block = settingsBlock(5, 9, 11)) : view(*q)
    {
        q->FormCreate();
        connect(block);
        view.show();
        view.sync();
        QApplication::processEvents();
    }
    QTabWidget* tabs() { return view.findChild<QTabWidget*>(QStringLiteral("tab_control")); }
    // A left click on a page's tab, as the user turns pages.
    void clickTab(const TabSheet& t)
    {
        auto* bar = tabs()->tabBar();
        const int i = tabs()->indexOf(view.findChild<QWidget*>(QString::fromStdString(t.name())));
        ASSERT_GE(i, 0) << t.name();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
    }
    QWidget* shownPage() { return tabs()->currentWidget(); }
    // Minimised and restored, hidden and shown again, and brought up to date.
    void restore()
    {
        view.showMinimized();
        QApplication::processEvents();
        view.showNormal();
        QApplication::processEvents();
        view.hide();
        view.show();
        QApplication::processEvents();
        view.sync();
    }
    std::vector<std::string>& asked() { return fake.dialogs.asked; }
    QiroWindow view;
};

TEST(PageView, OneTabClickRunsThePagesShowHandlerOnce)
{
    ShownView v(lockedMapBlock());
    auto& w = v.w();
    // No keeps the lock, so every further run of the show handler would ask again.
    v.fake.dialogs.answers = {false, false, false, false};
    v.clickTab(w.TabSheet4);
    EXPECT_EQ(v.asked(), std::vector<std::string>{v.core().text(21)});
    EXPECT_EQ(v.shownPage()->objectName(), "TabSheet4");
    EXPECT_TRUE(v.queued().empty());
    v.restore();
    EXPECT_EQ(v.asked().size(), 1u) << "the window restored asks nothing";

    // The adaptation page of a second-generation controller reads the service block.
    v.clickTab(w.TabSheet3);
    EXPECT_EQ(v.asked().size(), 1u);
    EXPECT_EQ(v.queued(), (Queue{{'N', 0x00}}));
    v.settle();
    w.Adaptacja_info.caption = "x";
    v.restore();
    EXPECT_TRUE(v.queued().empty()) << "the window restored reads nothing";
    EXPECT_EQ(w.Adaptacja_info.caption, "x");

    v.clickTab(w.TabSheet10);
    EXPECT_EQ(v.queued(), (Queue{{'N', 0x00}}));
    v.settle();
    v.restore();
    EXPECT_TRUE(v.queued().empty());
    EXPECT_EQ(v.shownPage()->objectName(), "TabSheet10");
}

TEST(PageView, EnteringTheMapWithAPetrolCurveAsksNothingAndLeavingAsksOnce)
{
    ShownView v;
    auto& w = v.w();
    for (const Bytes& f : curveFrames(3))
        concerns(v.q).liveView.Pokaz_parametry(f);
    v.view.sync();
    v.fake.dialogs.answers = {false, false};
    v.clickTab(w.TabSheet4);
    EXPECT_TRUE(v.asked().empty()) << "no leaving question on the way in";
    EXPECT_EQ(v.shownPage()->objectName(), "TabSheet4");
    v.restore();
    EXPECT_TRUE(v.asked().empty());

    v.clickTab(w.TabSheet5);
    EXPECT_EQ(v.asked(), std::vector<std::string>{v.core().text(22)});
    EXPECT_EQ(v.shownPage()->objectName(), "TabSheet5");
    EXPECT_TRUE(v.queued().empty());
}

// The Serwis tab hidden by a disconnect: the view shows the page the state
// moved to.
TEST(PageView, AHiddenTabsPageGivesWayToTheNextShownOne)
{
    ShownView v;
    auto& w = v.w();
    v.clickTab(w.TabSheet10);
    v.settle();
    auto* disconnect = v.view.findChild<QAction*>(QStringLiteral("rozlacz1"));
    ASSERT_TRUE(disconnect);
    disconnect->trigger();
    EXPECT_EQ(v.shownPage()->objectName(), "TabSheet12");
    EXPECT_EQ(w.tab_control.pages[w.tab_control.activePage], &w.TabSheet12);
    EXPECT_TRUE(v.asked().empty());
}

} // namespace
} // namespace qiro::test
