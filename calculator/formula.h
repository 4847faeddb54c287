#pragma once
// The nozzle proposal: three terms kept as 32-bit floats, extended precision
// between the stores.

#include <string>

namespace kelm {

struct Inputs {
    int enginePower = 100;     // P1, HP: position of UpDown1
    int cylinderItem = 1;      // item index of ComboBox2, -1 for none
    int maxInjectionTime = 14; // P2, ms: position of UpDown2
    int systemTypeIndex = 2;   // i3: item index of ComboBox3
    int injectorTypeIndex = 0; // i1: item index of ComboBox1
};

struct Terms {
    float d;            // BaseDiameter
    float tc;           // TimeCorrection
    float pc;           // PowerCorrection
    long double nozzle; // d + tc + pc
};

// 3, 4, 5, 6, 8, 10, 12, 16 for items 0..7, else 1.
int cylinderCount(int itemIndex);
Terms compute(const Inputs &in);

// The memo line and the result field of one computation.
std::string memoText(const Terms &t, char decimalSeparator);
std::string resultText(const Terms &t, char decimalSeparator);

} // namespace kelm
