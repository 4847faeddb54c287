// The controller simulator: its blocks, its request framing, and what it
// puts on a pseudo-terminal, well and with each named fault.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "link/scrambler.h"
#include "codec/curves.h"
#include "qiro_sim/motion.h"
#include "qiro_sim/simulator.h"

namespace qiro::sim {
namespace {

// Bytes as this end puts them on the line: a 0xCC lead sent as is, then each frame byte passed
// through scrambleSend.
Bytes wire(const Bytes& frame)
{
    Bytes out{0xCC};
    for (auto b : frame)
        out.push_back(link::scrambleSend(b));
    return out;
}

// A request frame: 0xAA, the command, then sum8 over those bytes. Replies are checked the same
// way, by sum8 over all but the last byte.
Bytes request(Bytes cmd)
{
    cmd.insert(cmd.begin(), 0xAA);
    cmd.push_back(sum8(cmd));
    return cmd;
}

// ---------------------------------------------------------------- blocks

struct FirmwareCase {
    // Per firmware, the expected check byte at position 7 and the position where the error log
    // starts.
    Firmware fw;
    std::uint8_t check;
    std::size_t logAt;
};

// Lets gtest print a case as its firmware text.
void PrintTo(const FirmwareCase& c, std::ostream* os) { *os << c.fw.text(); }

class SettingsLayout : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(SettingsLayout, CarriesVersionCheckByteAndGenerationLayout)
{
    // Header as checked: 0xAA, the whole length in bytes 1 and 2 high byte first, 0x66, the three
    // version bytes, then the check byte. The service block's first 64 bytes lie at kServiceAt and
    // its 65th at kServiceFlagAt.
    const auto& c = GetParam();
    const Bytes b = factorySettings(c.fw);
    ASSERT_EQ(b.size(), kSettingsLength);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[1] * 256 + b[2], int(kSettingsLength));
    EXPECT_EQ(b[3], 0x66);
    EXPECT_EQ(b[4], c.fw.major);
    EXPECT_EQ(b[5], c.fw.minor);
    EXPECT_EQ(b[6], c.fw.patch);
    EXPECT_EQ(b[7], c.check);
    EXPECT_EQ(b[c.logAt], 0x00) << "injector entry opens the error log";
    EXPECT_EQ(b[c.logAt + 39], 0xFF);
    const Bytes s = defaultServiceBlock();
    EXPECT_TRUE(std::equal(s.begin(), s.begin() + 64, b.begin() + kServiceAt));
    EXPECT_EQ(b[kServiceFlagAt], s[64]);
}

// The check byte is twice the version sum, cut to one byte: 3+7+7 = 17 → 34, 5+9+11 = 25 → 50,
// 4+0+0 → 8. A mismatching firmware adds one, giving 9, and 200+100+60 = 360 → 720 becomes 720 mod
// 256 = 208. Firmware 3.x opens the log at 561, the others at 575.
INSTANTIATE_TEST_SUITE_P(
    Firmwares, SettingsLayout,
    ::testing::Values(FirmwareCase{{3, 7, 7, true}, 34, 561}, FirmwareCase{{5, 9, 11, true}, 50, 575},
                      FirmwareCase{{4, 0, 0, true}, 8, 575}, FirmwareCase{{4, 0, 0, false}, 9, 575},
                      // The doubled sum goes out cut to one byte.
                      FirmwareCase{{200, 100, 60, true}, std::uint8_t(720), 575}),
    [](const auto& i) {
        // Names such as v5_9_11, with _bad_check added when checkMatches is false.
        const auto& fw = i.param.fw;
        return "v" + std::to_string(fw.major) + "_" + std::to_string(fw.minor) + "_" +
               std::to_string(fw.patch) + (fw.checkMatches ? "" : "_bad_check");
    });

TEST(ReplyFrame, DeclaresItsWholeLengthAndEchoesTheCode)
{
    const Bytes f = frameReply(0x4E, defaultServiceBlock());
    // 4 header bytes + 65 service bytes + 1 sum = 70, which is also the declared length in bytes 1
    // and 2.
    ASSERT_EQ(f.size(), 4 + kServiceLength + 1);
    EXPECT_EQ((Bytes{f[0], f[1], f[2], f[3]}), (Bytes{0xAA, 0x00, 70, 0x4E}));
    EXPECT_EQ(f.back(), sum8(f, 0, f.size() - 1));
}

TEST(ControllerMap, AMapWriteReplacesTheStoredMapAndALengthMismatchDoesNot)
{
    // 0x0B followed by kMapPoints bytes writes them at kMapAt, and the byte after the 246th keeps
    // its factory value. A 0x0B request carrying one data byte is refused: kMapAt stays 0 rather
    // than becoming 7.
    ControllerModel m;
    ReceivedFrame req;
    req.bytes = {0xAA, 0x0B};
    for (std::size_t i = 0; i < kMapPoints; ++i)
        req.bytes.push_back(std::uint8_t(i));
    req.bytes.push_back(sum8(req.bytes));
    (void)m.answer(req);
    EXPECT_EQ(m.settings[kMapAt], 0);
    EXPECT_EQ(m.settings[kMapAt + 245], 245);
    EXPECT_EQ(m.settings[kMapAt + 246], factorySettings(m.firmware())[kMapAt + 246]);

    req.bytes = {0xAA, 0x0B, 7, 0};
    req.bytes.back() = sum8(req.bytes);
    (void)m.answer(req);
    EXPECT_EQ(m.settings[kMapAt], 0);
}

// ---------------------------------------------------------------- framing

struct ParseCase {
    const char* what;
    bool firstGeneration;
    Bytes cmd;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class Framing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Framing, EndsEachRequestByItsCodesLength)
{
    // Two noise bytes come first, then the same frame twice. The parser must close each frame by
    // the length its code implies, with no pause, and count only the two noise bytes as dropped.
    // It must also be between frames at the end.
    const auto& c = GetParam();
    RequestParser p(c.firstGeneration);
    const Bytes frame = request(c.cmd);
    Bytes line{0x00, 0x13}; // noise before the lead byte is dropped
    const Bytes w = wire(frame);
    line.insert(line.end(), w.begin(), w.end());
    line.insert(line.end(), w.begin(), w.end());
    const auto got = p.feed(line.data(), line.size());
    ASSERT_EQ(got.size(), 2u);
    for (const auto& f : got) {
        EXPECT_EQ(f.bytes, frame);
        EXPECT_TRUE(f.sumOk);
        EXPECT_EQ(f.code(), c.cmd[0]);
    }
    EXPECT_EQ(p.dropped(), 2u);
    EXPECT_FALSE(p.inFrame());
}

// The frame lengths here depend on the code: 0x22 carries two data bytes for later generations and
// one for the first, 0x4D carries 65, and 0x0B carries 246.
INSTANTIATE_TEST_SUITE_P(
    Requests, Framing,
    ::testing::Values(ParseCase{"handshake", false, {0x66, 0x01}},
                      ParseCase{"poll", false, {0x55, 0x01}},
                      ParseCase{"factory_reset", false, {0x26}},
                      ParseCase{"fuel", false, {0x03, 0x03, 0x0F}},
                      ParseCase{"delay_v2", false, {0x22, 0x01, 0x2C}},
                      ParseCase{"delay_v1", true, {0x22, 0x14}},
                      ParseCase{"service_write", false, [] {
                                    Bytes b(66, 0x11);
                                    b[0] = 0x4D;
                                    return b;
                                }()},
                      ParseCase{"map", false, [] {
                                    Bytes b(247, 100);
                                    b[0] = 0x0B;
                                    return b;
                                }()}),
    [](const auto& i) { return std::string(i.param.what); });

TEST(Framing, UnknownCodeEndsAtAPauseAndABadSumIsFlagged)
{
    // An unknown code has no known length, so feed returns nothing and only pause() closes the
    // frame, marked endedByPause, with its sum still checked. The same parser then frames 0x1B by
    // its length and flags the flipped sum bit.
    RequestParser p;
    Bytes frame = request({0x7E, 0x01, 0x02});
    Bytes w = wire(frame);
    EXPECT_TRUE(p.feed(w.data(), w.size()).empty());
    auto f = p.pause();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->sumOk);
    EXPECT_TRUE(f->endedByPause);
    EXPECT_EQ(f->bytes, frame);

    frame = request({0x1B, 0x02});
    frame.back() ^= 0x01;
    w = wire(frame);
    auto got = p.feed(w.data(), w.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].sumOk);
}

// ---------------------------------------------------------------- on a pty

// The workbench's end of the terminal.
class SimOnPty : public ::testing::Test {
protected:
    // The fixture's temp folder holds the simulator's com7 link. TearDown closes this end,
    // destroys the simulator, then removes the folder.
    void SetUp() override
    {
        char tmpl[] = "/tmp/qiro_sim_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
        sim.reset();
        std::filesystem::remove_all(dir);
    }
    void startSim(SimOptions o = {})
    {
        // open makes dir/com7 a link to the simulator's device. This end opens the link
        // non-blocking in raw mode, so bytes pass unchanged both ways, and only then starts the
        // simulator.
        sim = std::make_unique<Simulator>(o);
        auto err = sim->open(dir, 7);
        ASSERT_FALSE(err) << *err;
        ASSERT_EQ(std::filesystem::read_symlink(dir + "/com7"), sim->device());
        fd = ::open((dir + "/com7").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios t{};
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
        sim->start();
    }
    void send(const Bytes& cmd)
    {
        // Frames and scrambles a command and requires the whole frame to be written in one call.
        const Bytes w = wire(request(cmd));
        ASSERT_EQ(::write(fd, w.data(), w.size()), ssize_t(w.size()));
    }
    // Reads until n bytes came, the line ends or 20 s pass; counts the reads.
    Bytes readBytes(std::size_t n, int* reads = nullptr, bool* ended = nullptr)
    {
        Bytes out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // The 100 ms poll lets the loop recheck the deadline while no byte comes.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            std::uint8_t buf[1024];
            // Reading no more than is still wanted leaves any following reply in the terminal for
            // the next call.
            const ssize_t got = ::read(fd, buf, std::min(sizeof buf, n - out.size()));
            // A failed read with a hang-up or error means the simulator side closed the line;
            // ended reports it.
            if (got <= 0 && (p.revents & (POLLHUP | POLLERR))) {
                if (ended)
                    *ended = true;
                break;
            }
            if (got > 0) {
                out.insert(out.end(), buf, buf + got);
                if (reads)
                    ++*reads;
            }
        }
        // Replies are unscrambled only once all are in, so the counts above are of raw bytes.
        for (auto& b : out)
            b = link::unscrambleReceive(b);
        return out;
    }

    std::string dir;
    std::unique_ptr<Simulator> sim;
    int fd = -1;
};

TEST_F(SimOnPty, AnswersTheHandshakeWithTheScrambledSettingsBlock)
{
    // Each firmware gets a fresh simulator, closing the previous end first. The log then holds the
    // single handshake, shown as 'f' 01, marked answered.
    for (Firmware fw : {Firmware{3, 7, 7}, Firmware{5, 9, 11}}) {
        SimOptions o;
        o.firmware = fw;
        if (fd >= 0)
            ::close(fd);
        sim.reset();
        startSim(o);
        send({0x66, 0x01});
        EXPECT_EQ(readBytes(kSettingsLength), factorySettings(fw)) << fw.text();
        const auto got = sim->received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].frame.describe(), "'f' 01");
        EXPECT_TRUE(got[0].answered);
    }
}

TEST_F(SimOnPty, EchoesEachCommandWithTheBlockItCallsFor)
{
    startSim();
    // A pinned live byte survives into the poll reply. 0x1B is answered by a live frame echoing
    // its code. 0x4D's 65 bytes come back in a 70-byte reply, and 0x4E reads them back (0x42 at
    // 4). 0x26 resets byte 22 to 1, while 0x1B 03 sets it to 3, as the next handshake shows. Seven
    // requests are logged, two of them 0x1B.
    sim->setLiveByte(21, 25);
    send({0x55, 0x01});
    Bytes live = readBytes(kLiveLength);
    ASSERT_EQ(live.size(), kLiveLength);
    EXPECT_EQ(live[3], 0x55);
    EXPECT_EQ(live[21], 25);

    send({0x1B, 0x02}); // a setting command: live frame echoing its code
    live = readBytes(kLiveLength);
    ASSERT_EQ(live.size(), kLiveLength);
    EXPECT_EQ(live[3], 0x1B);

    Bytes service(66, 0);
    service[0] = 0x4D;
    service[65] = 0x01;
    service[1] = 0x42;
    send(service);
    Bytes reply = readBytes(70);
    ASSERT_EQ(reply.size(), 70u);
    EXPECT_EQ(reply[3], 0x4D);
    EXPECT_EQ(Bytes(reply.begin() + 4, reply.end() - 1), Bytes(service.begin() + 1, service.end()));

    send({0x4E, 0x00});
    reply = readBytes(70);
    ASSERT_EQ(reply.size(), 70u);
    EXPECT_EQ(reply[3], 0x4E);
    EXPECT_EQ(reply[4], 0x42);

    send({0x26}); // factory reset answers with the settings block
    reply = readBytes(kSettingsLength);
    ASSERT_EQ(reply.size(), kSettingsLength);
    EXPECT_EQ(reply[3], 0x26);
    EXPECT_EQ(reply[22], 1) << "reset puts the cylinder count back";

    send({0x1B, 0x03});
    // The live echo is read off so the next read starts at the settings block.
    readBytes(kLiveLength);
    send({0x66, 0x00});
    reply = readBytes(kSettingsLength);
    ASSERT_EQ(reply.size(), kSettingsLength);
    EXPECT_EQ(reply[22], 3) << "a setting command is kept";
    EXPECT_EQ(sim->receivedCount(), 7u);
    EXPECT_EQ(sim->receivedCount(0x1B), 2u);
}

TEST_F(SimOnPty, IgnoresAFrameWithABadSum)
{
    // Flipping bits of the scrambled sum spoils the frame but not its framing. It is logged and
    // not answered, and the good poll after it still gets its live frame.
    startSim();
    Bytes bad = wire(request({0x55, 0x01}));
    bad.back() = std::uint8_t(bad.back() ^ 0x21);
    ASSERT_EQ(::write(fd, bad.data(), bad.size()), ssize_t(bad.size()));
    send({0x55, 0x01});
    EXPECT_EQ(readBytes(kLiveLength).size(), kLiveLength);
    const auto got = sim->received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].frame.sumOk);
    EXPECT_FALSE(got[0].answered);
    EXPECT_TRUE(got[1].answered);
}

TEST_F(SimOnPty, SilentAnswersNothingForItsCount)
{
    startSim();
    // Silent with a count of 2 leaves the first two requests unanswered whatever their code. It
    // answers the third and then clears itself.
    sim->setFault(Fault::Silent, 2);
    send({0x66, 0x01});
    send({0x55, 0x01});
    send({0x55, 0x01});
    const Bytes reply = readBytes(kLiveLength);
    ASSERT_EQ(reply.size(), kLiveLength);
    EXPECT_EQ(reply[3], 0x55);
    const auto got = sim->received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[0].answered);
    EXPECT_FALSE(got[1].answered);
    EXPECT_TRUE(got[2].answered);
    EXPECT_EQ(sim->fault(), Fault::None);
}

TEST_F(SimOnPty, BadHeadSpoilsOnlyTheHead)
{
    startSim();
    // BadHead with a count of 1 spoils only the lead byte of one reply. That reply's length stays
    // correct, and the next reply is whole.
    sim->setFault(Fault::BadHead, 1);
    send({0x55, 0x01});
    Bytes reply = readBytes(kLiveLength);
    ASSERT_EQ(reply.size(), kLiveLength);
    EXPECT_NE(reply[0], 0xAA);
    EXPECT_EQ(reply[1] * 256 + reply[2], int(kLiveLength));
    send({0x55, 0x01});
    EXPECT_EQ(readBytes(kLiveLength)[0], 0xAA);
}

TEST_F(SimOnPty, SplitReplyArrivesWholeInSeveralPieces)
{
    startSim();
    sim->setFault(Fault::SplitReply);
    send({0x55, 0x01});
    int reads = 0;
    // The split reply still arrives complete with a good sum, only over more than one read.
    const Bytes reply = readBytes(kLiveLength, &reads);
    ASSERT_EQ(reply.size(), kLiveLength);
    EXPECT_EQ(reply[0], 0xAA);
    EXPECT_EQ(reply.back(), sum8(reply, 0, reply.size() - 1));
    EXPECT_GT(reads, 1);
}

TEST_F(SimOnPty, OverlongSendsMoreThanItDeclares)
{
    SimOptions o;
    // overlongExtra of 5 adds five bytes past the declared length, which still states kLiveLength.
    o.overlongExtra = 5;
    startSim(o);
    sim->setFault(Fault::Overlong, 1);
    send({0x55, 0x01});
    const Bytes reply = readBytes(kLiveLength + 5);
    ASSERT_EQ(reply.size(), kLiveLength + 5);
    EXPECT_EQ(reply[1] * 256 + reply[2], int(kLiveLength));
}

TEST_F(SimOnPty, NoEchoWithholdsTheEchoOfCommandsOnly)
{
    startSim();
    // NoEcho with a count of 2 puts 0x00 in place of the echo for the first two 0x1B commands. The
    // 0x55 poll between them still echoes and does not use up the count, so the fourth command
    // echoes again.
    sim->setFault(Fault::NoEcho, 2);
    std::vector<int> echoes;
    for (Bytes cmd : {Bytes{0x1B, 0x02}, Bytes{0x55, 0x01}, Bytes{0x1B, 0x02}, Bytes{0x1B, 0x02}}) {
        send(cmd);
        const Bytes reply = readBytes(kLiveLength);
        ASSERT_EQ(reply.size(), kLiveLength);
        echoes.push_back(reply[3]);
    }
    EXPECT_EQ(echoes, (std::vector<int>{0x00, 0x55, 0x00, 0x1B}));
}

TEST_F(SimOnPty, ClosedMidReplyEndsTheLineAfterHalfAReply)
{
    startSim();
    // The line closes after half the settings block, and readBytes sees the hang-up. The simulator
    // reports the closure as caused by the fault and itself as closed.
    sim->setFault(Fault::ClosedMidReply);
    send({0x66, 0x01});
    bool ended = false;
    const Bytes part = readBytes(kSettingsLength, nullptr, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(part.size(), kSettingsLength / 2);
    EXPECT_TRUE(sim->closedByFault());
    EXPECT_FALSE(sim->isOpen());
}

TEST_F(SimOnPty, WireTimingStillDeliversTheWholeReply)
{
    SimOptions o;
    // Pacing the bytes changes only their timing: the reply equals the default live frame reframed
    // with code 0x55.
    o.wireTiming = true;
    startSim(o);
    send({0x55, 0x01});
    const Bytes reply = readBytes(kLiveLength);
    EXPECT_EQ(reply, reframe(0x55, defaultLiveFrame()));
}

// ---------------------------------------------------------------- motion

TEST(Motion, EngineMovesWithinPlausibleBounds)
{
    double rpmLo = 1e9, rpmHi = 0, mapLo = 1e9, mapHi = 0, petrolLo = 1e9, petrolHi = 0;
    EngineState last = engineAt(0);
    // 900 s in quarter-second steps: each sample stays within its bounds and no temperature falls.
    // Minimum and maximum are gathered only over the first kDriveCycle seconds.
    for (double t = 0; t <= 900; t += 0.25) {
        const EngineState s = engineAt(t);
        ASSERT_GE(s.rpm, 700) << t;
        ASSERT_LE(s.rpm, 3500) << t;
        ASSERT_GE(s.mapKpa, 25) << t;
        ASSERT_LE(s.mapKpa, 100) << t;
        ASSERT_GE(s.petrolMs, 2) << t;
        ASSERT_LE(s.petrolMs, 12) << t;
        ASSERT_GT(s.gasMs, s.petrolMs) << t;
        // Warming up, never cooling, within the thermometers' scale.
        ASSERT_GE(s.reducerC, last.reducerC) << t;
        ASSERT_GE(s.gasC, last.gasC) << t;
        ASSERT_LE(s.reducerC, 90) << t;
        ASSERT_LE(s.gasC, 40) << t;
        if (t <= kDriveCycle) {
            rpmLo = std::min(rpmLo, s.rpm), rpmHi = std::max(rpmHi, s.rpm);
            mapLo = std::min(mapLo, s.mapKpa), mapHi = std::max(mapHi, s.mapKpa);
            petrolLo = std::min(petrolLo, s.petrolMs), petrolHi = std::max(petrolHi, s.petrolMs);
        }
        last = s;
    }
    // One drive cycle sweeps each instrument over a good part of its scale.
    EXPECT_GT(rpmHi - rpmLo, 1500);
    EXPECT_GT(mapHi - mapLo, 40);
    EXPECT_GT(petrolHi - petrolLo, 5);
    // Ten minutes raise the reducer temperature by more than 40 degrees.
    EXPECT_GT(engineAt(600).reducerC - engineAt(0).reducerC, 40);
}

TEST(Motion, WritesTheLiveFrameAndKeepsPinnedBytes)
{
    const double t = 20;
    const EngineState s = engineAt(t);
    Bytes live = defaultLiveFrame();
    std::vector<bool> pinned(kLiveLength, false);
    pinned[33] = true;
    // The live frame as traced. Byte 21 is rpm / 100, and bytes 25 and 26 are MAP in kPa, high
    // byte first. Byte 32 is the reducer temperature. Bytes 6 to 17 hold six petrol times,
    // little-endian in tenths of ms, within 5 %. Bytes 18 to 20 hold the gas time in µs, high byte
    // first. Pinned byte 33 and the first four bytes keep their defaults.
    applyMotion(live, t, pinned);
    EXPECT_EQ(live[21], std::lround(s.rpm / 100));
    EXPECT_EQ(live[25] * 256 + live[26], std::lround(s.mapKpa));
    EXPECT_EQ(live[32], std::lround(s.reducerC));
    EXPECT_EQ(live[33], defaultLiveFrame()[33]);
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_NEAR((live[6 + 2 * c] + 256 * live[7 + 2 * c]) / 10.0, s.petrolMs, 0.05 * s.petrolMs);
    EXPECT_NEAR((live[18] * 65536 + live[19] * 256 + live[20]) / 1000.0, s.gasMs, 0.001);
    const Bytes before = defaultLiveFrame();
    EXPECT_EQ(Bytes(live.begin(), live.begin() + 4), Bytes(before.begin(), before.begin() + 4));
}

// The frames of one sweep of the sample index, as the simulator sends them
// from `from` seconds on, one poll every 240 ms.
std::vector<Bytes> sweep(double from)
{
    std::vector<Bytes> frames;
    Bytes live = defaultLiveFrame();
    for (int k = 0; k < 256; ++k) {
        // Byte 36 carries the sample index, set before applyMotion fills the rest of the frame for
        // that moment.
        live[36] = std::uint8_t(k);
        applyMotion(live, from + k * 0.24);
        frames.push_back(live);
    }
    return frames;
}

TEST(Motion, TheMultiplierMovesAndTheLearnedCurvesAreDrawn)
{
    // Byte 28 stays between 120 and 160 and moves by at least 10 over a sweep.
    int low = 255, high = 0;
    for (const Bytes& f : sweep(0)) {
        low = std::min<int>(low, f[28]);
        high = std::max<int>(high, f[28]);
    }
    // Gas takes longer than petrol: 1.2 to 1.6 times, more at idle.
    EXPECT_GE(low, 120);
    EXPECT_LE(high, 160);
    EXPECT_GE(high - low, 10);

    // The curves fill in as the engine runs through its loads.
    EXPECT_LT(learnedAt(5).highKpa, learnedAt(30).highKpa);
    EXPECT_EQ(learnedAt(5).kind, 1);
    EXPECT_EQ(learnedAt(kDriveCycle).kind, 3);

    // What the workbench draws of them: both curves, gas at the longer times.
    for (double from : {60.0, 300.0}) {
        curves::CurveStore store;
        int kind = 0;
        for (const Bytes& f : sweep(from)) {
            ASSERT_TRUE(store.store(f));
            kind = f[curves::kKindByte];
        }
        EXPECT_EQ(kind, curves::kBothCurves);
        const curves::Drawing d = store.rebuild(kind);
        ASSERT_GE(d.petrolCurve.size(), 5u) << from;
        ASSERT_GE(d.gasCurve.size(), 5u) << from;
        EXPECT_GT(d.gasCurve.back().first, d.petrolCurve.back().first) << from;
        EXPECT_EQ(store.Curve_ready, curves::kReady) << from;
    }
}

TEST(Motion, ATestCanStillFixTheMultiplierAndTheCurveBytes)
{
    Bytes live = defaultLiveFrame();
    std::vector<bool> pinned(kLiveLength, false);
    // Pinned bytes 28, 38 and 47 keep the 7 written into them even mid-run at 100 s, while
    // unpinned byte 40 is set by the motion.
    for (std::size_t at : {28u, 38u, 47u}) {
        pinned[at] = true;
        live[at] = 7;
    }
    live[36] = 60;
    applyMotion(live, 100, pinned);
    EXPECT_EQ(live[28], 7);
    EXPECT_EQ(live[38], 7);
    EXPECT_EQ(live[47], 7);
    EXPECT_NE(live[40], 0); // not pinned: it moves
}

TEST_F(SimOnPty, MovingValuesKeepTheBytesATestFixed)
{
    SimOptions o;
    // With motion on, the pinned rpm byte still reads 25 and the reducer starts cold. The sum is
    // right, so it is taken after motion rewrites the frame.
    o.motion = true;
    startSim(o);
    sim->setLiveByte(21, 25);
    send({0x55, 0x01});
    const Bytes live = readBytes(kLiveLength);
    ASSERT_EQ(live.size(), kLiveLength);
    EXPECT_EQ(live[21], 25);
    // A cold engine at the start: the reducer well below the steady 75 degrees.
    EXPECT_LT(live[32], 30);
    EXPECT_EQ(live.back(), sum8(live, 0, live.size() - 1));
}

TEST(SimFolder, LinkIsRemovedWhenTheSimulatorCloses)
{
    char tmpl[] = "/tmp/qiro_sim_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // open creates the QIRO/ports folders and the com12 link. Leaving the scope destroys the
    // simulator, and symlink_status shows the link itself is gone, not only its target.
    const std::string dir = std::string(tmpl) + "/QIRO/ports";
    {
        Simulator sim;
        ASSERT_FALSE(sim.open(dir, 12));
        EXPECT_TRUE(std::filesystem::is_symlink(dir + "/com12"));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir + "/com12")));
    std::filesystem::remove_all(tmpl);
}

} // namespace
} // namespace qiro::sim
