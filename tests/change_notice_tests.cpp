// The change notice tells the view which controls changed, whether a request
// went out and whether bytes came in, so the view visits only those and knows
// whether a reply may come before it repaints.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "form/change_notice.h"
#include "form/controls.h"
#include "support/fakes.h"

namespace qiro::test {
namespace {

// Every control is built against the one registry, so reg.all() lists them all, and the order of
// that list is what the watch reports in. The grid is built against reg like the others.
struct Controls {
    ControlRegistry reg;
    QIRO_CTL(Label, label);
    QIRO_CTL(Instrument, gauge);
    QIRO_CTL(Memo, memo);
    QIRO_CTL(ComboBox, combo);
    QIRO_CTL(SpinEdit, spin);
    QIRO_CTL(StatusBar, status);
    QIRO_CTL(Led, led);
    QIRO_CTL(TabSheet, sheet);
    QIRO_CTL(DateTimePicker, date);
    QIRO_CTL(Series, series);
    QIRO_CTL(GroupBox, group);
    Grid grid{reg, "grid", 3, 3};
};

TEST(ControlWatch, TellsEachChangedControlOnceAndNothingElse) {
    Controls c;
    // Panels are sized and combo items filled before any control is added to the watch. The cases
    // that write panels[1] and items[1] then index entries that exist, and these setup writes
    // never show up as changes.
    c.status.panels.resize(2);
    c.combo.items = {"a", "b"};
    ControlWatch watch;
    for (Control *control : c.reg.all())
        watch.add(*control);
    // Turns a control into its position in reg.all(). takeChanged reports controls by this
    // position, so the expectations below are written with it.
    auto indexOf = [&](const Control &control) {
        const auto &all = c.reg.all();
        return std::size_t(std::find(all.begin(), all.end(), &control) - all.begin());
    };
    // A freshly added control is not reported, so the state at add time is the baseline each later
    // write is compared with.
    EXPECT_TRUE(watch.takeChanged().empty());

    // Each case pairs a label for failure messages with the one control it must report and the
    // write that changes it.
    struct Case {
        const char *what;
        const Control &control;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a caption", c.group, [&] { c.group.caption = "Przełącznik"; }},
        {"a hint", c.label, [&] { c.label.hint = "hint"; }},
        {"hidden", c.gauge, [&] { c.gauge.visible = false; }},
        {"disabled", c.spin, [&] { c.spin.enabled = false; }},
        {"a label's colour", c.label, [&] { c.label.fontColor = kBlue; }},
        {"a gauge's value", c.gauge, [&] { c.gauge.value = 2.5; }},
        {"a gauge's second name", c.gauge, [&] { c.gauge.name2 = "0.31"; }},
        {"a gauge's range", c.gauge, [&] { c.gauge.valueTo = 5; }},
        {"a memo line", c.memo, [&] { c.memo.setText("1 - Voltage error"); }},
        {"a combo item", c.combo, [&] { c.combo.items[1] = "B"; }},
        {"a combo pick", c.combo, [&] { c.combo.itemIndex = 1; }},
        {"a spin value", c.spin, [&] { c.spin.setValue(7); }},
        {"a status panel", c.status, [&] { c.status.panels[1].ownerDrawn = true; }},
        {"a LED", c.led, [&] { c.led.lit = true; }},
        {"a tab hidden", c.sheet, [&] { c.sheet.tabVisible = false; }},
        {"a date", c.date, [&] { c.date.value = 39630; }},
        {"a series point", c.series,
         [&] {
             c.series.points.push_back({1.0, 1.0});
         }},
        {"the grid's view", c.grid, [&] { ++c.grid.viewRevision; }},
    };
    for (const auto &k : cases) {
        k.change();
        // Exactly one index per case: a write to one control must never report a neighbour, even
        // one of the same kind.
        EXPECT_EQ(watch.takeChanged(), std::vector<std::size_t>{indexOf(k.control)}) << k.what;
        // Taking the changes clears them, so a second take right away must be empty.
        EXPECT_TRUE(watch.takeChanged().empty()) << k.what << " told twice";
    }

    // A value written again as it was is no change; two changes are told in order.
    c.gauge.value = 2.5;
    // Same text as the memo case above and, with the gauge back at 2.5, both are writes of equal
    // values.
    c.memo.setText("1 - Voltage error");
    EXPECT_TRUE(watch.takeChanged().empty());
    c.led.lit = false;
    c.label.caption = "x";
    // The LED is written before the label, yet the label comes first. The list follows
    // registration order, where the label sits ahead of the LED, not the order of the writes.
    EXPECT_EQ(watch.takeChanged(), (std::vector<std::size_t>{indexOf(c.label), indexOf(c.led)}));
}

// Expects one notice for each callback: the sending tick, the quiet tick and the arriving byte,
// each saying whether it wrote to the port and whether it received.
TEST(ChangeNotice, SaysWhetherTheCallbackSentARequestOrReceived) {
    FakeEnv fake;
    ChangeNotice notice;
    std::vector<std::pair<bool, bool>> told; // request sent, received
    notice.setListener(
        [&](ChangeNotice::Cause c) { told.emplace_back(c.requestSent, c.received); });
    // Timers and the port are taken through env.env() so their callbacks are seen by the notice,
    // while fake.clock and fake.port drive time and input underneath.
    NoticingEnv env(fake.env, notice);

    auto sending = env.env().timers.create();
    sending->setCallback([&] { ASSERT_FALSE(env.env().port.write({0xCC, 0x01})); });
    sending->setInterval(10);
    auto quiet = env.env().timers.create();
    quiet->setCallback([] {});
    quiet->setInterval(15);
    sending->start();
    quiet->start();
    // At 10 only the sending timer is due, because the quiet one first fires at 15. Stopping it
    // before the next advance leaves the tick at 15 to the quiet timer alone.
    fake.clock.advance(10); // the tick that sends
    sending->stop();
    fake.clock.advance(5); // a timer that sends nothing
    quiet->stop();
    // A receive handler is installed before the delivery, so the byte reaches a callback and
    // yields the third notice {false, true}.
    env.env().port.setReceiveHandler([](int) {});
    fake.port.deliver({0xAA});
    EXPECT_EQ(told,
              (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {false, true}}));
}

} // namespace
} // namespace qiro::test
