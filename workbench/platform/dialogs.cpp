/*
 * Shows the message, error and yes/no boxes titled QIRO and the open and save file pickers on Qt,
 * each parented to parent_; a picker turns Qt's filter syntax from the "text|pattern" form and
 * reports a cancel as nullopt.
 */
#include "platform/qt_text.h"
#include <QFileDialog>
#include <QMessageBox>

#include "platform/qt_platform.h"

namespace qiro {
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

namespace qiro {
namespace {

// "*.qir data file|*.qir" becomes "*.qir data file (*.qir)".
QString qtFilter(std::string_view filter)
{
    const auto bar = filter.find('|');
    // Without a '|' the filter goes to Qt unchanged.
    if (bar == std::string_view::npos)
        return qs(filter);
    return qs(filter.substr(0, bar)) + " (" + qs(filter.substr(bar + 1)) + ")";
}

std::optional<std::string> chosen(const QString& name)
{
    // Qt returns an empty name when the dialog is cancelled, so that becomes nullopt.
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

} // namespace

std::optional<std::string> QtDialogs::openFile(std::string_view filter)
{
    return chosen(QFileDialog::getOpenFileName(parent_, {}, {}, qtFilter(filter)));
}

// Overwrite confirmation is turned off, so an existing file is returned without a prompt.
std::optional<std::string> QtDialogs::saveFile(std::string_view filter)
{
    // The extension is appended by the caller, only where the name has none.
    return chosen(QFileDialog::getSaveFileName(parent_, {}, {}, qtFilter(filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

} // namespace qiro
