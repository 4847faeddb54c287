#include "platform/qt_text.h"
#include <QSettings>

#include <utility>
#include <vector>

#include "platform/qt_platform.h"

namespace qiro {
namespace {

std::unique_ptr<QSettings> open()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>("HKEY_LOCAL_MACHINE", QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "QIRO",
                                       "QIRO");
#endif
}

QString keyPath(std::string_view key, std::string_view name)
{
    QString k = qs(key);
    k.replace('\\', '/');
    return k + '/' + qs(name);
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

std::optional<std::string> QtSettingsStore::write(std::string_view key, std::string_view name,
                                                  std::string_view value)
{
    return write(std::vector<Value>{{key, name, std::string(value)}});
}

std::optional<std::string> QtSettingsStore::write(const std::vector<Value>& values)
{
    if (values.empty())
        return std::nullopt;
    const std::string first(values.front().name);
    auto s = open();
    // The file is rewritten and flushed to the disk only for a value it lacks:
    // the program stores the same language at every start and the same port
    // settings at every disconnect.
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
        return "Failed to set data for '" + first + "': " + s->fileName().toStdString() +
               " is read-only";
    for (const auto& [path, value] : changed)
        s->setValue(path, value);
    s->sync();
    if (s->status() != QSettings::NoError)
        return "Failed to set data for '" + first + "' in " + s->fileName().toStdString();
    return std::nullopt;
}

} // namespace qiro
