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
    EXPECT_FALSE(text().contains("kept by hand"));
    QtSettingsStore again;
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "StopBits"), "sbOneStopBit");
    EXPECT_EQ(again.read("Software\\QIRO\\ComPort1", "Port"), "COM3");
    EXPECT_EQ(again.read("Software\\QIRO\\Lang", "CurLang"), "Greek");

    // A changed value is written too.
    EXPECT_EQ(store.write("Software\\QIRO\\Lang", "CurLang", "Thai"), std::nullopt);
    EXPECT_EQ(again.read("Software\\QIRO\\Lang", "CurLang"), "Thai");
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
