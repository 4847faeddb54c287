#pragma once
// State shared by every concern of the main window: the controls, the
// platform, the translation table, the controller's generation.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/correction_map.h"
#include "codec/translation_table.h"
#include "form/env.h"
#include "form/window.h"
#include "link/link_state.h"

namespace qiro {

using Bytes = std::vector<std::uint8_t>;
using link::Generation;
using link::LinkState;

// Settings of the port component, stored under Software\QIRO\ComPort1.
struct ComPortSettings {
    std::string port;
    std::string baudRate = "br9600";
    int customBaudRate = 7200; // the component's own custom rate until one is stored
    std::string stopBits = "sbOneStopBit";
    std::string dataBits = "dbEight";
    std::string parity = "prNone";
    std::string flowControl = "fcNone";
};

inline constexpr std::string_view kPortKey = "Software\\QIRO\\ComPort1";
inline constexpr std::string_view kLangKey = "Software\\QIRO\\Lang";

struct Core {
    Core(const Variant& v, Env& e, const SourceTable& texts);

    Window w;
    Env& env;
    TranslationTable Translation_table;
    std::string Current_language;
    ComPortSettings ComPort1;

    std::unique_ptr<Timer> Timer_Czekaj_na_odczyt;
    std::unique_ptr<Timer> Timer_Count;
    std::unique_ptr<Timer> Adaptacja_Timer;

    int Adaptation_step = -1;
    // Judged by the link from the handshake reply; none while unknown.
    Generation Controller_generation = Generation::none;

    // The last reply to 'f' or '&', head included; empty until the first one.
    Bytes Settings_block;
    // Multiplier x 100 per petrol time (index + 9) / 10 ms, index 1..246.
    CorrectionMap Correction_map{};

    const Variant& variant() const { return w.variant; }
    const std::string& text(int row) const { return Translation_table.text(row); }
    std::string text(std::string_view key) const { return Translation_table.message(key, {}); }
    // Stores the port settings and the language; reports a store failure.
    void storeSettings();
};

} // namespace qiro
