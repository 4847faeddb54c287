/*
 * Runs the controller model on a pseudo-terminal. open creates the master and slave pair, makes
 * both raw, and links the slave's device name as FOLDER/comN. Each runOnce polls the master and a
 * wake pipe, feeds the bytes it reads to the RequestParser, or ends a frame when the line goes
 * quiet, and then handles every finished request. plan, holding the mutex, logs the request,
 * applies motion and any fault to the model's answer and builds a scrambled wire plan; send then
 * writes that plan outside the lock, with optional byte pacing, splitting or a close halfway.
 * runOnce is called either by the caller or by the thread from start(), which stop wakes through
 * the pipe and the condition variable. m_ guards the descriptors, the model, the parser, the fault
 * state and the received log.
 */
#include "qiro_sim/simulator.h"

#include "qiro_sim/motion.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace qiro::sim {
namespace {

// One table serves both faultName and faultByName, and its names are the exact strings the command
// line accepts.
constexpr struct {
    Fault fault;
    std::string_view name;
} kFaultNames[] = {
    {Fault::None, "None"},         {Fault::Silent, "Silent"},
    {Fault::BadHead, "BadHead"},   {Fault::SplitReply, "SplitReply"},
    {Fault::Overlong, "Overlong"}, {Fault::NoEcho, "NoEcho"},
    {Fault::ClosedMidReply, "ClosedMidReply"},
};

std::string sysError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Raw mode keeps echo, line editing and CR translation from touching the binary frames. VMIN 1
// with VTIME 0 makes a read return as soon as one byte is there. If tcgetattr fails, the terminal
// is left as it is.
void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

} // namespace

std::string_view faultName(Fault f)
{
    for (const auto& n : kFaultNames)
        if (n.fault == f)
            return n.name;
    return "?";
}

std::optional<Fault> faultByName(std::string_view name)
{
    for (const auto& n : kFaultNames)
        if (n.name == name)
            return n.fault;
    return std::nullopt;
}

// The parser starts with the firmware's generation because request lengths depend on it;
// setFirmware keeps the two in step afterwards.
Simulator::Simulator(SimOptions o)
    : opt_(o), model_(o.firmware), parser_(o.firmware.firstGeneration())
{
}

Simulator::~Simulator() { close(); }

// Any earlier terminal is closed first, so a second open replaces it. The slave end stays open
// here so that waitingOnLine and the close-halfway path can ask it with FIONREAD how many bytes
// are still queued for the client.
std::optional<std::string> Simulator::open(const std::string& folder, int n)
{
    close();
    int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0)
        return sysError("posix_openpt");
    char name[128] = {};
    if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
        auto e = sysError("pseudo-terminal");
        ::close(m);
        return e;
    }
    int s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        auto e = sysError(name);
        ::close(m);
        return e;
    }
    makeRaw(m);
    makeRaw(s);
    // With the master non-blocking, the read in runOnce never stalls; writeAll waits for POLLOUT
    // on EAGAIN instead.
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    fcntl(m, F_SETFD, FD_CLOEXEC);
    // stop writes one byte into this pipe so that a poll in runOnce returns at once.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        auto e = sysError("pipe");
        ::close(s);
        ::close(m);
        return e;
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    // ec is reused, so only the result of create_symlink decides failure. Removing first lets a
    // link left under the same name be replaced.
    fs::create_directories(folder, ec);
    const fs::path link = fs::path(folder) / ("com" + std::to_string(n));
    fs::remove(link, ec);
    fs::create_symlink(name, link, ec);
    // Every descriptor opened above is closed and the pipe ends are reset, so the object is left
    // closed.
    if (ec) {
        ::close(s);
        ::close(m);
        ::close(wake_[0]);
        ::close(wake_[1]);
        wake_[0] = wake_[1] = -1;
        return "cannot link " + link.string() + ": " + ec.message();
    }
    // The members are published only once every step has succeeded, under the same lock that
    // device, linkPath and isOpen take.
    std::lock_guard lock(m_);
    master_ = m;
    slave_ = s;
    device_ = name;
    link_ = link.string();
    closedByFault_ = false;
    return std::nullopt;
}

void Simulator::close()
{
    // The worker thread is stopped first so it is not polling descriptors that are being closed.
    stop();
    std::lock_guard lock(m_);
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
    for (int& fd : wake_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (!link_.empty()) {
        // Only our own link: another simulator may have taken the name since.
        std::error_code ec;
        if (std::filesystem::read_symlink(link_, ec) == device_)
            std::filesystem::remove(link_, ec);
        link_.clear();
    }
}

std::string Simulator::device() const
{
    std::lock_guard lock(m_);
    return device_;
}

std::string Simulator::linkPath() const
{
    std::lock_guard lock(m_);
    return link_;
}

bool Simulator::isOpen() const
{
    std::lock_guard lock(m_);
    return master_ >= 0;
}

// A second call while running does nothing. stop_ is cleared so that start after stop runs the
// loop again.
void Simulator::start()
{
    if (thread_.joinable())
        return;
    stop_ = false;
    thread_ = std::thread([this] { loop(); });
}

// stop_ is set under m_ so that the predicate waits in sleepUntil cannot miss it. The notify wakes
// a sleeping send, the pipe byte ends a poll in runOnce, and only after both does join wait.
void Simulator::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    stopCv_.notify_all();
    if (wake_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto r = ::write(wake_[1], &c, 1);
    }
    thread_.join();
}

void Simulator::loop()
{
    while (!stop_)
        runOnce(200);
}

// The descriptors and the parser state are copied under the lock, but poll runs without it, so the
// setters never wait on the line.
void Simulator::runOnce(int timeoutMs)
{
    int master, wake;
    bool framing;
    {
        std::lock_guard lock(m_);
        master = master_;
        wake = wake_[0];
        // While a frame is partly read, poll waits only quietEndsFrameMs, so a quiet line can end
        // a frame of unknown length.
        framing = parser_.inFrame();
    }
    pollfd fds[2] = {{wake, POLLIN, 0}, {master, POLLIN, 0}};
    const int nfds = master >= 0 ? 2 : 1;
    const int n = ::poll(fds, nfds_t(nfds), framing ? opt_.quietEndsFrameMs : timeoutMs);
    // This read time is the base for the motion clock and for the wire-timing delay of every frame
    // handled in this pass.
    const auto now = Clock::now();
    // A failed poll, such as one interrupted by a signal, makes an empty pass; the caller's loop
    // simply tries again.
    if (n < 0)
        return;
    // The pipe is drained completely so that a leftover wake byte does not make every later poll
    // return at once.
    if (fds[0].revents & POLLIN) {
        char drain[16];
        while (::read(wake, drain, sizeof drain) > 0) {
        }
    }
    std::vector<ReceivedFrame> frames;
    // The timeout ran out in the middle of a frame, so pause closes it. Because nothing was read
    // in this case, the read branch below cannot overwrite frames.
    if (n == 0 && framing) {
        std::lock_guard lock(m_);
        if (auto f = parser_.pause())
            frames.push_back(std::move(*f));
    }
    if (nfds == 2 && (fds[1].revents & POLLIN)) {
        std::uint8_t buf[4096];
        const ssize_t got = ::read(master, buf, sizeof buf);
        if (got > 0) {
            std::lock_guard lock(m_);
            frames = parser_.feed(buf, std::size_t(got));
        }
    } else if (nfds == 2 && (fds[1].revents & (POLLHUP | POLLERR))) {
        // Nobody at the other end: wait rather than spin.
        std::unique_lock lock(m_);
        stopCv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_.load(); });
    }
    // Frames are handled outside the lock because send sleeps and writes; plan takes the lock
    // again itself.
    for (const auto& f : frames)
        handle(f, now);
}

// Uses up one hit of f if f is the active fault. NoEcho passes over polls (0x55) and a 0x66
// request whose data is 01. With times 3 the fault ends after the third hit; a count of zero or
// below never runs out here.
bool Simulator::takeFault(Fault f, const ReceivedFrame& req)
{
    if (fault_ != f)
        return false;
    if (f == Fault::NoEcho &&
        (req.code() == 0x55 || (req.code() == 0x66 && req.data() == Bytes{0x01})))
        return false;
    if (faultLeft_ > 0 && --faultLeft_ == 0)
        fault_ = Fault::None;
    return true;
}

// Every request is logged, including the ones with a bad sum. fault_ holds a single fault, so at
// most one of the takeFault checks below can fire for a given request.
std::optional<Simulator::Plan> Simulator::plan(const ReceivedFrame& req, Clock::time_point readAt)
{
    std::lock_guard lock(m_);
    received_.push_back({req, readAt, false});
    if (!req.sumOk)
        return std::nullopt; // a controller ignores a frame it cannot trust
    if (takeFault(Fault::Silent, req))
        return std::nullopt;
    // Motion moves the live frame before the answer is built, so the reply carries values for the
    // read time; pinned bytes keep what setLiveByte put there.
    if (opt_.motion)
        applyMotion(model_.live, std::chrono::duration<double>(readAt - started_).count(),
                    pinned_);
    Bytes reply = model_.answer(req);
    if (takeFault(Fault::NoEcho, req)) {
        // [3] carries the code being answered. It is zeroed and the sum recomputed, so only the
        // echo is wrong while the sum still checks.
        reply[3] = 0x00;
        reply.back() = sum8(reply, 0, reply.size() - 1);
    }
    if (takeFault(Fault::BadHead, req))
        reply[0] = 0x55;
    Plan p;
    p.wire = scrambleForWire(reply);
    p.paced = opt_.wireTiming;
    p.notBefore = readAt;
    // The reply waits until the request, plus its 0xCC lead byte that is not in req.bytes, would
    // have crossed the line. For example, at 9600 baud a 4-byte request gives 5 × about 1.04 ms,
    // roughly 5.2 ms.
    if (opt_.wireTiming)
        p.notBefore += byteTime() * (req.bytes.size() + 1);
    if (takeFault(Fault::Overlong, req)) {
        p.wire.insert(p.wire.end(), opt_.overlongExtra, std::uint8_t(0x3C));
        p.paced = false; // one write, so the extra bytes arrive with the rest
    } else if (takeFault(Fault::SplitReply, req)) {
        // The chunk is at least 1 so that the loops in send always move forward.
        p.chunk = std::max<std::size_t>(1, opt_.splitChunk);
    } else if (takeFault(Fault::ClosedMidReply, req)) {
        p.closeHalfway = true;
    }
    // The request is marked answered only here, after every early return above.
    received_.back().answered = true;
    ++replies_;
    return p;
}

void Simulator::handle(const ReceivedFrame& req, Clock::time_point readAt)
{
    if (auto p = plan(req, readAt))
        send(*p);
}

// Returns false if stop was requested before t; every caller then abandons the rest of its reply.
bool Simulator::sleepUntil(Clock::time_point t)
{
    std::unique_lock lock(m_);
    return !stopCv_.wait_until(lock, t, [this] { return stop_.load(); });
}

// The descriptor is read once, so if the terminal closes meanwhile the write fails. Partial writes
// loop, EAGAIN waits up to 50 ms for room, and EINTR retries. The result is false when stopping or
// when the terminal is gone with bytes left.
bool Simulator::writeAll(const std::uint8_t* p, std::size_t n)
{
    int fd;
    {
        std::lock_guard lock(m_);
        fd = master_;
    }
    while (n > 0 && fd >= 0 && !stop_) {
        const ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= std::size_t(w);
        } else if (w < 0 && errno == EAGAIN) {
            pollfd f{fd, POLLOUT, 0};
            ::poll(&f, 1, 50);
        } else if (w < 0 && errno != EINTR) {
            return false;
        }
    }
    return n == 0;
}

void Simulator::send(const Plan& p)
{
    if (!sleepUntil(p.notBefore))
        return;
    // ClosedMidReply sends only the first half, rounded down: a 57-byte live frame gives 28 bytes.
    const std::size_t end = p.closeHalfway ? p.wire.size() / 2 : p.wire.size();
    // Byte i is written at start plus (i+1) byte times. Each chunk boundary adds splitPauseMs to
    // all later bytes, so with a chunk of 8 the ninth byte comes one pause late.
    if (p.paced) {
        const auto start = Clock::now();
        const auto step = byteTime();
        const std::size_t piece = p.chunk ? p.chunk : end;
        auto pause = std::chrono::nanoseconds(0);
        for (std::size_t i = 0; i < end; ++i) {
            if (i > 0 && i % piece == 0)
                pause += std::chrono::milliseconds(opt_.splitPauseMs);
            if (!sleepUntil(start + pause + step * (i + 1)) || !writeAll(&p.wire[i], 1))
                return;
        }
    } else if (p.chunk) {
        // Without pacing, each chunk is written in one go, with splitPauseMs between chunks.
        for (std::size_t i = 0; i < end; i += p.chunk) {
            if (i > 0 && !sleepUntil(Clock::now() + std::chrono::milliseconds(opt_.splitPauseMs)))
                return;
            if (!writeAll(&p.wire[i], std::min(p.chunk, end - i)))
                return;
        }
    } else if (!writeAll(p.wire.data(), end)) {
        return;
    }
    if (p.closeHalfway) {
        // Let the reader take the half before the line goes: closing the
        // master throws away whatever is still waiting at the other end.
        const auto limit = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            int waiting = 0;
            {
                std::lock_guard lock(m_);
                // FIONREAD on the slave counts bytes not yet read by the client. The loop waits in
                // 5 ms steps until the count is 0, 5 s have passed, or stop is requested.
                if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0)
                    waiting = 0;
            }
            if (waiting == 0 || Clock::now() > limit ||
                !sleepUntil(Clock::now() + std::chrono::milliseconds(5)))
                break;
        }
        sleepUntil(Clock::now() + std::chrono::milliseconds(20));
        closeTerminal();
    }
}

// Writes the bytes and waits, for at most 5 s, until the slave's queue has grown by their count.
// Because the check is on the queue's size, it only returns true if the client has not read them
// in the meantime.
bool Simulator::leaveOnLine(const Bytes& wire)
{
    const std::size_t before = waitingOnLine();
    if (!writeAll(wire.data(), wire.size()))
        return false;
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while (waitingOnLine() < before + wire.size()) {
        if (Clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Gives 0 when the terminal is closed or the ioctl fails.
std::size_t Simulator::waitingOnLine() const
{
    std::lock_guard lock(m_);
    int waiting = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0)
        return 0;
    return std::size_t(waiting);
}

void Simulator::closeTerminal()
{
    std::lock_guard lock(m_);
    closedByFault_ = true; // before the reader can see the line go
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

// A times of 0 clears the fault at once, a negative times keeps it for every matching request, and
// a positive one counts down in takeFault.
void Simulator::setFault(Fault f, int times)
{
    std::lock_guard lock(m_);
    fault_ = times == 0 ? Fault::None : f;
    faultLeft_ = times;
}

Fault Simulator::fault() const
{
    std::lock_guard lock(m_);
    return fault_;
}

void Simulator::setFirmware(const Firmware& fw)
{
    std::lock_guard lock(m_);
    model_.setFirmware(fw);
    parser_.setFirstGeneration(fw.firstGeneration());
}

void Simulator::setWireTiming(bool on)
{
    std::lock_guard lock(m_);
    opt_.wireTiming = on;
}

void Simulator::setMotion(bool on)
{
    std::lock_guard lock(m_);
    opt_.motion = on;
}

// Only body bytes are accepted; the four envelope bytes and the last (sum) byte are refused. A
// pinned byte is never overwritten by applyMotion again, and nothing here unpins it.
void Simulator::setLiveByte(std::size_t at, std::uint8_t v)
{
    std::lock_guard lock(m_);
    if (at >= 4 && at + 1 < model_.live.size()) {
        model_.live[at] = v;
        pinned_.resize(std::max(pinned_.size(), at + 1));
        pinned_[at] = true;
    }
}

// Each byte is checked on its own, so the part that falls outside the frame is skipped.
void Simulator::setLiveBytes(std::size_t at, const Bytes& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        setLiveByte(at + i, v[i]);
}

std::uint8_t Simulator::liveByte(std::size_t at) const
{
    std::lock_guard lock(m_);
    return at < model_.live.size() ? model_.live[at] : 0;
}

// Same range as setLiveByte but with no pinning, since motion writes only the live frame.
void Simulator::setSettingsByte(std::size_t at, std::uint8_t v)
{
    std::lock_guard lock(m_);
    if (at >= 4 && at + 1 < model_.settings.size())
        model_.settings[at] = v;
}

Bytes Simulator::settings() const
{
    std::lock_guard lock(m_);
    return model_.settings;
}

Bytes Simulator::service() const
{
    std::lock_guard lock(m_);
    return model_.service;
}

std::vector<Simulator::Record> Simulator::received() const
{
    std::lock_guard lock(m_);
    return received_;
}

std::size_t Simulator::receivedCount(std::optional<std::uint8_t> code) const
{
    std::lock_guard lock(m_);
    return std::size_t(std::count_if(received_.begin(), received_.end(), [&](const Record& r) {
        return !code || r.frame.code() == *code;
    }));
}

// Hands over the log and leaves it empty, so main prints each request once.
std::vector<Simulator::Record> Simulator::takeReceived()
{
    std::lock_guard lock(m_);
    return std::exchange(received_, {});
}

void Simulator::clearReceived()
{
    std::lock_guard lock(m_);
    received_.clear();
}

std::size_t Simulator::repliesSent() const
{
    std::lock_guard lock(m_);
    return replies_;
}

// Ten bit times per byte, as a start bit, eight data bits and a stop bit make: 9600 baud gives
// 1,041,666 ns. The max keeps a zero or negative baud from dividing by zero.
std::chrono::nanoseconds Simulator::byteTime() const
{
    return std::chrono::nanoseconds(10'000'000'000LL / std::max(1, opt_.baud));
}

} // namespace qiro::sim
