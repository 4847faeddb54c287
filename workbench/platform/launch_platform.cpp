/*
 * Carries the calculator launch onto the real system: environment variables, a private per-user
 * folder under a temporary directory, the program file written there, its detached start, and the
 * image and field table read from files or Qt resources. On POSIX, privateFolder and writeProgram
 * rely on lstat, owner checks and an exclusive, no-follow create, so that a link or a file made by
 * another user is refused rather than written through. On Windows the same checks go through
 * QFileInfo. DetachedStarter returns a DetachedProgram whose running() later tells whether that
 * start still runs. Failures come back as text, in `error` or in the returned optional.
 */
#include "platform/qt_text.h"
#include "platform/launch_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qiro {
namespace {

// Joins the action, the path and the system's text for err, e.g. ("Cannot create", "/tmp/x",
// EACCES) gives "Cannot create /tmp/x: " followed by strerror's text.
std::string failure(const std::string &what, const std::string &path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

#ifndef _WIN32
// A detached program, known by its process id and by the file it runs, so a
// reused id is not taken for it.
class DetachedProgram : public StartedProgram {
  public:
    // start() passes the canonical path, so it can be compared with the resolved target that /proc
    // shows.
    DetachedProgram(qint64 pid, std::string path) : pid_(pid), path_(std::move(path)) {}
    bool running() override {
        // Signal 0 only probes for the process; EPERM means it exists under another user, so it
        // still counts; an id of 0 or below is refused, since kill would then address a group.
        if (pid_ <= 0 || (::kill(pid_t(pid_), 0) != 0 && errno != EPERM))
            return false;
        char buf[4096];
        const std::string link = "/proc/" + std::to_string(pid_) + "/exe";
        // readlink writes no terminating zero, so the string is built from the returned length n.
        const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
        // Where /proc/self exists, /proc works and the failure means the process is gone. Without
        // /proc the kill probe's answer stands.
        if (n < 0) // gone, a zombie, or no /proc to ask
            return !QDir(QStringLiteral("/proc/self")).exists();
        const std::string exe(buf, std::size_t(n));
        // Linux adds " (deleted)" to the link once the file is unlinked, which writeProgram does
        // before writing anew; the old calculator still counts as running.
        return exe == path_ || exe == path_ + " (deleted)";
    }

  private:
    qint64 pid_;
    std::string path_;
};
#else
class DetachedProgram : public StartedProgram {
  public:
    DetachedProgram(qint64 pid, std::string) : pid_(pid) {}
    bool running() override {
        // Only the id is kept here. A process that has ended and can no longer be opened reads as
        // not running.
        HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid_));
        if (!h)
            return false;
        // A zero wait answers at once: WAIT_TIMEOUT means the handle is not signalled, so the
        // process still runs.
        const bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
        CloseHandle(h);
        return alive;
    }

  private:
    qint64 pid_;
};
#endif

} // namespace

std::optional<std::string> SystemLongNames::displayName(std::string_view path) {
#ifdef _WIN32
    SHFILEINFOW info{};
    const std::wstring wide = qs(path).toStdWString();
    if (!SHGetFileInfoW(wide.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return std::nullopt;
    return QString::fromWCharArray(info.szDisplayName).toStdString();
#else
    (void)path;
    return std::nullopt;
#endif
}

// An unset variable gives nullopt; a variable that is set but empty gives an empty string.
std::optional<std::string> SystemLaunchFiles::variable(std::string_view name) {
    const char *v = std::getenv(std::string(name).c_str());
    if (!v)
        return std::nullopt;
    return std::string(v);
}

std::string SystemLaunchFiles::systemTempDir() {
    return QDir::tempPath().toStdString();
}

#ifndef _WIN32
std::optional<std::string> SystemLaunchFiles::privateFolder(const std::string &dir,
                                                            std::string &error) {
    // One folder per user id, e.g. "/tmp/qiro-1000". An existing folder is accepted here, then
    // checked below, since someone else may have made it.
    const std::string path = dir + "/qiro-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = failure("Cannot create the folder", path, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = failure("Cannot read the folder", path, errno);
        return std::nullopt;
    }
    // lstat does not follow links, so a link in the folder's place shows as a link.
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        error = "The calculator's folder " + path + " is not a folder but a link or a file";
        return std::nullopt;
    }
    if (st.st_uid != ::getuid()) {
        error = "The calculator's folder " + path + " belongs to another user";
        return std::nullopt;
    }
    // Only group or other bits trigger chmod: mode 0755 & 077 = 055, so it is reset to 0700; a
    // 0700 folder is left as it is.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        error = failure("Cannot make the folder private", path, errno);
        return std::nullopt;
    }
    return path;
}

LaunchFiles::Write SystemLaunchFiles::writeProgram(const std::string &path,
                                                   const std::vector<std::uint8_t> &bytes,
                                                   std::string &error) {
    struct stat st {};
    // Where lstat fails there is nothing to remove, and O_EXCL below still refuses a file that
    // appears in the meantime.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = "The calculator's file " + path + " is a link; nothing was written";
            return Write::Failed;
        }
        if (st.st_uid != ::getuid()) {
            error = "The calculator's file " + path + " belongs to another user";
            return Write::Failed;
        }
        if (::unlink(path.c_str()) != 0) {
            // EBUSY or ETXTBSY returns InUse with `error` left untouched, so the caller can tell
            // it apart from a failure.
            if (errno == EBUSY || errno == ETXTBSY)
                return Write::InUse;
            error = failure("Cannot delete", path, errno);
            return Write::Failed;
        }
    }
    // A new file of our own: never through a link, never one someone else made.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) {
        error = failure("Cannot create", path, errno);
        return Write::Failed;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so it loops. EINTR retries. A write of zero bytes is
    // reported as ENOSPC, and the partial file is removed.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = failure("Cannot write", path, n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(path.c_str());
            return Write::Failed;
        }
        done += std::size_t(n);
    }
    // close can report a write error that was deferred, so it is checked and the file is removed
    // as well.
    if (::close(fd) != 0) {
        error = failure("Cannot write", path, errno);
        ::unlink(path.c_str());
        return Write::Failed;
    }
    return Write::Written;
}
#else
std::optional<std::string> SystemLaunchFiles::privateFolder(const std::string &dir,
                                                            std::string &error) {
    // The user's own temporary folder is private on Windows; keep a folder of our own in it.
    const QString path = QString::fromStdString(dir) + QStringLiteral("/QIRO");
    QFileInfo info(path);
    // Checked before mkpath, so a link or junction in the folder's place is refused rather than
    // followed.
    if (info.isSymLink() || info.isJunction() || (info.exists() && !info.isDir())) {
        error = "The calculator's folder " + path.toStdString() +
                " is not a folder but a link or a file";
        return std::nullopt;
    }
    if (!QDir().mkpath(path)) {
        error = "Cannot create the folder " + path.toStdString();
        return std::nullopt;
    }
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path.toStdString();
}

LaunchFiles::Write SystemLaunchFiles::writeProgram(const std::string &path,
                                                   const std::vector<std::uint8_t> &bytes,
                                                   std::string &error) {
    const QString p = QString::fromStdString(path);
    QFileInfo info(p);
    if (info.isSymLink() || info.isJunction()) {
        error = "The calculator's file " + path + " is a link; nothing was written";
        return Write::Failed;
    }
    if (info.exists() && !QFile::remove(p))
        return Write::InUse; // a calculator still runs from it
    QFile f(p);
    // NewOnly refuses a file that appeared after the removal, and any open or short-write failure
    // removes the file.
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
        error = "Cannot write " + path + ": " + f.errorString().toStdString();
        f.remove();
        return Write::Failed;
    }
    return Write::Written;
}
#endif

std::unique_ptr<StartedProgram> DetachedStarter::start(const std::string &path,
                                                       std::string &error) {
    qint64 pid = 0;
    QProcess p;
    p.setProgram(QString::fromStdString(path));
    // Standard input comes from the null device, so the detached program reads nothing from the
    // launcher.
    p.setStandardInputFile(QProcess::nullDevice());
    if (!p.startDetached(&pid)) {
        error = "Cannot start " + path + ": " + p.errorString().toStdString();
        return nullptr;
    }
    // canonicalFilePath is empty when the file cannot be resolved, so the path is then kept as
    // given.
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    return std::make_unique<DetachedProgram>(pid,
                                             canonical.isEmpty() ? path : canonical.toStdString());
}

// Returns the error text, or nullopt on success. Both files are opened before either is read, so a
// missing one leaves `image` and `fieldTable` unchanged.
std::optional<std::string> ResourceCalculatorImage::load(std::vector<std::uint8_t> &image,
                                                         std::string &fieldTable) {
    QFile img(image_), table(table_);
    if (!img.open(QIODevice::ReadOnly))
        return "The calculator is missing from the program's resources (" + image_.toStdString() +
               ")";
    if (!table.open(QIODevice::ReadOnly))
        return "The calculator's field table is missing from the program's resources (" +
               table_.toStdString() + ")";
    const QByteArray b = img.readAll();
    image.assign(b.begin(), b.end());
    fieldTable = table.readAll().toStdString();
    return std::nullopt;
}

} // namespace qiro
