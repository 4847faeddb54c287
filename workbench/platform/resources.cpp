/*
 * Reads a whole file or Qt resource into a string; returns empty when it cannot be opened.
 */
#include <QFile>

#include "platform/qt_platform.h"

namespace qiro {

std::string loadResourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    return std::string(b.constData(), std::size_t(b.size()));
}

} // namespace qiro
