// The platform's files and date formats: reads opened for reading only, safe
// writes, and the system's short date and long time.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "codec/settings_file.h"
#include "form/intent.h"
#include "platform/qt_platform.h"
#include "platform/termination.h"
#include "support/command_rig.h"

namespace qiro {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(QtFilesTest, WritesWholeAndReadsBackWithinTheLimit) {
    QTemporaryDir dir;
    QtFiles files;
    const std::string path = (dir.path() + "/a.qir").toStdString();
    const Bytes content(100, 7);
    // Both write and read return an error text on failure and nothing on success, which is why
    // each successful call is checked with EXPECT_FALSE.
    EXPECT_FALSE(files.write(path, content));
    Bytes got;
    // A limit of 1000, above the 100-byte content, returns the file exactly as written.
    EXPECT_FALSE(files.read(path, 1000, got));
    EXPECT_EQ(got, content);
    // At most limit + 1 bytes, so the caller can tell a file that is too long.
    EXPECT_FALSE(files.read(path, 10, got));
    // With limit 10, the 100-byte file yields 10 + 1 = 11 bytes and the read still reports no
    // error, so the length alone tells the caller the file is too long.
    EXPECT_EQ(got.size(), 11u);
    // Overwriting leaves no temporary file behind.
    EXPECT_FALSE(files.write(path, Bytes{1}));
    // Only plain files are listed, and the list must be exactly a.qir after the overwrite.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.qir"});
}

TEST(QtFilesTest, ReadOnlyFileLoads) {
    QTemporaryDir dir;
    QtFiles files;
    const QString path = dir.path() + "/ro.qir";
    ASSERT_FALSE(files.write(path.toStdString(), Bytes{1, 2, 3}));
    // Only read bits are left on the file, so a read that asked for write access as well would
    // fail here.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Bytes got;
    EXPECT_FALSE(files.read(path.toStdString(), 100, got));
    EXPECT_EQ(got, (Bytes{1, 2, 3}));
}

TEST(QtFilesTest, FailuresNameTheFile) {
    QTemporaryDir dir;
    QtFiles files;
    Bytes got;
    // Each failure text must contain the path or a reason, so the message shown to the user
    // identifies what went wrong.
    const auto missing = files.read((dir.path() + "/none.qir").toStdString(), 100, got);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("none.qir"), std::string::npos);
    const auto folder = files.read(dir.path().toStdString(), 100, got);
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->find("directory"), std::string::npos);
    // Writing into folders that do not exist fails, and the text names the target file.
    const auto noFolder = files.write((dir.path() + "/no/such/x.qir").toStdString(), Bytes{1});
    ASSERT_TRUE(noFolder);
    EXPECT_NE(noFolder->find("x.qir"), std::string::npos);
    // A folder in the way of the target stays as it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.qir"));
    // The write reports an error when a directory holds the target name, and the isDir check shows
    // the directory is still in place.
    EXPECT_TRUE(files.write((dir.path() + "/taken.qir").toStdString(), Bytes{1}));
    EXPECT_TRUE(QFileInfo(dir.path() + "/taken.qir").isDir());
}

// Opens the write end of a pipe if a reader still waits there after a while, so
// that a load stuck in the pipe's open comes back and the test can fail.
class PipeWatch {
  public:
    // The thread is started in the initialiser list. Members are built in declaration order and
    // thread_ is declared last, so path_, m_, cv_ and both flags exist before run() uses them.
    explicit PipeWatch(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
    // The destructor joins, so a test that stops early on a failed ASSERT does not leave the
    // thread running.
    ~PipeWatch() { release(); }
    // True when a reader had to be let go.
    bool release() {
        {
            // done_ is set under the lock so run() cannot miss the change between its predicate
            // check and its wait.
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        // joinable() guards the second call, since the test calls release() and the destructor
        // calls it again; joining a thread twice throws std::system_error.
        if (thread_.joinable())
            thread_.join();
        // unblocked_ is read after join, so the worker's last write is visible without taking the
        // lock.
        return unblocked_;
    }

  private:
    // For the first 10 seconds it only waits. A release in that time returns at once with
    // unblocked_ still false; after that it probes every 50 ms until released.
    void run() {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; }))
            return;
        while (!done_) {
            // With O_NONBLOCK, a write-only open of a FIFO fails with ENXIO when no reader has it
            // open, instead of blocking. It succeeds only when some reader sits in its own open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) { // a reader is there
                ::close(fd);
                // Opening and closing the write end lets a reader blocked in open return, after
                // which it sees end of file.
                unblocked_ = true;
            }
            // wait_for drops the lock while it sleeps, so release() can set done_ and wake the
            // loop.
            cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
        }
    }
    std::string path_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool unblocked_ = false;
    std::thread thread_;
};

// isSpecialFile must classify both the FIFO and the character device, and a read of either must
// return an error naming the path.
TEST(QtFilesTest, PipesAndDevicesAreRefusedWithoutOpeningThem) {
    QTemporaryDir dir;
    QtFiles files;
    const std::string fifo = (dir.path() + "/pipe.qir").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PipeWatch watch(fifo);
    for (const std::string &special : {fifo, std::string("/dev/null")}) {
        EXPECT_TRUE(files.isSpecialFile(special)) << special;
        Bytes got;
        const auto err = files.read(special, 100, got);
        ASSERT_TRUE(err) << special;
        EXPECT_NE(err->find(special), std::string::npos);
    }
    // If files.read had stalled in the pipe's open, the watch would have freed it after 10 s and
    // recorded that, making release() return true.
    EXPECT_FALSE(watch.release()) << "the read opened the pipe and waited for a writer";
    // A directory counts as special too, while a missing path and a regular file do not.
    EXPECT_TRUE(files.isSpecialFile(dir.path().toStdString()));
    EXPECT_FALSE(files.isSpecialFile((dir.path() + "/none.qir").toStdString()));
    ASSERT_FALSE(files.write((dir.path() + "/a.qir").toStdString(), Bytes{1}));
    EXPECT_FALSE(files.isSpecialFile((dir.path() + "/a.qir").toStdString()));
}

// ---- the data-file menu on the platform's own files, against a scripted controller

struct DataFileOnDisk : ::testing::Test {
    QTemporaryDir dir;
    QtFiles files;
    // The rig keeps the address of files, so files is declared before h; members are destroyed in
    // reverse order, so h is torn down first.
    test::CommandRig h{kVariant400, &files};
    // Every test starts connected, so the menu clicks reach the scripted controller.
    void SetUp() override { h.connect(); }
    std::string path(const char *name) const { return (dir.path() + "/" + name).toStdString(); }
    void click(Control &c) { h.act(c, {Gesture::Click}); }
    // The save menu step, then the read-back answered and decoded.
    void save(const std::string &name) {
        // The queued name answers the file dialog that the next click opens.
        h.fake.dialogs.fileNames.push_back(name);
        click(h.w().Zapis1);
        h.settle();
    }
};

// The load must refuse the pipe before opening it, show one generic message, queue no command and
// leave the form enabled.
TEST_F(DataFileOnDisk, PipeNamedLikeADataFileIsRefusedWithoutOpeningIt) {
    const std::string fifo = path("pipe.qir");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PipeWatch watch(fifo);
    h.fake.dialogs.fileNames.push_back(fifo);
    click(h.w().Odczyt1);
    EXPECT_FALSE(watch.release()) << "the load opened the pipe and waited for a writer";
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"Data file error"});
    EXPECT_TRUE(h.queued().empty());
    EXPECT_TRUE(h.w().form.enabled);
}

TEST_F(DataFileOnDisk, FailedWriteLeavesTheEarlierFileAndNamesWhatFailed) {
    const bool root = ::geteuid() == 0; // permissions do not stop the superuser
    // Each case arranges one cause of failure before the save and undoes it afterwards, so the
    // checks can read the folder again.
    struct Case {
        const char *what;
        bool needsPermissions;
        std::function<void(const QString &folder, const QString &target)> arrange, undo;
    } cases[] = {
        {"read-only target", true,
         [](const QString &, const QString &t) {
             QFile::setPermissions(t, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         },
         [](const QString &, const QString &) {}},
        {"folder without write access", true,
         [](const QString &d, const QString &) {
             // Without write permission on the folder no entry can be created or renamed there,
             // even though keep.qir itself is still writable.
             QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         [](const QString &d, const QString &) {
             // Write access is restored so that the checks and the temporary folder's own removal
             // can proceed.
             QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
         }},
        {"file size limit reached mid-write", false,
         [](const QString &, const QString &) {
             std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
             // A soft limit of 100 bytes lets the 7-byte earlier file stand but stops the full
             // save. The hard limit stays unlimited, so undo can raise the soft one again without
             // privileges.
             rlimit small{100, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const QString &, const QString &) {
             rlimit none{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &none);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    // runs counts the cases actually taken; as superuser only the size-limit case remains, and the
    // final check still demands at least one.
    int runs = 0;
    for (const auto &c : cases) {
        if (c.needsPermissions && root)
            continue;
        SCOPED_TRACE(c.what);
        ++runs;
        QTemporaryDir folder;
        const QString target = folder.path() + "/keep.qir";
        const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
        ASSERT_FALSE(files.write(target.toStdString(), earlier));
        // Old dialog texts are cleared so the count of one below belongs to this case alone.
        h.fake.dialogs.shown.clear();
        c.arrange(folder.path(), target);
        save(target.toStdString());
        // Undo runs before the checks so that reading and listing the folder are not blocked by
        // the same cause.
        c.undo(folder.path(), target);
        Bytes kept;
        ASSERT_FALSE(files.read(target.toStdString(), 100, kept));
        EXPECT_EQ(kept, earlier);
        // The listing shows that no partial or extra file is left beside keep.qir.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"keep.qir"});
        ASSERT_EQ(h.fake.dialogs.shown.size(), 1u);
        EXPECT_NE(h.fake.dialogs.shown[0].find(target.toStdString()), std::string::npos)
            << h.fake.dialogs.shown[0];
        EXPECT_EQ(h.fake.dialogs.shown[0].find("Unknown error"), std::string::npos)
            << "the system's reason follows the name";
        EXPECT_TRUE(h.w().form.enabled);
    }
    EXPECT_GT(runs, 0);
    // The same save with nothing in the way replaces the file.
    QTemporaryDir folder;
    const QString target = folder.path() + "/keep.qir";
    ASSERT_FALSE(files.write(target.toStdString(), Bytes{1}));
    h.fake.dialogs.shown.clear();
    save(target.toStdString());
    Bytes written;
    ASSERT_FALSE(files.read(target.toStdString(), 4000, written));
    // A full save is 25 + 2 × (kBlockLength − 5) bytes. The 4000 read limit must exceed that, or
    // the read would return 4001 bytes and this check would fail.
    EXPECT_EQ(written.size(), 25 + 2 * (test::kBlockLength - 5));
    EXPECT_TRUE(h.fake.dialogs.shown.empty());
}

// The program's own start-up under a file-size limit (ulimit -f), in a child
// process: the save fails with the system's reason instead of killing it.
TEST(DataFileOnDiskDeathTest, SaveOverTheFileSizeLimitIsAWriteError) {
    // The threadsafe style re-runs the test binary for the child instead of forking a process that
    // already runs threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    const std::string target = (folder.path() + "/keep.qir").toStdString();
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    QtFiles files;
    ASSERT_FALSE(files.write(target, earlier));
    const auto saveUnderTheLimit = [&] {
        failWritesPastFileSizeLimit();
        // The rig is built inside the child, so its connection and dialogs exist only in that
        // process.
        test::CommandRig h{kVariant400, &files};
        h.connect();
        // The limit is set after connect so that only the save runs into it.
        rlimit small{100, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        h.fake.dialogs.fileNames.push_back(target);
        h.act(h.w().Zapis1, {Gesture::Click});
        h.settle();
        rlimit none{RLIM_INFINITY, RLIM_INFINITY}; // the death test's own output is a file
        ::setrlimit(RLIMIT_FSIZE, &none);
        Bytes kept;
        // read returns no error on success, so readBack is its negation.
        const bool readBack = !files.read(target, 100, kept);
        // Each shown text goes to stderr, where EXPECT_EXIT matches the system's "File too large"
        // reason.
        for (const auto &shown : h.fake.dialogs.shown)
            std::fprintf(stderr, "shown: %s\n", shown.c_str());
        const bool ok = readBack && kept == earlier && h.fake.dialogs.shown.size() == 1 &&
                        h.fake.dialogs.shown[0].find(target) != std::string::npos &&
                        QDir(folder.path()).entryList(QDir::Files) == QStringList{"keep.qir"} &&
                        h.w().form.enabled;
        // The parent sees only the exit code and stderr, so every check is folded into the code.
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "shown: .*File too large");
}

TEST(QtLocaleTest, ShortDateAndLongTimeWithoutTheZone) {
    // setDefault is process-wide, so the earlier default is saved here and put back at the end for
    // later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QtLocale l;
    // 14:07:09 must read 14:07:09 under Polish and begin with 2:07:09 and end in PM under US
    // English.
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
