/*
 * Records live frames into nine sample arrays, reduces each array to mean, minimum and maximum,
 * and turns those statistics into the commands of the adaptation steps. record fills slots 0..255;
 * Licz_statystyki then writes slots 256..258, and means reads only those slots, so it is current
 * only after the statistics have run. stepCommands and computeStep12 both take Means; step 12
 * builds its map by shifting the Map_shape curve so that it passes through the multiplier at the
 * petrol mean's index.
 */
#include "codec/adaptation.h"

#include <algorithm>

#include "codec/command_codec.h"

namespace qiro::adapt {

bool record(Samples &s, std::span<const std::uint8_t> frame) {
    if (frame.size() < kRecordLength)
        return false;
    // The index is one byte, 0..255, so recording never reaches the statistics slots; a later
    // frame with the same index overwrites the earlier one.
    const std::size_t k = frame[kSampleIndexByte];
    for (int a = 0; a < kArrays; ++a)
        s[a][k] = frame[kRecordedBytes[a]];
    return true;
}

// Zero counts as no sample. Example: samples 76 and 77 give sum 153 and mean 76.5, stored as 76;
// minimum 76, maximum 77.
void Licz_statystyki(Samples &s) {
    for (auto &a : s) {
        int n = 0;
        long sum = 0;
        int low = 255, high = 0;
        for (int i = 0; i < 256; ++i) {
            const int v = a[i];
            if (v != 0) {
                ++n;
                sum += v;
            }
            // The bound slots are written only when a sample beats the running bound, so an array
            // of all zeros leaves 256..258 as they were.
            if (v != 0 && v < low) {
                low = v;
                a[kMinimum] = std::uint8_t(v);
            }
            if (v > high) {
                high = v;
                a[kMaximum] = std::uint8_t(v);
            }
        }
        if (n > 0)
            a[kMean] = std::uint8_t(command::roundHalfEven(double(sum) / n));
    }
}

const StepRow *stepRow(int step) {
    for (const auto &r : kSteps)
        if (r.step == step)
            return &r;
    return nullptr;
}

int progressPosition(int n) {
    // n = 7 gives 50; n = 1 gives 7, from 7.14.
    return int(command::roundHalfEven(100.0 * n / 14));
}

Means means(const Samples &s) {
    Means m;
    m.pm = s[Petrol][kMean];
    m.pmin = s[Petrol][kMinimum];
    m.mm = s[Multiplier][kMean];
    m.p1m = s[P1][kMean];
    m.gtm = s[GasTemp][kMean];
    return m;
}

namespace {

constexpr std::uint8_t kFuel = 0x03, kPetrol = 0x02, kGas = 0x03;
constexpr std::uint8_t kPoints = 0x19, kResults = 0x02, kMapWrite = 0x0B, kMapTail = 0x20;
constexpr std::uint8_t kEndOfRun = 0x06, kReadSettings = 0x66;
constexpr std::uint8_t kCylinderOne = 0x01, kOddCylinders = 0x55, kNoMultiplier = 0x80;
constexpr int kMapBytes = 246;

} // namespace

std::vector<Bytes> stepCommands(int step, std::uint8_t mask, const Means &m) {
    const Bytes gas{kFuel, kGas, mask}, petrol{kFuel, kPetrol, mask};
    switch (step) {
    case 3:
        return {{kPoints, m.pm, m.spread(), kNoMultiplier}, {kFuel, kGas, kCylinderOne}};
    case 4:
        // Keeps bits 0, 2, 4 and 6 of the mask: 0x0F becomes 0x05.
        return {{kFuel, kGas, std::uint8_t(mask & kOddCylinders)}};
    case 5:
    case 99:
        return {gas};
    case 6:
    case 7:
    case 9:
    case 10:
        return {petrol};
    case 8:
        return {{kPoints, m.pm, m.spread(), m.mm}};
    case 11:
        return {{kPoints, m.pm, m.spread(), m.mm}, gas};
    case 13: {
        Bytes end(1 + kMapBytes, 0x00);
        end[0] = kEndOfRun;
        return {end, {kReadSettings, 0x00}};
    }
    default:
        return {};
    }
}

const std::array<ShapeRun, 33> Map_shape = {{
    {1, 25, 0},      {26, 27, 1},     {28, 28, 0},     {29, 32, 1},     {33, 36, 2},
    {37, 38, 3},     {39, 48, 1},     {49, 50, 0},     {51, 54, -1},    {55, 61, -2},
    {62, 68, -4},    {69, 72, -5},    {73, 74, -6},    {75, 81, -7},    {82, 84, -8},
    {85, 88, -9},    {89, 94, -10},   {95, 95, -11},   {96, 101, -12},  {102, 106, -13},
    {107, 118, -14}, {119, 129, -15}, {130, 140, -16}, {141, 151, -17}, {152, 163, -18},
    {164, 174, -19}, {175, 185, -20}, {186, 197, -21}, {198, 208, -22}, {209, 219, -23},
    {220, 231, -24}, {232, 242, -25}, {243, 246, -26},
}};

int shapeOffset(int mapIndex) {
    // The first run holding the index wins: index 100 lies in 96..101 and gives -12.
    for (const auto &r : Map_shape)
        if (mapIndex >= r.first && mapIndex <= r.last)
            return r.offset;
    return 0;
}

Step12 computeStep12(const Means &m, bool plainMap) {
    Step12 out;
    out.results = {kResults, m.p1m, m.pm,
                   m.mm,     m.gtm, std::uint8_t(command::roundHalfEven(m.p1m / 1.66666))};
    // A wrapped multiplier would read as nearly 0 where 2.5 was meant.
    const int mm = plainMap ? std::min(255, m.mm + kMultiplierBonus) : int(m.mm);
    out.multiplier = std::uint8_t(mm);
    out.faults.petrolMean = m.pm < kMapFirstBase || m.pm > kMapLastBase;
    out.faults.multiplierMean = m.mm == 0;
    if (!out.faults.any()) {
        // With mm 100 and pm 100, d = 112, so index 1 gets 112, index 100 gets 100 and index 246
        // gets 86.
        const int d = mm - shapeOffset(m.pm);
        Bytes map(1 + kMapBytes);
        map[0] = kMapWrite;
        for (int i = 1; i <= kMapBytes; ++i)
            map[i] = std::uint8_t(std::clamp(d + shapeOffset(i), 0, 255));
        out.map = std::move(map);
    }
    // The tail is built even when faults refuse the map; its byte 12 carries the petrol mean.
    out.mapTail = Bytes(21, 0x00);
    out.mapTail[0] = kMapTail;
    out.mapTail[11] = 0x0A;
    out.mapTail[12] = m.pm;
    out.mapTail[13] = 0xFF;
    return out;
}

} // namespace qiro::adapt
