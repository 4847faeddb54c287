#pragma once
// What the window needs of the world around it. The app plugs in the real
// platform; tests plug in fakes, a manual clock and scripted dialogs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/date_time.h"

namespace qiro {

// Persistent settings of the workbench, shared by every build.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Missing, unreadable or corrupt values read as nullopt.
    virtual std::optional<std::string> read(std::string_view key, std::string_view name) = 0;
    // Returns the platform's error text when the value could not be stored.
    virtual std::optional<std::string> write(std::string_view key, std::string_view name,
                                             std::string_view value) = 0;

    struct Value {
        std::string_view key, name;
        std::string value;
    };
    // Several values at once; a store that commits each write to disk commits
    // them together. Stops at the first failure and returns its text.
    virtual std::optional<std::string> write(const std::vector<Value>& values)
    {
        for (const auto& v : values)
            if (auto err = write(v.key, v.name, v.value))
                return err;
        return std::nullopt;
    }
};

// The serial ports present, as the system names them ("COM3").
class PortDirectory {
public:
    virtual ~PortDirectory() = default;
    // nullopt when the list cannot be read.
    virtual std::optional<std::vector<std::string>> presentPorts() = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(std::string_view text) = 0;
    // A platform failure (port, file, store) reported in the standard error box.
    virtual void error(std::string_view text) = 0;
    // Yes/No question; every answer but No counts as consent.
    virtual bool question(std::string_view text) = 0;
    // File dialogs with a filter such as "*.qir data file|*.qir": the chosen name,
    // nullopt when cancelled.
    virtual std::optional<std::string> openFile(std::string_view filter) = 0;
    virtual std::optional<std::string> saveFile(std::string_view filter) = 0;
};

// Files the user names in the file dialogs.
class Files {
public:
    virtual ~Files() = default;
    // True when the path names something that is there but is no regular file (a
    // pipe, a device, a socket, a folder): opening one may wait for ever.
    virtual bool isSpecialFile(std::string_view path) = 0;
    // Opens for reading only and reads at most `limit` + 1 bytes, so a caller can tell
    // a file that is too long; refuses a special file without opening it. Returns
    // the platform's error text on failure.
    virtual std::optional<std::string> read(std::string_view path, std::size_t limit,
                                            std::vector<std::uint8_t>& out) = 0;
    // Writes a temporary file beside the target and renames it over the target only
    // once complete: a failure leaves any earlier file as it was. Returns the
    // platform's error text on failure.
    virtual std::optional<std::string> write(std::string_view path,
                                             const std::vector<std::uint8_t>& bytes) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web or mail address with the system's handler; failures are not reported.
    virtual void open(std::string_view target) = 0;
};

// The system's taskbar, hidden while a small screen runs the workbench.
class Taskbar {
public:
    virtual ~Taskbar() = default;
    virtual void hide() = 0;
    virtual void restore() = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual int width() = 0;
};

class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0; // (re)starts the period from now
    virtual void stop() = 0;
    virtual bool running() const = 0;
    virtual void setCallback(std::function<void()> cb) = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> create() = 0;
};

// The serial port to the controller.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Device behind the port name is resolved by the platform.
    virtual void setPortName(std::string_view name) = 0;
    virtual std::string portName() const = 0;
    // Opens at the given rate, 8N1, no flow control. Returns an error text on failure.
    virtual std::optional<std::string> open(int baud) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::optional<std::string> write(const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::vector<std::uint8_t> readAll() = 0;
    virtual void clearError() = 0;
    // Called on the GUI thread with the number of bytes waiting.
    virtual void setReceiveHandler(std::function<void(int)> cb) = 0;
    // Called on the GUI thread with the platform's text when the port fails while open.
    virtual void setErrorHandler(std::function<void(std::string)> cb) = 0;
    // Pause between pieces of a long write.
    virtual void pauseMs(int ms) = 0;
};

// The user's number, date and time formats and the local time.
class Locale {
public:
    virtual ~Locale() = default;
    virtual char decimalSeparator() const = 0;
    virtual char thousandSeparator() const = 0;
    virtual CivilDateTime now() const = 0;
    virtual std::string shortDate(const CivilDateTime& t) const = 0;
    virtual std::string longTime(const CivilDateTime& t) const = 0;
};

// What the calculator launch needs of the system.

// The shell's display name of a path's last component (the long name of an
// 8.3 short name); nullopt where the system gives none.
class LongNames {
public:
    virtual ~LongNames() = default;
    virtual std::optional<std::string> displayName(std::string_view path) = 0;
};

// A program the workbench started and does not wait for.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
    virtual bool running() = 0;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the file detached, with no arguments; nullptr and the reason on failure.
    virtual std::unique_ptr<StartedProgram> start(const std::string& path, std::string& error) = 0;
};

class LaunchFiles {
public:
    virtual ~LaunchFiles() = default;
    virtual std::optional<std::string> variable(std::string_view name) = 0;
    virtual std::string systemTempDir() = 0;
    // The user's own folder inside `dir`, created with owner-only access or
    // checked to be one (a folder, not a link, this user's, no one else's
    // access). Returns its path, or the error that names what failed.
    virtual std::optional<std::string> privateFolder(const std::string& dir, std::string& error) = 0;
    enum class Write { Written, InUse, Failed };
    // Replaces the file with a new one holding the bytes, executable by its
    // owner only; an existing link or another user's file is refused (Failed).
    virtual Write writeProgram(const std::string& path, const std::vector<std::uint8_t>& bytes,
                               std::string& error) = 0;
};

// The calculator's file that the workbench carries, and the table of its
// text fields located when it was built.
class CalculatorImage {
public:
    virtual ~CalculatorImage() = default;
    // Returns the error that names what is missing.
    virtual std::optional<std::string> load(std::vector<std::uint8_t>& image,
                                            std::string& fieldTable) = 0;
};

struct LaunchEnv {
    LaunchFiles& files;
    LongNames& names;
    ProgramStarter& starter;
    CalculatorImage& image;
};

struct Env {
    SettingsStore& store;
    PortDirectory& ports;
    Dialogs& dialogs;
    Shell& shell;
    Taskbar& taskbar;
    Screen& screen;
    TimerFactory& timers;
    SerialPort& port;
    Locale& locale;
    Files& files;
};

} // namespace qiro
