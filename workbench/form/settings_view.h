#pragma once
// Shows the controller's settings block in the settings controls, lists its
// registered-error log, hands the correction map and the service bytes on, and
// adapts the pages to the controller's generation. Writes controls only: it
// never queues a command.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "form/core.h"

namespace qiro {

namespace settings {
class Block;
}

class SettingsView {
public:
    explicit SettingsView(Core& c);

    // Keeps the block as the current Settings_block, then shows it.
    void Pokaz_ustawienia(const Bytes& block);
    // Shows the current Settings_block.
    void Pokaz_ustawienia();
    // "ver_1" or "ver_2"; any other text changes nothing.
    void Ustaw_wersja(const std::string& generation);
    // The user chose a cylinder count: the block takes the new count and mask
    // locally and is shown again.
    void Sel_cylChange();

    // The service concern takes the 65 service bytes (fewer from a short block).
    std::function<void(const Bytes&)> Odczyt_serwis;
    // Queues the cylinder-count command for Sel_cylChange (command 0x1B and its code).
    std::function<void(std::uint8_t code)> sendCylinderCount;
    // The map concern's redraw, called with an empty kind (full) after a decode.
    std::function<void(std::string_view kind)> Rysuj_mape;

private:
    std::vector<Control*> secondGenerationControls() const;
    void design();
    bool secondGeneration() const;
    void showCylinders(const settings::Block& b);
    void showSelectors(const settings::Block& b);
    void showChecks(const settings::Block& b);
    void showNumbers(const settings::Block& b);
    void showLevelSensor(const settings::Block& b);
    void showPetrolLimits(const settings::Block& b);
    void listLog(const settings::Block& b);
    void listOwnLog(const settings::Block& b);
    void loadMap(const settings::Block& b);
    void handOverService(const settings::Block& b);

    Core& c_;
    Window& w_;
};

// The map charts' "MAP [kPa]" axis follows the engine type: 256 turbo, else 100.
void showEngineTypeAxis(Window& w, const Variant& v);

} // namespace qiro
