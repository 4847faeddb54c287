/*
 * A double spin box that keeps values at six decimals but shows only as many as setShownDecimals
 * asks for. textFromValue formats at the shown count. valueFromText hands back the stored value
 * while the text is unchanged, so rounding for display never overwrites the kept digits.
 */
#include "ui/setting_spin.h"

namespace qiro {

namespace {
constexpr int kKeptDecimals = 6;
}

SettingSpin::SettingSpin(QWidget *parent) : QDoubleSpinBox(parent) {
    setDecimals(kKeptDecimals);
}

void SettingSpin::setShownDecimals(int decimals) {
    if (decimals == shown_)
        return;
    shown_ = decimals;
    setSuffix(suffix()); // redraws the text
}

QString SettingSpin::textFromValue(double value) const {
    QString t = locale().toString(value, 'f', shown_);
    if (!isGroupSeparatorShown())
        t.remove(locale().groupSeparator());
    return t;
}

double SettingSpin::valueFromText(const QString &text) const {
    QString t = text;
    if (t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (t.endsWith(suffix()))
        t.chop(suffix().size());
    // Text unchanged from the display gives back the stored value: 1.234567 shown with two
    // decimals as "1.23" stays 1.234567 instead of becoming 1.23.
    if (t.trimmed() == textFromValue(value()).trimmed())
        return value();
    return QDoubleSpinBox::valueFromText(text);
}

} // namespace qiro
