#include "platform/qt_text.h"
#include <QSettings>

#include <utility>
#include <vector>

#include "platform/qt_platform.h"

#ifndef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "platform/ini_text.h"
#endif

namespace qiro {
namespace {

QString keyPath(std::string_view key, std::string_view name)
{
    QString k = qs(key);
    k.replace('\\', '/');
    return k + '/' + qs(name);
}

std::string failedToSet(std::string_view name)
{
    std::string text = "Failed to set data for '";
    return text.append(name).append(1, '\'');
}

} // namespace

#ifdef Q_OS_WIN
namespace {
std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>("HKEY_LOCAL_MACHINE", QSettings::NativeFormat);
}
} // namespace

std::optional<std::string> QtSettingsStore::read(std::string_view key, std::string_view name)
{
    auto s = open();
    if (s->status() != QSettings::NoError)
        return std::nullopt;
    QVariant v = s->value(keyPath(key, name));
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString().toStdString();
}

std::optional<std::string> QtSettingsStore::write(const std::vector<Value>& values)
{
    if (values.empty())
        return std::nullopt;
    auto s = open();
    // Only values the registry lacks are written.
    std::vector<std::pair<QString, QString>> changed;
    for (const auto& v : values) {
        QString path = keyPath(v.key, v.name);
        QString value = QString::fromStdString(v.value);
        const QVariant held = s->value(path);
        if (!held.isValid() || held.toString() != value)
            changed.emplace_back(std::move(path), std::move(value));
    }
    if (changed.empty())
        return std::nullopt;
    if (!s->isWritable())
        return failedToSet(values.front().name) + ": " + s->fileName().toStdString() +
               " is read-only";
    for (const auto& [path, value] : changed)
        s->setValue(path, value);
    s->sync();
    if (s->status() != QSettings::NoError)
        return failedToSet(values.front().name) + " in " + s->fileName().toStdString();
    return std::nullopt;
}
#else
// The INI file is read and written here rather than through QSettings: after a
// short write (a full disk, a file-size limit) QSettings' QSaveFile still renames
// the cut file over the whole one and reports no error.
namespace {

constexpr std::size_t kLargestFile = 1 << 20;

// The file's text, empty where there is none yet; nullopt and `error` where it
// cannot be read whole.
std::optional<IniText> load(const QString& file, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (QFileInfo::exists(file)) {
        if (auto err = QtFiles().read(file.toStdString(), kLargestFile, bytes)) {
            error = *err;
            return std::nullopt;
        }
        if (bytes.size() > kLargestFile) {
            error = QDir::toNativeSeparators(file).toStdString() + ": File too large";
            return std::nullopt;
        }
    }
    return IniText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Sets the values the text lacks; false where it held them all.
bool update(IniText& ini, const std::vector<SettingsStore::Value>& values)
{
    bool changed = false;
    for (const auto& v : values) {
        const std::string path = keyPath(v.key, v.name).toStdString();
        if (ini.value(path) != v.value) {
            ini.set(path, v.value);
            changed = true;
        }
    }
    return changed;
}

} // namespace

const QString& QtSettingsStore::file()
{
    if (file_.isEmpty())
        file_ = QSettings(QSettings::IniFormat, QSettings::UserScope, "QIRO", "QIRO").fileName();
    return file_;
}

std::optional<std::string> QtSettingsStore::read(std::string_view key, std::string_view name)
{
    std::string error;
    const auto ini = load(file(), error);
    return ini ? ini->value(keyPath(key, name).toStdString()) : std::nullopt;
}

std::optional<std::string> QtSettingsStore::write(const std::vector<Value>& values)
{
    if (values.empty())
        return std::nullopt;
    const QString& file = this->file();
    std::string error;
    const auto failed = [&] { return failedToSet(values.front().name) + ": " + error; };
    // Only a value the file lacks rewrites it: the program stores the same
    // language at every start and the same port settings at every disconnect.
    auto ini = load(file, error);
    if (!ini)
        return failed();
    if (!update(*ini, values))
        return std::nullopt;

    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = "cannot create the folder ";
        error += QDir::toNativeSeparators(folder).toStdString();
        return failed();
    }
    // Other programs of the family share the file: read, change and write it
    // under the lock they take too. Without the lock (no room for it, say) the
    // write still goes ahead; it replaces the file whole or not at all.
    QLockFile lock(file + ".lock");
    lock.tryLock(5000);
    ini = load(file, error);
    if (!ini)
        return failed();
    update(*ini, values);
    const std::string text = ini->text();
    if (auto err = QtFiles().write(file.toStdString(), {text.begin(), text.end()})) {
        error = *err;
        return failed();
    }
    return std::nullopt;
}
#endif

std::optional<std::string> QtSettingsStore::write(std::string_view key, std::string_view name,
                                                  std::string_view value)
{
    return write(std::vector<Value>{{key, name, std::string(value)}});
}

} // namespace qiro
