#include "platform/qt_text.h"
#include <QSettings>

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
    if (!s->isWritable())
        return "Failed to set data for '" + first + "': " + s->fileName().toStdString() +
               " is read-only";
    for (const auto& v : values)
        s->setValue(keyPath(v.key, v.name), QString::fromStdString(v.value));
    s->sync();
    if (s->status() != QSettings::NoError)
        return "Failed to set data for '" + first + "' in " + s->fileName().toStdString();
    return std::nullopt;
}

} // namespace qiro
