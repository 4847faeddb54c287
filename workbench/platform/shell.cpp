/*
 * Thin Qt wrappers that answer the workbench's questions about opening targets, screen size and
 * number format, each falling back to a fixed value when Qt's answer does not fit.
 */
#include "platform/qt_text.h"
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QUrl>

#include "platform/qt_platform.h"

namespace qiro {

void QtShell::open(std::string_view target)
{
    QDesktopServices::openUrl(
        QUrl::fromUserInput(qs(target)));
}

int QtScreen::width()
{
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

char QtLocale::decimalSeparator() const
{
    auto c = QLocale().decimalPoint();
    return c.size() == 1 && c[0].unicode() < 0x80 ? char(c[0].unicode()) : '.';
}

char QtLocale::thousandSeparator() const
{
    auto c = QLocale().groupSeparator();
    // A group separator that is not one ASCII character, such as the no-break space U+00A0,
    // becomes a plain space.
    return c.size() == 1 && c[0].unicode() < 0x80 ? char(c[0].unicode()) : ' ';
}

} // namespace qiro
