#pragma once
// The real world behind the window's interfaces, on Qt.

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>
#include <future>
#include <memory>

#include "form/env.h"

class QSerialPort;
class QSocketNotifier;
class QWidget;

// Bytes on the wire, in hex; debug output is off unless a logging rule enables
// "qiro.wire.debug".
Q_DECLARE_LOGGING_CATEGORY(qiroWire)

namespace qiro {

// QSettings: the registry on Windows (HKEY_LOCAL_MACHINE), elsewhere an INI
// file under the user's config directory.
class QtSettingsStore : public SettingsStore {
public:
    std::optional<std::string> read(std::string_view key, std::string_view name) override;
    std::optional<std::string> write(std::string_view key, std::string_view name,
                                     std::string_view value) override;
    // One rewrite of the file for all of them.
    std::optional<std::string> write(const std::vector<Value>& values) override;

private:
    // The INI file's path where the store is one, found at the first use.
    const QString& file();
    QString file_;
};

// Folder whose links comN name the device of port COMn (where the system has
// no COM names of its own).
QString portFolder();
// Device path behind a COMn name, or the name itself where the system opens it.
QString portDevice(const QString& comName);

class QtPortDirectory : public PortDirectory {
public:
    ~QtPortDirectory() override;
    // Starts listing the ports on a thread of its own, so the list is ready
    // when the window's creation asks for it; the next presentPorts() takes
    // that list, waiting for it if need be. Later calls list afresh.
    void listAhead();
    std::optional<std::vector<std::string>> presentPorts() override;

private:
    std::future<std::optional<std::vector<std::string>>> ahead_;
};

class QtDialogs : public Dialogs {
public:
    void setParent(QWidget* w) { parent_ = w; }
    void message(std::string_view text) override;
    void error(std::string_view text) override;
    bool question(std::string_view text) override;
    std::optional<std::string> openFile(std::string_view filter) override;
    std::optional<std::string> saveFile(std::string_view filter) override;

private:
    QWidget* parent_ = nullptr;
};

// Files read whole, opened for reading only; written through QSaveFile, which
// renames its temporary file over the target only once all is written.
class QtFiles : public Files {
public:
    bool isSpecialFile(std::string_view path) override;
    std::optional<std::string> read(std::string_view path, std::size_t limit,
                                    std::vector<std::uint8_t>& out) override;
    std::optional<std::string> write(std::string_view path,
                                     const std::vector<std::uint8_t>& bytes) override;
};

class QtShell : public Shell {
public:
    void open(std::string_view target) override;
};

class QtTaskbar : public Taskbar {
public:
    void hide() override;
    void restore() override;
};

class QtScreen : public Screen {
public:
    int width() override;
};

class QtLocale : public Locale {
public:
    char decimalSeparator() const override;
    char thousandSeparator() const override;
    CivilDateTime now() const override;
    std::string shortDate(const CivilDateTime& t) const override;
    std::string longTime(const CivilDateTime& t) const override;
};

// A repeating timer on the event loop. Where the system has timerfd it wakes
// the loop within the scheduler's latency of the due time, where a precise
// QTimer wakes it up to a millisecond late; a timer of interval 0 (run once the
// loop is free) is a QTimer.
class QtTimer : public Timer {
public:
    QtTimer();
    ~QtTimer() override;
    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void start() override;
    void stop() override;
    bool running() const override { return running_; }
    void setCallback(std::function<void()> cb) override { cb_ = std::move(cb); }

private:
    void arm();
    void disarm();
    void expired();
    int interval_ = 0;
    bool running_ = false;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer t_;
    std::function<void()> cb_;
};

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> create() override { return std::make_unique<QtTimer>(); }
};

// QSerialPort at a custom rate, 8N1, no flow control, DTR and RTS off.
class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    void setPortName(std::string_view name) override;
    std::string portName() const override { return name_; }
    std::optional<std::string> open(int baud) override;
    void close() override;
    bool isOpen() const override;
    std::optional<std::string> write(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> readAll() override;
    void clearError() override;
    void setReceiveHandler(std::function<void(int)> cb) override { onReceive_ = std::move(cb); }
    void pauseMs(int ms) override;
    void setErrorHandler(std::function<void(std::string)> cb) override { onError_ = std::move(cb); }

private:
    std::unique_ptr<QSerialPort> port_;
    std::string name_;
    std::function<void(int)> onReceive_;
    std::function<void(std::string)> onError_;
    bool writing_ = false;
    std::optional<std::string> writeFailure_;
};

// The translation table shipped in the program's resources.
std::string loadResourceText(const QString& path);

struct QtEnv {
    QtSettingsStore store;
    QtPortDirectory ports;
    QtDialogs dialogs;
    QtShell shell;
    QtTaskbar taskbar;
    QtScreen screen;
    QtTimerFactory timers;
    QtSerialPort port;
    QtLocale locale;
    QtFiles files;
    Env env{store, ports, dialogs, shell, taskbar, screen, timers, port, locale, files};
};

} // namespace qiro
