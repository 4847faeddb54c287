#pragma once
// Test doubles for the window's platform: an in-memory store and port, a
// manual clock with its timers, scripted dialogs, a fixed port list.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "form/env.h"
#include "link/link_state.h"

namespace qiro::test {

class MemoryStore : public SettingsStore {
public:
    std::unordered_map<std::string, std::string> values; // "key|name" -> value
    bool readOnly = false;
    int writes = 0;
    using SettingsStore::write;

    static std::string id(std::string_view k, std::string_view n)
    {
        return std::string(k) + "|" + std::string(n);
    }
    std::optional<std::string> read(std::string_view k, std::string_view n) override
    {
        auto it = values.find(id(k, n));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<std::string> write(std::string_view k, std::string_view n,
                                     std::string_view v) override
    {
        if (readOnly)
            return "Failed to set data for '" + std::string(n) + "'";
        ++writes;
        // The same few values are written again and again (every drop of the
        // link): no new strings for those, as the fuzzers drop it thousands of
        // times a second.
        thread_local std::string at;
        at.assign(k).append(1, '|').append(n);
        if (auto it = values.find(at); it != values.end())
            it->second.assign(v);
        else
            values.emplace(at, std::string(v));
        return std::nullopt;
    }
    std::string get(std::string_view k, std::string_view n) const
    {
        auto it = values.find(id(k, n));
        return it == values.end() ? std::string{"<missing>"} : it->second;
    }
};

class FixedPorts : public PortDirectory {
public:
    std::optional<std::vector<std::string>> list = std::vector<std::string>{};
    std::optional<std::vector<std::string>> presentPorts() override { return list; }
};

// Messages shown and questions asked, in order; questions answered from a script.
// A box closes at once unless holdNext is set: the next message or error then
// stays open while holdNext runs (what goes on beneath the modal box: the clock
// advancing, chunks arriving), and closes when it returns.
class ScriptedDialogs : public Dialogs {
public:
    std::vector<std::string> shown;  // messages and errors
    std::vector<std::string> asked;
    std::deque<bool> answers;        // default: Yes
    // File dialogs: the names chosen in order; nullopt or none left cancels.
    std::deque<std::optional<std::string>> fileNames;
    std::vector<std::string> fileFilters; // filter of every file dialog shown
    std::function<void()> holdNext;
    // The same for the next file dialog: it stays open while this runs.
    std::function<void()> holdNextFileDialog;
    bool open = false;               // a held box is open now
    void message(std::string_view t) override { show(t); }
    void error(std::string_view t) override { show(t); }
    void show(std::string_view t)
    {
        shown.emplace_back(t);
        if (!holdNext)
            return;
        auto beneath = std::move(holdNext);
        holdNext = nullptr;
        open = true;
        beneath();
        open = false;
    }
    bool question(std::string_view t) override
    {
        asked.emplace_back(t);
        if (answers.empty())
            return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> openFile(std::string_view filter) override { return pick(filter); }
    std::optional<std::string> saveFile(std::string_view filter) override { return pick(filter); }

private:
    std::optional<std::string> pick(std::string_view filter)
    {
        fileFilters.emplace_back(filter);
        if (holdNextFileDialog) {
            auto beneath = std::move(holdNextFileDialog);
            holdNextFileDialog = nullptr;
            open = true;
            beneath();
            open = false;
        }
        if (fileNames.empty())
            return std::nullopt;
        auto name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

// Files in memory. A write that fails leaves the earlier content, as the real
// platform's safe write does.
class MemoryFiles : public Files {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::set<std::string> special; // pipes, devices, folders
    std::optional<std::string> readError, writeError;
    int writes = 0;
    bool isSpecialFile(std::string_view path) override { return special.count(std::string(path)) > 0; }
    std::optional<std::string> read(std::string_view path, std::size_t limit,
                                    std::vector<std::uint8_t>& out) override
    {
        if (readError)
            return readError;
        if (isSpecialFile(path))
            return std::string(path) + ": Not a regular file";
        auto it = files.find(std::string(path));
        if (it == files.end())
            return "Cannot open file \"" + std::string(path) + "\". No such file or directory";
        out.assign(it->second.begin(),
                   it->second.begin() + std::ptrdiff_t(std::min(limit + 1, it->second.size())));
        return std::nullopt;
    }
    std::optional<std::string> write(std::string_view path,
                                     const std::vector<std::uint8_t>& bytes) override
    {
        if (writeError)
            return writeError;
        ++writes;
        files[std::string(path)] = bytes;
        return std::nullopt;
    }
};

class RecordingShell : public Shell {
public:
    std::vector<std::string> opened;
    void open(std::string_view t) override { opened.emplace_back(t); }
};

class FakeTaskbar : public Taskbar {
public:
    int hides = 0, restores = 0;
    void hide() override { ++hides; }
    void restore() override { ++restores; }
};

class FixedScreen : public Screen {
public:
    int w = 1280;
    int width() override { return w; }
};

class FixedLocale : public Locale {
public:
    char dec = '.';
    char thousands = ',';
    char decimalSeparator() const override { return dec; }
    char thousandSeparator() const override { return thousands; }
    // ISO dates and 24-hour times unless a test sets other formats.
    CivilDateTime localNow{2024, 3, 5, 14, 7, 9, 0};
    CivilDateTime now() const override { return localNow; }
    std::string shortDate(const CivilDateTime& t) const override
    {
        char b[32];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", t.year, t.month, t.day);
        return b;
    }
    std::string longTime(const CivilDateTime& t) const override
    {
        char b[32];
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        return b;
    }
};

// Virtual time. Timers fire in due order when the clock advances.
class ManualClock : public TimerFactory {
public:
    class ManualTimer : public Timer {
    public:
        explicit ManualTimer(ManualClock& c) : clock_(c) {}
        void setInterval(int ms) override
        {
            interval_ = ms;
            if (running_)
                due_ = clock_.now + ms;
        }
        int interval() const override { return interval_; }
        void start() override
        {
            running_ = true;
            due_ = clock_.now + interval_;
        }
        void stop() override { running_ = false; }
        bool running() const override { return running_; }
        void setCallback(std::function<void()> cb) override { cb_ = std::move(cb); }

        ManualClock& clock_;
        int interval_ = 1000;
        bool running_ = false;
        long long due_ = 0;
        std::function<void()> cb_;
    };

    long long now = 0; // ms
    std::vector<ManualTimer*> timers;
    std::vector<std::unique_ptr<ManualTimer>> owned;

    std::unique_ptr<Timer> create() override
    {
        auto t = std::make_unique<ManualTimer>(*this);
        timers.push_back(t.get());
        return t;
    }
    // Advances virtual time, firing every timer that falls due, in order.
    void advance(long long ms)
    {
        const long long end = now + ms;
        for (;;) {
            ManualTimer* next = nullptr;
            for (auto* t : timers)
                if (t->running_ && t->due_ <= end && (!next || t->due_ < next->due_))
                    next = t;
            if (!next)
                break;
            now = std::max(now, next->due_);
            next->due_ = now + std::max(1, next->interval_);
            if (next->cb_)
                next->cb_();
        }
        now = std::max(now, end); // a callback may have advanced the clock further
    }
};

// In-memory serial port: records writes, feeds received bytes.
class FakePort : public SerialPort {
public:
    std::string name;
    bool opened = false;
    std::optional<std::string> openError, writeError;
    std::vector<std::vector<std::uint8_t>> writes; // one entry per write call
    std::vector<std::uint8_t> incoming;
    std::function<void(int)> onReceive;
    std::function<void(std::string)> onError;
    int clears = 0;
    int pauses = 0;
    std::vector<int> openRates; // rate of every open, failed ones included

    void setPortName(std::string_view n) override { name = std::string(n); }
    std::string portName() const override { return name; }
    std::optional<std::string> open(int baud) override
    {
        openRates.push_back(baud);
        if (openError)
            return openError;
        opened = true;
        return std::nullopt;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    std::optional<std::string> write(const std::vector<std::uint8_t>& b) override
    {
        if (writeError)
            return writeError;
        writes.push_back(b);
        return std::nullopt;
    }
    std::vector<std::uint8_t> readAll() override
    {
        auto out = std::move(incoming);
        incoming.clear();
        return out;
    }
    void clearError() override { ++clears; }
    void setReceiveHandler(std::function<void(int)> cb) override { onReceive = std::move(cb); }
    void setErrorHandler(std::function<void(std::string)> cb) override { onError = std::move(cb); }
    void pauseMs(int) override { ++pauses; }
    // The open port fails as a device that is gone does.
    void fail(const std::string& text)
    {
        opened = false;
        if (onError)
            onError(text);
    }
    // Delivers one chunk as one receive event. As on the real port, no event is
    // raised while the receive handler runs: the bytes wait, and no later event
    // comes for them until more bytes arrive.
    void deliver(const std::vector<std::uint8_t>& chunk)
    {
        incoming.insert(incoming.end(), chunk.begin(), chunk.end());
        if (!onReceive || receiving_)
            return;
        receiving_ = true;
        onReceive(int(incoming.size()));
        receiving_ = false;
    }
    bool receiving_ = false;
};

// Everything a window needs but its timers and its port, faked.
struct FakeWorld {
    MemoryStore store;
    FixedPorts ports;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FakeTaskbar taskbar;
    FixedScreen screen;
    FixedLocale locale;
    MemoryFiles files;
    Env envWith(TimerFactory& timers, SerialPort& port)
    {
        return Env{store, ports, dialogs, shell, taskbar, screen, timers, port, locale, files};
    }
};

// Everything faked: a manual clock and an in-memory port.
struct FakeEnv : FakeWorld {
    ManualClock clock;
    FakePort port;
    Env env = envWith(clock, port);

    // Drops what the fakes recorded, for a harness that runs without end.
    void forgetRecords()
    {
        dialogs.shown.clear();
        dialogs.asked.clear();
        dialogs.fileFilters.clear();
        shell.opened.clear();
        port.writes.clear();
        port.openRates.clear();
    }
};

} // namespace qiro::test

namespace qiro::link {
// Readable names in test failures.
inline void PrintTo(LinkState s, std::ostream* os) { *os << "LinkState::" << name(s); }
inline void PrintTo(Generation g, std::ostream* os) { *os << "Generation::" << name(g); }
} // namespace qiro::link
