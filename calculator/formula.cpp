/*
 * Computes the nozzle proposal: a base diameter from power per cylinder over maximum injection
 * time, scaled by the system and injector indices, plus two sine corrections. Each term is stored
 * as a float between steps.
 */
#include "formula.h"

#include <cmath>
#include <cstdint>

#include "number_format.h"

namespace kelm {
namespace {

using ext = long double;

// The decimal constants are 64-bit values widened for the arithmetic.
constexpr ext k005 = ext(0.05);
constexpr ext k0005 = ext(0.005);
constexpr ext k314 = ext(3.14);

// Up-down positions are read as signed 16-bit values.
ext position(int p) {
    return ext(static_cast<std::int16_t>(p));
}

} // namespace

int cylinderCount(int itemIndex) {
    static constexpr int counts[] = {3, 4, 5, 6, 8, 10, 12, 16};
    return itemIndex >= 0 && itemIndex < 8 ? counts[itemIndex] : 1;
}

// Example with the defaults (4 cylinders, 100, 14): tc is 0, q is 25 so pc ≈ 2·sin(3.14) ≈ 0.0032,
// and d = 100/4/14·1.1 ≈ 1.9643, giving a nozzle of ≈ 1.9675.
Terms compute(const Inputs &in) {
    const ext n = cylinderCount(in.cylinderItem);
    const ext p1 = position(in.enginePower);
    const ext p2 = position(in.maxInjectionTime);

    const float x = float((ext(14) - p2) * k005);
    const float tc = float(std::sin(ext(double(x))) * ext(-0.5f));

    const ext q = (p1 * ext(1.0f)) / (n * ext(1.0f));
    float pc;
    if (q >= ext(25.0f)) {
        const float y = float((q - ext(25.0f)) * k0005);
        pc = float(std::sin(ext(double(ext(y) + k314))) * ext(2.0f));
    } else {
        const float y = float((q - ext(25.0f)) * k005);
        pc = float(std::sin(ext(double(ext(y) + k314))) * ext(1.0f));
    }

    float d = float((p1 / n) / p2);
    d = float(ext(in.systemTypeIndex) * k005 * ext(d) + ext(d));
    d = float(ext(in.injectorTypeIndex) * k005 + ext(d));

    return Terms{d, tc, pc, ext(d) + ext(tc) + ext(pc)};
}

std::string memoText(const Terms &t, char sep) {
    return formatFixed(t.d, 2, sep) + " " + formatFixed(t.tc, 2, sep) + " " +
           formatFixed(t.pc, 2, sep);
}

std::string resultText(const Terms &t, char sep) {
    return formatFixed(t.nozzle, 3, sep);
}

} // namespace kelm
