// The decoders end to end: a connect over the real port shows the simulator's
// settings block in every settings control, and the instruments follow the
// live frames the controller sends.

#include <gtest/gtest.h>

#include "support/pty_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

class ViewOnPty : public PtyRig {
protected:
    ViewOnPty() : PtyRig(6) {}
};

// Settings controls as a comparable text, one line each.
std::vector<std::string> settingsState(Window& w)
{
    std::vector<std::string> out;
    for (Control* c : w.presentControls()) {
        std::string v;
        if (c == &w.szybkosc)
            continue; // the connect's own rate box
        switch (c->kind()) {
        case Control::Kind::ComboBox:
            v = std::to_string(static_cast<ComboBox*>(c)->itemIndex);
            break;
        case Control::Kind::SpinEdit:
            v = std::to_string(static_cast<SpinEdit*>(c)->value);
            break;
        case Control::Kind::CheckBox:
            v = static_cast<CheckBox*>(c)->checked ? "on" : "off";
            break;
        default:
            continue;
        }
        out.push_back(c->name() + " = " + v);
    }
    out.push_back("Register_errors_memo = " + w.Register_errors_memo.text());
    return out;
}

TEST_F(ViewOnPty, SettingsControlsShowTheControllersBlock)
{
    sim.setFirmware({5, 9, 11});
    sim.setSettingsByte(22, 5); // 8 cylinders
    sim.setSettingsByte(43, 0x78);
    startConnect();
    ASSERT_TRUE(waitFor([&] { return connected() && w().form.enabled; }));
    ASSERT_TRUE(polls(1));

    // The same block decoded straight into a window of its own.
    WindowHarness direct;
    direct.core().Controller_generation = Generation::ver_2;
    concerns(direct.q).settingsView.Pokaz_ustawienia(sim.settings());
    concerns(direct.q).settingsView.Ustaw_wersja(Generation::ver_2);
    const auto expected = settingsState(direct.w());
    EXPECT_EQ(settingsState(w()), expected);
    EXPECT_EQ(w().Sel_cyl.text(), "8 cyl.");
    EXPECT_FALSE(w().Register_errors_memo.lines.empty());
    EXPECT_TRUE(w().TabSheet10.tabVisible) << "service page of a second-generation controller";
}

TEST_F(ViewOnPty, InstrumentsFollowTheLiveFrames)
{
    startConnect();
    ASSERT_TRUE(waitFor([&] { return connected() && w().form.enabled; }));
    for (std::uint8_t hundreds : {8, 42, 0}) {
        sim.setLiveByte(21, hundreds);
        EXPECT_TRUE(waitFor([&] { return w().RPM_Edit.value == hundreds * 100; }))
            << int(hundreds) << " gave " << w().RPM_Edit.value;
    }
    // A disconnect brings the gauges to rest.
    sim.setLiveByte(21, 30);
    ASSERT_TRUE(waitFor([&] { return w().RPM_Edit.value == 3000; }));
    concerns(q).link.rozlacz1Click();
    EXPECT_EQ(w().RPM_Edit.value, 0);
    EXPECT_FALSE(w().Error_Led.visible);
}

} // namespace
} // namespace qiro::test
