#pragma once
// A QIRO controller on a pseudo-terminal, for tests and measurements.
// It links the terminal as comN in a port folder, answers the workbench's
// requests as a controller would, records what it received and, on request,
// misbehaves in named ways. Thread-safe: every setter and reader may be called
// while the controller runs on its own thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "qiro_sim/controller.h"

namespace qiro::sim {

enum class Fault {
    None,
    Silent,        // requests are read and recorded, nothing is answered
    BadHead,       // the reply's head byte is not 0xAA
    SplitReply,    // the reply goes out in small chunks with pauses between them
    Overlong,      // more bytes than the length field declares, in one write
    NoEcho,        // [3] does not echo the command (setting commands only:
                   // neither the poll nor the handshake 'f' 01 counts)
    ClosedMidReply // half a reply, then the terminal is closed
};
std::string_view faultName(Fault f);
std::optional<Fault> faultByName(std::string_view name);

struct SimOptions {
    Firmware firmware;
    // Paces reply bytes at the line rate (10 bits a byte) and answers no
    // earlier than the request itself took on the line.
    bool wireTiming = false;
    int baud = 7200;
    std::size_t splitChunk = 7;
    int splitPauseMs = 40;
    std::size_t overlongExtra = 6;
    // A request whose code is unknown ends after this much silence.
    int quietEndsFrameMs = 50;
    // Live values move over time (motion.h); bytes set by setLiveByte stay.
    bool motion = false;
};

class Simulator {
public:
    using Clock = std::chrono::steady_clock;
    struct Record {
        ReceivedFrame frame;
        Clock::time_point at;     // when the last byte was read
        bool answered = false;
    };

    explicit Simulator(SimOptions o = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens a pseudo-terminal in raw mode and links it as folder/comN (the
    // folder is created, an old link replaced). Returns an error text.
    std::optional<std::string> open(const std::string& folder, int n);
    // Stops the thread, closes the terminal and removes the link.
    void close();
    std::string device() const;
    std::string linkPath() const;
    bool isOpen() const;

    // Runs the controller on its own thread until stop().
    void start();
    void stop();
    bool running() const { return thread_.joinable(); }
    // Or drive it from the caller's loop: waits up to timeoutMs for the line.
    void runOnce(int timeoutMs);

    // times: how many exchanges misbehave, then the controller is well again;
    // -1 for ever.
    void setFault(Fault f, int times = -1);
    Fault fault() const;
    void setFirmware(const Firmware& fw);
    void setWireTiming(bool on);
    void setMotion(bool on);

    void setLiveByte(std::size_t at, std::uint8_t v);
    void setLiveBytes(std::size_t at, const Bytes& v);
    std::uint8_t liveByte(std::size_t at) const;
    void setSettingsByte(std::size_t at, std::uint8_t v);
    Bytes settings() const;
    Bytes service() const;

    std::vector<Record> received() const;
    // The records so far, which are then forgotten.
    std::vector<Record> takeReceived();
    std::size_t receivedCount(std::optional<std::uint8_t> code = std::nullopt) const;
    void clearReceived();
    std::size_t repliesSent() const;
    // The terminal was closed by ClosedMidReply.
    bool closedByFault() const { return closedByFault_; }

    // Time one byte takes on the line.
    std::chrono::nanoseconds byteTime() const;

    // Puts wire bytes on the line outside any exchange (what a reply cut short
    // leaves behind) and returns once the terminal holds them for its reader.
    bool leaveOnLine(const Bytes& wire);
    // Bytes the terminal holds that its reader has not taken.
    std::size_t waitingOnLine() const;

private:
    struct Plan {
        Bytes wire;
        std::size_t chunk = 0; // 0: one piece
        bool paced = false;
        bool closeHalfway = false;
        Clock::time_point notBefore;
    };
    bool takeFault(Fault f, const ReceivedFrame& req);
    std::optional<Plan> plan(const ReceivedFrame& req, Clock::time_point readAt);
    void handle(const ReceivedFrame& req, Clock::time_point readAt);
    bool writeAll(const std::uint8_t* p, std::size_t n);
    bool sleepUntil(Clock::time_point t);
    void send(const Plan& p);
    void closeTerminal();
    void loop();

    SimOptions opt_;
    mutable std::mutex m_;
    std::condition_variable stopCv_;
    ControllerModel model_;
    RequestParser parser_;
    Fault fault_ = Fault::None;
    int faultLeft_ = 0;
    std::vector<Record> received_;
    Clock::time_point started_ = Clock::now();
    std::vector<bool> pinned_; // live bytes a caller fixed
    std::size_t replies_ = 0;

    int master_ = -1;
    int slave_ = -1; // held open so that the master never sees a hang-up
    int wake_[2] = {-1, -1};
    std::string device_, link_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closedByFault_{false};
};

} // namespace qiro::sim
