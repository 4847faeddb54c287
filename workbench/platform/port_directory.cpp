/*
 * Maps COMn names to serial devices and lists the COM ports present. Windows names are used as
 * they are. Elsewhere a COMn is either a link "comn" in a ports folder beside the QIRO INI
 * settings file, or the device /dev/ttyS(n-1). QtPortDirectory can start the listing on a thread
 * with listAhead, and the next presentPorts takes that result.
 */
#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/qt_platform.h"

namespace qiro {

QString portFolder()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "QIRO", "QIRO");
    return QFileInfo(s.fileName()).absolutePath() + "/ports";
}

QString portDevice(const QString& comName)
{
#ifdef Q_OS_WIN
    return comName;
#else
    static const QRegularExpression re("^COM([0-9]+)$");
    auto m = re.match(comName);
    if (!m.hasMatch())
        return comName;
    int n = m.captured(1).toInt();
    QFileInfo link(portFolder() + "/com" + QString::number(n));
    // A link whose target exists takes precedence. Otherwise numbering shifts by one, e.g. COM3
    // maps to /dev/ttyS2.
    if (link.isSymLink() && QFileInfo::exists(link.symLinkTarget()))
        return link.symLinkTarget();
    return "/dev/ttyS" + QString::number(n - 1);
#endif
}

namespace {

std::optional<std::vector<std::string>> listPorts()
{
    std::vector<std::string> out;
#ifdef Q_OS_WIN
    for (const auto& info : QSerialPortInfo::availablePorts())
        out.push_back(info.portName().toStdString());
#else
    static const QRegularExpression linkRe("^com([0-9]+)$");
    static const QRegularExpression ttyRe("^ttyS([0-9]+)$");
    QDir dir(portFolder());
    for (const auto& fi : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        auto m = linkRe.match(fi.fileName());
        if (m.hasMatch() && fi.isSymLink() && QFileInfo::exists(fi.symLinkTarget()))
            out.push_back("COM" + m.captured(1).toStdString());
    }
    for (const auto& info : QSerialPortInfo::availablePorts()) {
        auto m = ttyRe.match(info.portName());
        if (!m.hasMatch())
            continue;
        // ttySn becomes COM(n+1), e.g. ttyS0 gives COM1. It is skipped when a link already
        // supplied that name, since the links are listed first.
        std::string name = "COM" + std::to_string(m.captured(1).toInt() + 1);
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    }
#endif
    return out;
}

} // namespace

QtPortDirectory::~QtPortDirectory() = default; // waits for a listing still running

void QtPortDirectory::listAhead()
{
    // While a listing is pending, a second call starts nothing.
    if (!ahead_.valid())
        ahead_ = std::async(std::launch::async, listPorts);
}

std::optional<std::vector<std::string>> QtPortDirectory::presentPorts()
{
    // get() waits if need be and leaves the future invalid, so the following call lists afresh.
    if (ahead_.valid())
        return ahead_.get();
    return listPorts();
}

} // namespace qiro
