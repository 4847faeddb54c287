// The settings widgets reach the command handlers only for the user's changes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDial>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include "support/command_rig.h"
#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

// A CommandRig with a QiroWindow built on the rig's q, connected and synced in the constructor, so
// every test starts from widgets already written from the model and, as the tests that check it
// show, with nothing queued.
struct ConnectedView : CommandRig {
    explicit ConnectedView(const Variant& v = kVariant400) : CommandRig(v), view(*q)
    {
        // connect() comes before the first sync(). The widgets the tests look up then already
        // exist and show the model's values.
        connect();
        view.sync();
    }
    template <typename T> T* widget(const Control& c)
    {
        // The lookup is by object name, which must equal the control's name. A missing widget is a
        // non-fatal failure that returns nullptr, so tests that must stop there follow with
        // ASSERT_TRUE.
        auto* w = view.findChild<T*>(QString::fromStdString(c.name()));
        EXPECT_TRUE(w) << c.name();
        return w;
    }
    // Initialised after the CommandRig base, which is why the constructor can pass it *q.
    QiroWindow view;
};

TEST(CommandView, UserChangesQueueAndProgrammaticOnesDoNot)
{
    ConnectedView v;
    auto& w = v.w();

    // The settings decode writes the widgets through the binder: nothing queued.
    Bytes block = settingsBlock(5, 9, 11);
    // The patched bytes are what the three expectations below read back: combo index 1, 1.5 on the
    // spin box, and the group check box checked.
    block[34] = 0x0A, block[36] = 150, block[45] = 0, block[43] = 0;
    // The decode and the sync write every widget programmatically, so the queue must stay empty
    // afterwards. Each queued() call sees only the commands since the previous one, as the later
    // single-command expectations show.
    concerns(v.q).settingsView.Pokaz_ustawienia(block);
    v.view.sync();
    EXPECT_EQ(v.widget<QComboBox>(w.Sel_Typ_silnika)->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(v.widget<QDoubleSpinBox>(w.P_pracy_changer)->value(), 1.5);
    EXPECT_TRUE(v.widget<QCheckBox>(w.Full_group_CheckBox)->isChecked());
    EXPECT_TRUE(v.queued().empty());

    auto* engine = v.widget<QComboBox>(w.Sel_Typ_silnika);
    // setCurrentIndex alone is programmatic. Only the activated signal, which a user's choice
    // emits, queues the command.
    engine->setCurrentIndex(0);
    emit engine->activated(0);
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x21, 0x00}}));

    // One step of 0.01 from 1.5 gives 1.51. It is sent as the byte 151 and also written back to
    // the control's value.
    v.widget<QDoubleSpinBox>(w.P_pracy_changer)->stepUp();
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x2B, 151}}));
    EXPECT_DOUBLE_EQ(w.P_pracy_changer.value, 1.51);

    // The box is checked by the decode above, so this click unchecks it. Besides its own command,
    // it sets T_CYL_seqence to 200.
    v.widget<QCheckBox>(w.Full_group_CheckBox)->click();
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x23, 0x14}}));
    EXPECT_EQ(w.T_CYL_seqence.value, 200);

    // The memo is filled first so that the button's clearing of it can be seen.
    w.Register_errors_memo.setText("1 - Voltage error");
    v.widget<QPushButton>(w.Button2)->click();
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x10, 0x00}}));
    EXPECT_TRUE(w.Register_errors_memo.text().empty());
}

// The fuel switch shows the fuel the controller reports: a click asks for the
// other one and changes nothing shown; an LED click meanwhile goes with the
// fuel the engine still runs on.
TEST(CommandView, AFuelSwitchClickAsksForTheOtherFuel)
{
    ConnectedView v;
    auto& w = v.w();
    // With the engine running and the window shown, the switch is enabled. The test asserts this
    // before clicking.
    v.runEngineOn(true);
    v.view.show();
    v.view.sync();
    auto* fuel = v.widget<ToggleSwitchWidget>(w.paliwo_Switch);
    ASSERT_TRUE(fuel->isEnabled());
    QTest::mouseClick(fuel, Qt::LeftButton);
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x03, 0x02, 0x0F}}));
    // The switch still shows "LPG": the click only queues a request, and the shown fuel changes
    // only when the controller reports it.
    EXPECT_EQ(fuel->shownText(), "LPG");
    v.settle();

    // Sent before any new fuel is reported, so the LED's command carries the fuel the engine still
    // runs on, not the one just requested.
    QTest::mouseClick(v.widget<LedWidget>(w.Cyl_1_led), Qt::LeftButton);
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x03, 0x03, 0x0D}}));
}

TEST(CommandView, SpinEditsTakeNoTypedTextAndStepByTheirStep)
{
    ConnectedView v;
    auto* spin = v.widget<QDoubleSpinBox>(v.w().RPM_Prog_przel);
    ASSERT_TRUE(spin);
    auto* text = spin->findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    // A read-only line edit means typed text never reaches the value. The value moves only by
    // steps.
    EXPECT_TRUE(text->isReadOnly());
    // Without acceleration, a held button keeps adding the same step.
    EXPECT_FALSE(spin->isAccelerated());
    // Qt's auto-repeat style hints are in milliseconds. The RPM spin waits 500 ms and then repeats
    // every 100 ms, while kor_2 uses 700 ms for both.
    EXPECT_EQ(spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold), 500);
    EXPECT_EQ(spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate), 100);
    auto* corr = v.widget<QDoubleSpinBox>(v.w().kor_2);
    EXPECT_EQ(corr->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold), 700);
    EXPECT_EQ(corr->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate), 700);
    // 1000 rpm plus a step of 100 gives 1100, which is sent as 11.
    spin->stepUp();
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x09, 11}})) << "1000 + 100 rpm";
}

TEST(CommandView, SliderAdjustmentFromFocusToRelease)
{
    ConnectedView v;
    auto& w = v.w();
    auto* edit = v.widget<QLineEdit>(w.Ch_U_LPG_2);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    // A mouse focus-in on the edit starts the calibration, queues {0x31, 0x01} and shows the
    // slider at the edit's value.
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x31, 0x01}}));
    auto* slider = v.widget<QSlider>(w.Ch_U_LPG_changer);
    EXPECT_TRUE(slider->isVisibleTo(slider->parentWidget()));
    EXPECT_EQ(slider->value(), 149);

    // While the slider is held down, moving it only updates the edit's text: 150 shows as "1.5"
    // and nothing is queued.
    slider->setSliderDown(true);
    slider->setValue(150);
    EXPECT_EQ(w.Ch_U_LPG_2.text, "1.5");
    // Releasing the slider queues the value and then the end command {0x31, 0x00}, and hides the
    // slider again.
    slider->setSliderDown(false);
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x0D, 0x24, 0x4C, 0x70, 0x8F, 0x00}, {0x31, 0x00}}));
    EXPECT_FALSE(slider->isVisibleTo(slider->parentWidget()));
}

// The slider stands under the edit the calibration is adjusting, not under
// whichever edit looks marked.
TEST(CommandView, TheSliderStandsUnderTheEditBeingAdjusted)
{
    ConnectedView v;
    v.view.show();
    // Events are processed after show() so the widgets have real geometry before positions are
    // compared.
    QCoreApplication::processEvents();
    auto& w = v.w();
    auto* edit = v.widget<QLineEdit>(w.Ch_U_LPG_3);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    // The colours are swapped after focusing so that Ch_U_LPG_1 looks marked. The slider must
    // still follow Ch_U_LPG_3, the edit being adjusted.
    w.Ch_U_LPG_3.color = Calibration::kWindowColour;
    w.Ch_U_LPG_1.color = Calibration::kAdjustMark;
    v.view.sync();
    auto* slider = v.widget<QSlider>(w.Ch_U_LPG_changer);
    ASSERT_TRUE(slider->isVisibleTo(slider->parentWidget()));
    const QPoint under = edit->mapTo(slider->parentWidget(), QPoint(edit->width() / 2, 0));
    // The slider's horizontal centre must be within 1 px of the edit's centre, mapped into the
    // slider's parent.
    EXPECT_NEAR(slider->x() + slider->width() / 2, under.x(), 1);
}

TEST(CommandView, OnlyTheUserEntersTheCalibration)
{
    struct Case {
        Qt::FocusReason reason;
        bool begins;
    } cases[] = {{Qt::MouseFocusReason, true},       {Qt::TabFocusReason, true},
                 {Qt::BacktabFocusReason, true},     {Qt::ShortcutFocusReason, true},
                 {Qt::OtherFocusReason, false},      {Qt::ActiveWindowFocusReason, false},
                 {Qt::PopupFocusReason, false}};
    for (const auto& c : cases) {
        // A fresh view for each case keeps one reason's command out of the next case's queue.
        ConnectedView v;
        auto* type = v.widget<QComboBox>(v.w().Rodz_czuj_LPG);
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QCoreApplication::sendEvent(type, &in);
        const std::vector<Bytes> expected =
            c.begins ? std::vector<Bytes>{{0x31, 0x01}} : std::vector<Bytes>{};
        EXPECT_EQ(v.queued(), expected) << "reason " << int(c.reason);
    }
}

TEST(CommandView, AClickBesideTheSliderHandleIsSentOnRelease)
{
    ConnectedView v;
    auto& w = v.w();
    auto* edit = v.widget<QLineEdit>(w.Ch_U_LPG_2);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    auto* slider = v.widget<QSlider>(w.Ch_U_LPG_changer);
    // With a 300 px tall slider and its value at 149, the point (12, 4) lies far from the handle.
    // The press pages the value instead of grabbing the handle.
    slider->resize(24, 300);
    ASSERT_EQ(slider->value(), 149);
    // Far above the handle: one page up, no drag.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(12, 4));
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x0D, 0x24, 0x51, 0x70, 0x8F, 0x00}, {0x31, 0x00}}));
    EXPECT_FALSE(slider->isVisibleTo(slider->parentWidget()));
}

TEST(CommandView, ADialClickWithoutADragIsSentOnRelease)
{
    ConnectedView v(kVariant301);
    auto* dial = v.widget<QDial>(v.w().Temp_LPG_changer);
    ASSERT_TRUE(dial);
    // The top of the dial is the middle of 20 .. 90 degrees.
    QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(dial->width() / 2, 2));
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x0F, 55}}));
}

// The dial builds' minimum-pressure slider: 215 positions from 0.40 to 2.50 bar, so
// its byte does not always grow by one; the working pressure has 210, 0.01 bar each.
TEST(CommandView, DialBuildsPressurePositions)
{
    // Each case gives a dial position and the bytes expected from the minimum-pressure and
    // working-pressure dials. For example, positions 21 and 22 both give 61 on the minimum dial,
    // but 61 and 62 on the working dial.
    struct Case {
        int position;
        std::uint8_t minimum, working;
    } cases[] = {{1, 41, 41}, {21, 61, 61}, {22, 61, 62}, {43, 82, 83}, {210, 245, 250},
                 {215, 250, 250}};
    ConnectedView v(kVariant301);
    auto* pmin = v.widget<QDial>(v.w().P_min_changer);
    auto* pwork = v.widget<QDial>(v.w().P_pracy_changer);
    ASSERT_TRUE(pmin && pwork);
    EXPECT_EQ(pmin->maximum() - pmin->minimum(), 215);
    EXPECT_EQ(pwork->maximum() - pwork->minimum(), 210);
    for (const auto& c : cases) {
        // One press of Up onto the position, as the user moves it.
        pmin->setValue(c.position - 1);
        QTest::keyClick(pmin, Qt::Key_Up);
        EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x1E, c.minimum}})) << c.position;
        // Position 215 lies past the working dial's 210, so only the minimum dial is checked
        // there.
        if (c.position > pwork->maximum())
            continue;
        pwork->setValue(c.position - 1);
        QTest::keyClick(pwork, Qt::Key_Up);
        EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x2B, c.working}})) << c.position;
    }
}

// 2.5 s shows as whole seconds; a step goes to 3.5 s in the spin build and in
// the dial builds alike, and reading the shown text back changes nothing.
TEST(CommandView, SwitchOverDelayStepsFromItsHalfSecond)
{
    Bytes block = settingsBlock(5, 9, 11);
    // After these bytes the switch-over delay reads 2.5 s, as the spin box asserts below.
    block[561] = 0, block[42] = 5;
    {
        ConnectedView v;
        concerns(v.q).settingsView.Pokaz_ustawienia(block);
        v.view.sync();
        auto* spin = v.widget<QDoubleSpinBox>(v.w().T_przel_to_LPG);
        ASSERT_TRUE(spin);
        EXPECT_DOUBLE_EQ(spin->value(), 2.5);
        EXPECT_FALSE(spin->text().contains(QRegularExpression("[.,]"))) << spin->text().toStdString();
        // Return makes the spin box re-read its whole-second text. That must neither queue a
        // command nor round 2.5 away.
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_TRUE(v.queued().empty());
        EXPECT_DOUBLE_EQ(v.w().T_przel_to_LPG.value, 2.5);
        // One step from 2.5 gives 3.5 and queues {0x22, 0x00, 0x07}. The dial builds below must
        // give the same command from the same block.
        spin->stepUp();
        EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x22, 0x00, 0x07}}));
        EXPECT_DOUBLE_EQ(v.w().T_przel_to_LPG.value, 3.5);
    }
    for (const Variant* variant : {&kVariant301, &kVariant303}) {
        ConnectedView v(*variant);
        concerns(v.q).settingsView.Pokaz_ustawienia(block);
        v.view.sync();
        auto* dial = v.widget<QDial>(v.w().T_przel_to_LPG);
        ASSERT_TRUE(dial);
        QTest::keyClick(dial, Qt::Key_Up);
        EXPECT_EQ(v.queued(), (std::vector<Bytes>{{0x22, 0x00, 0x07}})) << variant->caption;
        EXPECT_DOUBLE_EQ(v.w().T_przel_to_LPG.value, 3.5);
    }
}

TEST(CommandView, ShowingTheWindowBeginsNoCalibration)
{
    ConnectedView v;
    v.view.show();
    // Activating the window may give a widget focus for a reason other than a user's choice. That
    // must not start the calibration: the slider stays hidden and adjusting() stays at -1.
    v.view.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.w().Ch_U_LPG_changer.visible);
    EXPECT_EQ(v.cal().adjusting(), -1);
    EXPECT_TRUE(v.queued().empty());
}

} // namespace
} // namespace qiro::test
