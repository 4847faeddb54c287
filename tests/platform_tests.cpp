// The settings store and the port directory on the real platform.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/qt_platform.h"

namespace qiro::test {
namespace {

class PlatformDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QString ini() const { return dir.path() + "/QIRO/QIRO.ini"; }
    QTemporaryDir dir;
};

TEST_F(PlatformDir, StoreKeepsValuesUnderTheirKeys)
{
    QtSettingsStore store;
    EXPECT_EQ(store.read("Software\\QIRO\\Lang", "CurLang"), std::nullopt);
    EXPECT_EQ(store.write("Software\\QIRO\\Lang", "CurLang", "Ceski"), std::nullopt);
    EXPECT_EQ(store.write("Software\\QIRO\\ComPort1", "Port", "COM3"), std::nullopt);
    QtSettingsStore again;
    EXPECT_EQ(again.read("Software\\QIRO\\Lang", "CurLang"), "Ceski");
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "Port"), "COM3");
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "Parity"), std::nullopt);

    // Several values under two keys in one write.
    EXPECT_EQ(store.write({{"Software\\QIRO\\ComPort1", "Parity", "prNone"},
                           {"Software\\QIRO\\Lang", "CurLang", "Greek"}}),
              std::nullopt);
    QtSettingsStore third;
    EXPECT_EQ(third.read("Software\\QIRO\\ComPort1", "Parity"), "prNone");
    EXPECT_EQ(third.read("Software\\QIRO\\Lang", "CurLang"), "Greek");
    EXPECT_EQ(third.read("Software\\QIRO\\ComPort1", "Port"), "COM3");
}

// Values the file holds already leave it untouched: no rewrite, no flush to the
// disk. A line added by hand shows whether it was written again.
TEST_F(PlatformDir, StoreRewritesTheFileOnlyForAChangedValue)
{
    QtSettingsStore store;
    ASSERT_EQ(store.write({{"Software\\QIRO\\Lang", "CurLang", "Greek"},
                           {"Software\\QIRO\\ComPort1", "Port", "COM3"},
                           {"Software\\QIRO\\ComPort1", "Parity", ""}}),
              std::nullopt);
    const auto text = [&] {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("; kept by hand\n");
    }
    const QByteArray marked = text();

    EXPECT_EQ(store.write("Software\\QIRO\\Lang", "CurLang", "Greek"), std::nullopt);
    EXPECT_EQ(store.write({{"Software\\QIRO\\ComPort1", "Port", "COM3"},
                           {"Software\\QIRO\\ComPort1", "Parity", ""}}),
              std::nullopt);
    EXPECT_EQ(text(), marked) << "unchanged values rewrote the file";

    // One new value among held ones: the file is written, every value kept.
    EXPECT_EQ(store.write({{"Software\\QIRO\\ComPort1", "Port", "COM3"},
                           {"Software\\QIRO\\ComPort1", "StopBits", "sbOneStopBit"}}),
              std::nullopt);
    EXPECT_NE(text(), marked);
    EXPECT_TRUE(text().contains("kept by hand")) << "a line not set is written back as it was";
    QtSettingsStore again;
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "StopBits"), "sbOneStopBit");
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "Port"), "COM3");
    EXPECT_EQ(again.read("Software\\QIRO\\Lang", "CurLang"), "Greek");

    // A changed value is written too.
    EXPECT_EQ(store.write("Software\\QIRO\\Lang", "CurLang", "Thai"), std::nullopt);
    EXPECT_EQ(again.read("Software\\QIRO\\Lang", "CurLang"), "Thai");
}

// The file as QSettings writes and reads it: values the store sets read back
// through QSettings, and every other value stays as QSettings wrote it.
TEST_F(PlatformDir, StoreKeepsTheFileReadableByQSettings)
{
    const std::vector<std::pair<QString, QString>> others = {
        {"top", " lead"},
        {"General/x", "g"},
        {"Sec%/y", "y"},
        {"Software/QIRO/a b", QString("@at\x01") + "1"},
        {"Software/QIRO/Lang/Note", "Ελλη, x=\"q\\;"},
    };
    {
        QSettings s(ini(), QSettings::IniFormat);
        for (const auto& [k, v] : others)
            s.setValue(k, v);
        s.setValue("Software/QIRO/ComPort1/Port", "COM1");
        s.setValue("Software/QIRO/Lang/CurLang", "PolskiPL");
    }
    QtSettingsStore store;
    EXPECT_EQ(store.read("Software\\QIRO\\Lang", "Note"), "Ελλη, x=\"q\\;");
    EXPECT_EQ(store.read("Software\\QIRO", "a b"), "@at\x01" "1");
    EXPECT_EQ(store.read("Software\\QIRO\\ComPort1", "Port"), "COM1");

    const std::vector<std::pair<std::string, std::string>> set = {
        {"Port", "COM3"},              // held, changed
        {"Parity", "prNone"},          // new in its section
        {"Name", " two, words = \"ok\""}, // one that needs quoting and escapes
        {"Folder", "C:\\QIRO\\\x7f" "7 Ελλάδα"},
    };
    std::vector<SettingsStore::Value> values;
    for (const auto& [name, value] : set)
        values.push_back({"Software\\QIRO\\ComPort1", name, value});
    values.push_back({"Tools", "Last", "@x"}); // a section of its own
    ASSERT_EQ(store.write(values), std::nullopt);

    // A copy under a name QSettings has not read yet: it reads the file afresh.
    const QString copy = dir.path() + "/copy.ini";
    ASSERT_TRUE(QFile::copy(ini(), copy));
    QSettings back(copy, QSettings::IniFormat);
    for (const auto& [name, value] : set)
        EXPECT_EQ(back.value("Software/QIRO/ComPort1/" + QString::fromStdString(name)).toString(),
                  QString::fromStdString(value))
            << name;
    EXPECT_EQ(back.value("Tools/Last").toString(), "@x");
    for (const auto& [k, v] : others)
        EXPECT_EQ(back.value(k).toString(), v) << k.toStdString();
    EXPECT_EQ(back.value("Software/QIRO/Lang/CurLang").toString(), "PolskiPL");
    EXPECT_EQ(back.allKeys().size(), qsizetype(others.size() + set.size() + 2));
    for (const auto& [name, value] : set)
        EXPECT_EQ(store.read("Software\\QIRO\\ComPort1", name), value) << name;
}

TEST_F(PlatformDir, UnwritableStoreReportsTheFailure)
{
    // A folder where the settings file belongs: no one can write it, root included.
    ASSERT_TRUE(QDir().mkpath(ini()));
    QtSettingsStore store;
    auto err = store.write("Software\\QIRO\\Lang", "CurLang", "Greek");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("CurLang"), std::string::npos);
    EXPECT_EQ(store.read("Software\\QIRO\\Lang", "CurLang"), std::nullopt);
}

TEST_F(PlatformDir, PortLinksNameTheirComPorts)
{
    QDir().mkpath(portFolder());
    QTemporaryDir devices;
    const QString device = devices.path() + "/ttyUSB0";
    QFile(device).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(device, portFolder() + "/com7"));
    ASSERT_TRUE(QFile::link(devices.path() + "/gone", portFolder() + "/com8"));
    QFile(portFolder() + "/com9x").open(QIODevice::WriteOnly);

    QtPortDirectory ports;
    auto present = ports.presentPorts();
    ASSERT_TRUE(present.has_value());
    EXPECT_NE(std::find(present->begin(), present->end(), "COM7"), present->end());
    EXPECT_EQ(std::find(present->begin(), present->end(), "COM8"), present->end())
        << "a link to nothing is no port";
    EXPECT_EQ(portDevice("COM7"), device);
    EXPECT_EQ(portDevice("COM2"), "/dev/ttyS1");
}

// The window's creation takes the list made ahead, on a thread of its own while
// the window was built; later lists are made afresh.
TEST_F(PlatformDir, PortsListedAheadAreThePresentOnesAndLaterListsAreFresh)
{
    QDir().mkpath(portFolder());
    QTemporaryDir devices;
    const QString device = devices.path() + "/ttyUSB0";
    QFile(device).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(device, portFolder() + "/com7"));

    QtPortDirectory ports;
    ports.listAhead();
    auto ahead = ports.presentPorts();
    ASSERT_TRUE(ahead.has_value());
    EXPECT_EQ(ahead, QtPortDirectory().presentPorts());
    EXPECT_NE(std::find(ahead->begin(), ahead->end(), "COM7"), ahead->end());

    ASSERT_TRUE(QFile::link(device, portFolder() + "/com6"));
    auto later = ports.presentPorts();
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(std::find(later->begin(), later->end(), "COM6"), later->end());
}

} // namespace
} // namespace qiro::test
