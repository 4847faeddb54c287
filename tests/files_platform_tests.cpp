// The platform's files and date formats: reads opened for reading only, safe
// writes, and the system's short date and long time.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/qt_platform.h"

namespace qiro {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(QtFilesTest, WritesWholeAndReadsBackWithinTheLimit) {
    QTemporaryDir dir;
    QtFiles files;
    const std::string path = (dir.path() + "/a.qir").toStdString();
    const Bytes content(100, 7);
    EXPECT_FALSE(files.write(path, content));
    Bytes got;
    EXPECT_FALSE(files.read(path, 1000, got));
    EXPECT_EQ(got, content);
    // At most limit + 1 bytes, so the caller can tell a file that is too long.
    EXPECT_FALSE(files.read(path, 10, got));
    EXPECT_EQ(got.size(), 11u);
    // Overwriting leaves no temporary file behind.
    EXPECT_FALSE(files.write(path, Bytes{1}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.qir"});
}

TEST(QtFilesTest, ReadOnlyFileLoads) {
    QTemporaryDir dir;
    QtFiles files;
    const QString path = dir.path() + "/ro.qir";
    ASSERT_FALSE(files.write(path.toStdString(), Bytes{1, 2, 3}));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Bytes got;
    EXPECT_FALSE(files.read(path.toStdString(), 100, got));
    EXPECT_EQ(got, (Bytes{1, 2, 3}));
}

TEST(QtFilesTest, FailuresNameTheFile) {
    QTemporaryDir dir;
    QtFiles files;
    Bytes got;
    const auto missing = files.read((dir.path() + "/none.qir").toStdString(), 100, got);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("none.qir"), std::string::npos);
    const auto folder = files.read(dir.path().toStdString(), 100, got);
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->find("directory"), std::string::npos);
    const auto noFolder = files.write((dir.path() + "/no/such/x.qir").toStdString(), Bytes{1});
    ASSERT_TRUE(noFolder);
    EXPECT_NE(noFolder->find("x.qir"), std::string::npos);
    // A folder in the way of the target stays as it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.qir"));
    EXPECT_TRUE(files.write((dir.path() + "/taken.qir").toStdString(), Bytes{1}));
    EXPECT_TRUE(QFileInfo(dir.path() + "/taken.qir").isDir());
}

TEST(QtLocaleTest, ShortDateAndLongTimeWithoutTheZone) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QtLocale l;
    const CivilDateTime t{2008, 7, 1, 14, 7, 9, 0};
    EXPECT_EQ(l.longTime(t), "14:07:09");
    EXPECT_NE(l.shortDate(t).find("2008"), std::string::npos);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string us = l.longTime(t); // the blank before PM differs between data versions
    EXPECT_EQ(us.substr(0, 7), "2:07:09");
    EXPECT_EQ(us.substr(us.size() - 2), "PM");
    QLocale::setDefault(before);
}

} // namespace
} // namespace qiro
