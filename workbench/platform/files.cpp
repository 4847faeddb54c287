#include "platform/qt_text.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include "platform/qt_platform.h"

namespace qiro {
namespace {

std::string failure(const QFileDevice &f, const QString &path) {
    return QStringLiteral("%1: %2")
        .arg(QDir::toNativeSeparators(path), f.errorString())
        .toStdString();
}

} // namespace

bool QtFiles::isSpecialFile(std::string_view path) {
    const QFileInfo info(qs(path)); // a link counts as what it points to
    return info.exists() && !info.isFile();
}

std::optional<std::string> QtFiles::read(std::string_view path, std::size_t limit,
                                         std::vector<std::uint8_t> &out) {
    const QString name = qs(path);
    const QFileInfo info(name);
    if (info.isDir())
        return QStringLiteral("%1: Is a directory")
            .arg(QDir::toNativeSeparators(name))
            .toStdString();
    // A pipe or a device would hold the open until someone writes to it.
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1: Not a regular file")
            .arg(QDir::toNativeSeparators(name))
            .toStdString();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return failure(f, name);
    const QByteArray bytes = f.read(qint64(limit) + 1);
    if (f.error() != QFileDevice::NoError)
        return failure(f, name);
    out.assign(bytes.begin(), bytes.end());
    return std::nullopt;
}

std::optional<std::string> QtFiles::write(std::string_view path,
                                          const std::vector<std::uint8_t> &bytes) {
    const QString name = qs(path);
    QSaveFile f(name);
    // Unbuffered, so that a write that falls short (a full disk) shows here: a
    // buffered rest is written by commit(), which renames even when that fails.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(f, name);
    const char *at = reinterpret_cast<const char *>(bytes.data());
    for (qint64 left = qint64(bytes.size()); left > 0;) {
        // A short write is followed by one that fails with the system's reason.
        const qint64 n = f.write(at, left);
        if (n <= 0) {
            const auto err = failure(f, name);
            f.cancelWriting();
            return err;
        }
        at += n;
        left -= n;
    }
    if (!f.commit())
        return failure(f, name);
    return std::nullopt;
}

CivilDateTime QtLocale::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime h = t.time();
    return {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec()};
}

std::string QtLocale::shortDate(const CivilDateTime &t) const {
    return QLocale().toString(QDate(t.year, t.month, t.day), QLocale::ShortFormat).toStdString();
}

// The system's long time format (with seconds) without its time-zone part.
std::string QtLocale::longTime(const CivilDateTime &t) const {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept += c;
    }
    return QLocale().toString(QTime(t.hour, t.minute, t.second), kept.trimmed()).toStdString();
}

} // namespace qiro
