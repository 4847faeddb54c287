// Turning the pages of the shown window: a click on a tab runs the new page's
// show handler and the left page's hide handler once; the window coming back
// from the taskbar, or the view following the state, runs none.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "codec/live_frame.h"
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
    explicit ShownView(const Bytes &block = settingsBlock(5, 9, 11),
                       const Variant &variant = kVariant400)
        : CommandRig(variant), view(*q) {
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
    // The next poll answered with the frame, and the view brought up to date.
    void answerPoll(const Bytes &frame) {
        for (int i = 0; i < 20 && lastFrame().at(1) != 0x55; ++i)
            tick();
        ASSERT_EQ(lastFrame().at(1), 0x55);
        fake.port.deliver(scrambled(frame));
        tick();
        view.syncChanged();
        QApplication::processEvents();
    }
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

// The gas caption stands over the gas bars: the oldest build, which has none,
// shows only the petrol caption over its bars, however often the view follows
// the live frames.
TEST(PageView, TheGasCaptionStandsOnlyOverGasBars) {
    struct Case {
        const Variant *variant;
        Bytes block;
        TabSheet Window::*page;
        bool gasShown;
    };
    for (const Case &c : {Case{&kVariant105, settingsBlock(3, 7, 7), &Window::TabSheet8, false},
                          Case{&kVariant301, settingsBlock(5, 9, 11), &Window::TabSheet8, true},
                          Case{&kVariant400, settingsBlock(5, 9, 11), &Window::TabSheet1, true}}) {
        SCOPED_TRACE(c.variant->program);
        ShownView v(c.block, *c.variant);
        v.clickTab(v.w().*c.page);
        Bytes frame = liveFrame();
        frame[live::kPetrolTime1 + 1] = 0x10; // cylinder 1's petrol time, high byte
        frame[live::kGasTime + 1] = 0x10;
        v.answerPoll(frame);
        v.answerPoll(frame);
        auto *petrol = v.view.findChild<QWidget *>(QStringLiteral("Label3"));
        auto *gas = v.view.findChild<QWidget *>(QStringLiteral("Label4"));
        ASSERT_TRUE(petrol && gas);
        EXPECT_TRUE(petrol->isVisible());
        EXPECT_EQ(gas->isVisible(), c.gasShown);
        // Shown, it stands in the caption row beside the petrol caption.
        if (gas->isVisible()) {
            EXPECT_EQ(gas->parentWidget(), petrol->parentWidget());
            EXPECT_NEAR(gas->geometry().center().y(), petrol->geometry().center().y(), 2);
            EXPECT_GT(gas->x(), petrol->geometry().right());
        }
    }
}

} // namespace
} // namespace qiro::test
