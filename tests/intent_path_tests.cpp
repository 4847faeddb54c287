// The user's acts through the handler table, as the view hands them on: what
// each control takes before its handler runs, the fuel switch, the error-log
// reset without a controller, and the pages' show and hide handlers.

#include <gtest/gtest.h>

#include "codec/settings_block.h"
#include "support/command_rig.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;

struct Connected : CommandRig {
    explicit Connected(const Bytes& block = settingsBlock(5, 9, 11))
    {
        q->FormCreate();
        connect(block);
    }
    int page(const TabSheet& t)
    {
        const auto& pages = w().tab_control.pages;
        return int(std::find(pages.begin(), pages.end(), &t) - pages.begin());
    }
    bool turnTo(const TabSheet& t)
    {
        return act(w().tab_control, {Gesture::Pick, double(page(t))});
    }
    const TabSheet* shownPage() { return w().tab_control.pages[w().tab_control.activePage]; }
    std::vector<std::string>& asked() { return fake.dialogs.asked; }
};

// ---- the fuel switch -------------------------------------------------------------

struct FuelCase {
    const char* what;
    bool gas;          // the fuel the controller reports
    Queue onClick;     // queued by a click on the switch
    Queue onLedClick;  // then queued by a click on LED 2
};

void PrintTo(const FuelCase& c, std::ostream* os) { *os << c.what; }

class FuelSwitchClick : public ::testing::TestWithParam<FuelCase> {};

// The switch shows what the controller reports and a click does not change it:
// it asks for the other fuel, and until the next live frame an LED click goes
// with the fuel the engine still runs on.
TEST_P(FuelSwitchClick, AsksForTheOtherFuelAndKeepsShowingTheReportedOne)
{
    const auto& c = GetParam();
    Connected rig;
    rig.runEngineOn(c.gas);
    auto& w = rig.w();
    EXPECT_TRUE(rig.act(w.paliwo_Switch));
    EXPECT_EQ(rig.queued(), c.onClick);
    EXPECT_EQ(w.paliwo_Switch.on, c.gas) << "a click changes nothing the switch shows";
    rig.settle();

    EXPECT_TRUE(rig.act(w.Cyl_1_led));
    EXPECT_FALSE(w.Cyl_1_led.lit);
    EXPECT_EQ(rig.queued(), c.onLedClick);
}

INSTANTIATE_TEST_SUITE_P(
    Fuels, FuelSwitchClick,
    ::testing::Values(FuelCase{"on gas", true, {{0x03, 0x02, 0x0F}}, {{0x03, 0x03, 0x0D}}},
                      FuelCase{"on petrol", false, {{0x03, 0x03, 0x0F}}, {}}));

TEST(FuelSwitchClick, CarriesTheMaskOfEightCylinders)
{
    Connected rig;
    rig.runEngineOn(true);
    auto& w = rig.w();
    EXPECT_TRUE(rig.act(w.Sel_cyl, {Gesture::Pick, 4})); // "8 cyl."
    rig.settle();
    rig.act(w.paliwo_Switch);
    EXPECT_EQ(rig.queued(), (Queue{{0x03, 0x02, 0x3F}}));
}

// Of the two switches only the connect switch takes the user's toggle itself;
// a check box takes the mark the user gave it, a radio its group's choice.
TEST(IntentPath, ControlsTakeTheUsersChangeBeforeTheirHandler)
{
    Connected rig;
    auto& w = rig.w();
    EXPECT_TRUE(rig.act(w.Check_by_first, {Gesture::Click, 1}));
    EXPECT_TRUE(w.Check_by_first.checked);
    EXPECT_EQ(rig.queued(), (Queue{{0x2E, 0x01}}));
    rig.settle();

    EXPECT_TRUE(rig.act(w.CNG_RadioButton));
    EXPECT_TRUE(w.CNG_RadioButton.checked);
    EXPECT_FALSE(w.LPG_RadioButton.checked);
    EXPECT_EQ(rig.queued(), (Queue{{0x43, 0x01}}));
    rig.settle();
    EXPECT_FALSE(rig.act(w.CNG_RadioButton)) << "the checked radio clicked again";
    EXPECT_TRUE(rig.queued().empty());

    EXPECT_TRUE(rig.act(w.Polacz_switch));
    EXPECT_FALSE(w.Polacz_switch.on);
    EXPECT_EQ(concerns(rig.q).link.state(), LinkState::none) << "toggled off: disconnected";
}

// ---- the error log's reset -----------------------------------------------------------

TEST(ErrorLogReset, DoesNothingWhileNoControllerCouldBeCleared)
{
    Connected rig;
    auto& w = rig.w();
    auto lists = [&] {
        w.Actual_errors_Memo.setText("1 - Voltage error");
        w.Register_errors_memo.setText("1 - Voltage error");
    };
    lists();
    EXPECT_TRUE(rig.act(w.rozlacz1));
    ASSERT_EQ(concerns(rig.q).link.state(), LinkState::none);
    lists();
    rig.act(w.Button2);
    EXPECT_EQ(w.Actual_errors_Memo.text(), "1 - Voltage error");
    EXPECT_EQ(w.Register_errors_memo.text(), "1 - Voltage error");
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_FALSE(rig.core().Timer_Count->running()) << "nothing waits on the closed port";

    rig.connect();
    lists();
    rig.act(w.Button2);
    EXPECT_TRUE(w.Actual_errors_Memo.text().empty());
    EXPECT_TRUE(w.Register_errors_memo.text().empty());
    EXPECT_EQ(rig.queued(), (Queue{{0x10, 0x00}}));
}

// ---- pages -------------------------------------------------------------------------------

Bytes lockedMapBlock()
{
    Bytes b = settingsBlock(5, 9, 11);
    b[34] |= settings::kFlagPetrolMapLocked;
    return b;
}

TEST(PageChange, EachPagesShowRunsOncePerTurn)
{
    Connected rig(lockedMapBlock());
    auto& w = rig.w();
    // No: the lock stays, so a second run of the show handler would ask again.
    rig.fake.dialogs.answers = {false, false, false};
    EXPECT_TRUE(rig.turnTo(w.TabSheet4));
    EXPECT_EQ(rig.asked(), std::vector<std::string>{rig.core().text(21)});
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_FALSE(rig.turnTo(w.TabSheet4)) << "the page already shown";
    EXPECT_EQ(rig.asked().size(), 1u);

    // No petrol curve: leaving asks nothing; the adaptation page reads the service block.
    w.Adaptacja_info.caption = "x";
    EXPECT_TRUE(rig.turnTo(w.TabSheet3));
    EXPECT_EQ(rig.asked().size(), 1u);
    EXPECT_EQ(w.Adaptacja_info.caption, " ");
    EXPECT_EQ(rig.queued(), (Queue{{'N', 0x00}}));
    rig.settle();

    EXPECT_TRUE(rig.turnTo(w.TabSheet10));
    EXPECT_EQ(rig.queued(), (Queue{{'N', 0x00}}));
    rig.settle();
    EXPECT_TRUE(rig.turnTo(w.TabSheet5));
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_EQ(rig.asked().size(), 1u);
}

TEST(PageChange, LeavingTheMapWithAPetrolCurveAsksOnceAndEnteringNever)
{
    Connected rig;
    auto& w = rig.w();
    for (const Bytes& f : curveFrames(3))
        concerns(rig.q).liveView.Pokaz_parametry(f);
    ASSERT_EQ(concerns(rig.q).curves.Curve_ready(), "gotowy");
    rig.fake.dialogs.answers = {false};
    rig.turnTo(w.TabSheet4);
    EXPECT_TRUE(rig.asked().empty()) << "entering asks no leaving question";

    // The error banner shows the Error page: the map page is left.
    w.Error_Led.visible = true;
    EXPECT_TRUE(rig.act(w.Error_Led));
    EXPECT_EQ(rig.shownPage(), &w.TabSheet5);
    EXPECT_EQ(rig.asked(), std::vector<std::string>{rig.core().text(22)});
    EXPECT_FALSE(w.wykres_CheckBox.checked);
    EXPECT_TRUE(rig.queued().empty());
}

TEST(PageChange, APageWhoseTabGoesAwayGivesWayToTheNextShownOne)
{
    Connected rig;
    auto& w = rig.w();
    rig.turnTo(w.TabSheet10);
    rig.settle();
    rig.act(w.rozlacz1);
    EXPECT_FALSE(w.TabSheet10.tabVisible);
    EXPECT_EQ(rig.shownPage(), &w.TabSheet12) << "Help stays hidden: Info";
    EXPECT_TRUE(rig.queued().empty());

    // A first-generation controller's settings show Panel Petrol; leaving the
    // map page then asks, as any leaving does.
    Connected first(settingsBlock(3, 7, 7));
    for (const Bytes& f : curveFrames(3))
        concerns(first.q).liveView.Pokaz_parametry(f);
    first.fake.dialogs.answers = {false};
    first.turnTo(first.w().TabSheet4);
    first.act(first.w().rozlacz1);
    first.connect(settingsBlock(3, 7, 7));
    EXPECT_EQ(first.shownPage(), &first.w().TabSheet1);
    EXPECT_EQ(first.asked(), std::vector<std::string>{first.core().text(22)});
}

} // namespace
} // namespace qiro::test
