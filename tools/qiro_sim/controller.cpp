/*
 * Plays the controller's end of the serial link: it cuts the program's scrambled bytes into
 * request frames, keeps the controller's settings, live and service blocks, and builds a reply for
 * each request. RequestParser::feed opens a frame on a 0xCC byte, unscrambles what follows and,
 * once the code is known, uses dataLength to see where the frame ends; pause closes a frame cut
 * short. ControllerModel::answer first writes the request's data into the blocks through apply,
 * then returns the settings block, the service block or the live frame. Every reply goes through
 * reframe, which sets the header and trailing sum, and scrambleForWire scrambles it for sending.
 */
#include "qiro_sim/controller.h"

#include <algorithm>
#include <cstdio>

#include "link/scrambler.h"

namespace qiro::sim {
namespace {

// Writes v low byte first: 0x01020304 at 10 gives bytes 10..13 = 04 03 02 01.
void put32le(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// One-byte settings that a command overwrites, by code.
struct SettingAt {
    std::uint8_t code;
    std::size_t at;
};
// Each entry pairs a command code with the settings-frame index its single data byte replaces;
// apply skips indices 561 and up on first-generation firmware.
constexpr SettingAt kSingleByteSettings[] = {
    {0x09, 23}, {0x0A, 21}, {0x0E, 45}, {0x0F, 35},  {0x11, 24},  {0x13, 30},
    {0x18, 31}, {0x1B, 22}, {0x1E, 40}, {0x1F, 41},  {0x23, 43},  {0x2B, 36},
    {0x36, 570}, {0x37, 571},
};

} // namespace

std::string Firmware::text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Gives the number of data bytes after the code; the parser expects that plus 3 (0xAA, code, sum),
// so 0x55 makes a 4-byte request. An unknown code gives nullopt, and that frame then ends only at
// a pause.
std::optional<int> dataLength(std::uint8_t code, bool firstGeneration)
{
    switch (code) {
    case 0x25: case 0x26:
        return 0;
    case 0x05: case 0x09: case 0x0A: case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12:
    case 0x13: case 0x17: case 0x18: case 0x1B: case 0x1E: case 0x1F: case 0x21: case 0x23:
    case 0x24: case 0x27: case 0x29: case 0x2A: case 0x2B: case 0x2D: case 0x2E: case 0x30:
    case 0x31: case 0x36: case 0x37: case 0x43: case 0x4E: case 0x55: case 0x66:
        return 1;
    case 0x03:
        return 2;
    case 0x19:
        return 3;
    case 0x02: case 0x0D:
        return 5;
    case 0x44:
        return 6;
    case 0x20:
        return 20;
    case 0x4D:
        return int(kServiceLength);
    case 0x06: case 0x0B:
        return 246;
    case 0x22:
        return firstGeneration ? 1 : 2;
    case 0x1A:
        return firstGeneration ? 540 : 554;
    default:
        return std::nullopt;
    }
}

// Sums bytes [from, to) modulo 256, with to clipped to the size: 0xF0 + 0x20 gives 0x10, and an
// empty range gives 0.
std::uint8_t sum8(const Bytes& b, std::size_t from, std::size_t to)
{
    to = std::min(to, b.size());
    unsigned s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += b[i];
    return std::uint8_t(s);
}

Bytes defaultServiceBlock()
{
    Bytes s(kServiceLength, 0);
    // An hour is 7200 half-seconds, so 310 h is stored as 2232000.
    put32le(s, 0, 7200u * 310);     // 310 h on petrol, in half-seconds
    put32le(s, 4, 7200u * 1250);    // 1250 h on gas
    put32le(s, 16, 7200u * 1400);   // service due at 1400 h on gas
    put32le(s, 31, 617750000u);    // last connection in June 2015
    put32le(s, 42, 0);              // never adapted
    put32le(s, 53, 0);
    s[64] = 0x01;                   // reminder on
    return s;
}

Bytes factorySettings(const Firmware& fw)
{
    Bytes b(kSettingsLength, 0);
    b[4] = fw.major;
    b[5] = fw.minor;
    b[6] = fw.patch;
    // Sent as one byte: the sum doubled, cut to 8 bits.
    b[7] = std::uint8_t((fw.major + fw.minor + fw.patch) * 2 + (fw.checkMatches ? 0 : 1));
    // Bytes 8..19 become 0x38 through 0x43.
    for (std::size_t i = 8; i < 20; ++i)
        b[i] = std::uint8_t(0x30 + i); // serial number and production data
    b[20] = 0x0F;                      // four gas injectors
    b[21] = 1;                         // double coil
    b[22] = 1;                         // 4 cylinders
    b[23] = 15;                        // 1500 rpm to gas
    b[24] = 60;                        // petrol above 6000 rpm
    const std::uint8_t calib[] = {10, 60, 120, 200};
    std::copy(std::begin(calib), std::end(calib), b.begin() + 25);
    b[29] = 0;    // 0-90 Ohm
    b[30] = 1;    // 2,2 kOhm
    b[31] = 1;
    b[33] = 4;    // QIRO 01
    b[34] = 0x02; // high 12 V, standard engine
    b[35] = 35;   // gas from 35 °C
    b[36] = 100;  // 1.00 bar working pressure
    b[40] = 60;   // 0.60 bar minimum
    b[41] = 50;   // 500 ms
    b[42] = 20;   // 10 s to gas
    b[43] = 0;    // full group
    b[45] = 8;    // Valtek/Rail 1 Ohm
    // k = 0 gives 118, k = 122 gives 118 - 2440/245 = 109, k = 245 gives 98.
    for (std::size_t k = 0; k < 246; ++k)
        b[66 + k] = std::uint8_t(118 - k * 20 / 245); // 1.18 falling to 0.98
    // The error log lies after the later generation's extra bytes 561..574; its 40 bytes start as
    // 0xFF and the first three hold one logged error.
    const std::size_t log = fw.firstGeneration() ? 561 : 575;
    if (!fw.firstGeneration()) {
        b[561] = 0;
        std::fill(b.begin() + 562, b.begin() + 570, std::uint8_t(128));
        b[570] = 10;   // petrol below 1000 rpm
        b[571] = 0xFB; // petrol below -5 °C
    }
    std::fill(b.begin() + std::ptrdiff_t(log), b.begin() + std::ptrdiff_t(log + 40),
              std::uint8_t(0xFF));
    b[log] = 0x00; // injector error, injector 2
    b[log + 1] = 0xFD;
    b[log + 2] = 0x04; // gas pressure too low
    const Bytes s = defaultServiceBlock();
    std::copy(s.begin(), s.begin() + 64, b.begin() + kServiceAt);
    b[kServiceFlagAt] = s[64];
    // reframe overwrites bytes 0..3 and the last byte, so kSettingsLength counts header and sum
    // and the fields start at 4.
    return reframe(0x66, std::move(b));
}

Bytes defaultLiveFrame()
{
    Bytes b(kLiveLength, 0);
    b[4] = 0x01; // engine running
    b[5] = 0x01; // on gas
    for (std::size_t c = 0; c < 6; ++c)
        b[6 + 2 * c] = 45; // 4.5 ms petrol, low byte first
    b[18] = 0x00;          // 4.0 ms gas
    b[19] = 0x0F;
    b[20] = 0xA0;
    b[21] = 8;  // 800 rpm
    b[22] = 45; // 0.88 V
    b[24] = 110; // P1 1.10 bar
    b[26] = 35;  // MAP 35 kPa
    b[28] = 89;  // multiplier 0.89: 4.0 ms of gas for 4.5 ms of petrol
    b[29] = 200; // 12.97 V
    b[30] = 127;
    b[31] = 3;
    b[32] = 75;
    b[33] = 30;
    b[34] = 0xFF;
    b[35] = 0xFF;
    b[48] = 0xFF;
    b[55] = 60;
    return reframe(0x55, std::move(b));
}

// Pads to 5 bytes so header and sum fit. The length bytes give the whole frame's size, high byte
// first: a 56-byte frame gets 0x00 and 56. The sum covers every byte before it.
Bytes reframe(std::uint8_t code, Bytes frame)
{
    if (frame.size() < 5)
        frame.resize(5, 0);
    frame[0] = 0xAA;
    frame[1] = std::uint8_t(frame.size() >> 8);
    frame[2] = std::uint8_t(frame.size());
    frame[3] = code;
    frame.back() = sum8(frame, 0, frame.size() - 1);
    return frame;
}

// Four header bytes, the payload, then one sum byte: a 65-byte payload gives a 70-byte frame.
Bytes frameReply(std::uint8_t code, const Bytes& payload)
{
    Bytes f(4, 0);
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0);
    return reframe(code, std::move(f));
}

Bytes scrambleForWire(const Bytes& frame)
{
    Bytes out(frame.size());
    std::transform(frame.begin(), frame.end(), out.begin(),
                   [](std::uint8_t b) { return link::scrambleReceive(b); });
    return out;
}

// Drops the first two bytes (0xAA and the code) and the trailing sum; under 3 bytes there is no
// data.
Bytes ReceivedFrame::data() const
{
    if (bytes.size() < 3)
        return {};
    return Bytes(bytes.begin() + 2, bytes.end() - 1);
}

std::string ReceivedFrame::describe() const
{
    char buf[8];
    std::string s;
    const std::uint8_t c = code();
    if (c >= 0x21 && c < 0x7F)
        s = std::string("'") + char(c) + "'";
    else {
        std::snprintf(buf, sizeof buf, "0x%02X", c);
        s = buf;
    }
    const Bytes d = data();
    // At most 16 data bytes are printed; a longer frame adds its total length.
    for (std::size_t i = 0; i < d.size() && i < 16; ++i) {
        std::snprintf(buf, sizeof buf, " %02X", d[i]);
        s += buf;
    }
    if (d.size() > 16)
        s += " ... (" + std::to_string(d.size()) + " bytes)";
    if (!sumOk)
        s += " [bad sum]";
    return s;
}

std::vector<ReceivedFrame> RequestParser::feed(const std::uint8_t* p, std::size_t n)
{
    std::vector<ReceivedFrame> out;
    for (std::size_t i = 0; i < n; ++i) {
        // Outside a frame only 0xCC counts, and it is not stored, so frame_ begins with 0xAA; any
        // other byte is counted in dropped_.
        if (!inFrame_) {
            if (p[i] == 0xCC) {
                inFrame_ = true;
                frame_.clear();
                expected_.reset();
            } else {
                ++dropped_;
            }
            continue;
        }
        // 0xCC is looked for only outside a frame, so inside one it is taken as data.
        frame_.push_back(link::unscrambleSend(p[i]));
        // The length is known only once the byte after 0xAA is a known code; otherwise expected_
        // stays empty until pause.
        if (frame_.size() == 2 && frame_[0] == 0xAA) {
            if (auto len = dataLength(frame_[1], firstGeneration_))
                expected_ = std::size_t(*len) + 3;
        }
        if (expected_ && frame_.size() == *expected_)
            out.push_back(finish(false));
    }
    return out;
}

std::optional<ReceivedFrame> RequestParser::pause()
{
    // No open frame, or one with no byte after 0xCC, gives no frame.
    if (!inFrame_ || frame_.empty())
        return std::nullopt;
    return finish(true);
}

ReceivedFrame RequestParser::finish(bool byPause)
{
    ReceivedFrame f;
    f.bytes = std::move(frame_);
    f.endedByPause = byPause;
    // The sum holds only for 3 or more bytes starting with 0xAA whose last byte equals sum8 of all
    // before it.
    f.sumOk = f.bytes.size() >= 3 && f.bytes[0] == 0xAA &&
              f.bytes.back() == sum8(f.bytes, 0, f.bytes.size() - 1);
    frame_.clear();
    expected_.reset();
    inFrame_ = false;
    return f;
}

ControllerModel::ControllerModel(const Firmware& fw)
    : settings(factorySettings(fw)), live(defaultLiveFrame()), service(defaultServiceBlock()),
      fw_(fw)
{
}

// Settings return to the factory block for the new firmware, losing what requests wrote; live and
// service stay.
void ControllerModel::setFirmware(const Firmware& fw)
{
    fw_ = fw;
    settings = factorySettings(fw);
}

void ControllerModel::apply(std::uint8_t code, const Bytes& data)
{
    // A service block is taken only at its exact length.
    if (code == 0x4D && data.size() == kServiceLength) {
        service = data;
        return;
    }
    if (code == 0x1A) {
        std::copy(data.begin(), data.end(), settings.begin() + 21);
        return;
    }
    if (code == 0x26) {
        settings = factorySettings(fw_);
        return;
    }
    if (code == 0x0B && data.size() == kMapPoints) {
        std::copy(data.begin(), data.end(), settings.begin() + std::ptrdiff_t(kMapAt));
        return;
    }
    // The last data byte goes to index 42; with two bytes, as later firmware sends, the first goes
    // to 561.
    if (code == 0x22 && !data.empty()) {
        settings[42] = data.back();
        if (data.size() == 2)
            settings[561] = data[0];
        return;
    }
    for (const auto& s : kSingleByteSettings)
        if (s.code == code && data.size() == 1 &&
            (s.at < 561 || !fw_.firstGeneration()))
            settings[s.at] = data[0];
}

Bytes ControllerModel::answer(const ReceivedFrame& req)
{
    const std::uint8_t code = req.code();
    // Data is applied before replying, so the reply already holds what the request wrote, and 0x26
    // answers with the fresh factory block.
    apply(code, req.data());
    switch (code) {
    case 0x66:
    case 0x26:
        // The settings reply carries the current service block, including what 0x4D wrote.
        std::copy(service.begin(), service.begin() + 64,
                  settings.begin() + std::ptrdiff_t(kServiceAt));
        settings[kServiceFlagAt] = service[64];
        return reframe(code, settings);
    case 0x4D:
    case 0x4E:
        return frameReply(code, service);
    default: {
        Bytes f = reframe(code, live);
        // The index is raised after the frame is built, so this reply's sum matches and the next
        // reply carries the next value; as a byte it wraps from 255 to 0.
        if (advanceSampleIndex)
            ++live[36];
        return f;
    }
    }
}

} // namespace qiro::sim
