#include <QMessageBox>

#include "platform/qt_platform.h"

namespace qiro {
namespace {
QString qs(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }
} // namespace

void QtDialogs::message(std::string_view text)
{
    QMessageBox::information(parent_, QStringLiteral("QIRO"), qs(text));
}

void QtDialogs::error(std::string_view text)
{
    QMessageBox::critical(parent_, QStringLiteral("QIRO"), qs(text));
}

bool QtDialogs::question(std::string_view text)
{
    return QMessageBox::question(parent_, QStringLiteral("QIRO"), qs(text),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

} // namespace qiro
