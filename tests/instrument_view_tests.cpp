// Instrument widgets tell assistive technology the value the decode gave them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>

#include "support/window_fixture.h"
#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

// The frame is decoded into the form, and a second sync carries the decoded values to the widgets
// before they are queried.
TEST(InstrumentView, AccessibleValueFollowsTheDecodedFrame)
{
    WindowHarness h(kVariant400);
    h.q->FormCreate();
    QiroWindow view(*h.q);
    view.sync();

    Bytes frame(56, 0);
    frame[0] = 0xAA;
    frame[2] = 56;
    frame[3] = 0x55;
    frame[4] = 0x01;
    frame[21] = 25; // 2500 rpm
    frame[34] = frame[35] = frame[48] = 0xFF;
    concerns(h.q).liveView.Pokaz_parametry(frame);
    view.sync();

    auto* dial = view.findChild<InstrumentWidget*>("RPM_zegar");
    auto* readout = view.findChild<InstrumentWidget*>("RPM_Edit");
    ASSERT_TRUE(dial && readout);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(readout);
    ASSERT_TRUE(a && a->valueInterface());
    // The readout reports the rpm itself, 2500, while the dial reports thousands: 2500 / 1000 =
    // 2.5, with x1000 in its value text.
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), 2500);
    EXPECT_TRUE(a->text(QAccessible::Value).startsWith("2500")) << a->text(QAccessible::Value).toStdString();
    QAccessibleInterface* d = QAccessible::queryAccessibleInterface(dial);
    ASSERT_TRUE(d && d->valueInterface());
    EXPECT_DOUBLE_EQ(d->valueInterface()->currentValue().toDouble(), 2.5);
    EXPECT_TRUE(d->text(QAccessible::Value).contains("x1000"));
    EXPECT_FALSE(d->text(QAccessible::Name).isEmpty());
}

} // namespace
} // namespace qiro::test
