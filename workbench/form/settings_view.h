#pragma once
// Shows the controller's settings block in the settings controls, lists its
// registered-error log, hands the correction map and the service bytes on, and
// adapts the pages to the controller's generation. Writes controls only: it
// never queues a command.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "form/core.h"

namespace qiro {

namespace settings {
class Block;
}

// What the settings view hands on to the concerns that follow it.
class SettingsViewEvents {
public:
    virtual ~SettingsViewEvents() = default;
    // The service concern takes the 65 service bytes (fewer from a short block).
    virtual void Odczyt_serwis(const Bytes& service) = 0;
    // Redraws the correction map in every editor ("" after a decode).
    virtual void Rysuj_mape(std::string_view kind) = 0;
};

class SettingsView {
public:
    SettingsView(Core& c, SettingsViewEvents& events);

    // Keeps the block as the current Settings_block, then shows it.
    void Pokaz_ustawienia(const Bytes& block);
    // Shows the current Settings_block.
    void Pokaz_ustawienia();
    // ver_1 or ver_2; none changes nothing.
    void Ustaw_wersja(Generation generation);
    // The user chose a cylinder count: the block takes the new count and mask
    // locally and is shown again. Returns the count's code for the controller.
    std::optional<std::uint8_t> Sel_cylChange();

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
    SettingsViewEvents& events_;
};

// The map charts' "MAP [kPa]" axis follows the engine type: 256 turbo, else 100.
void showEngineTypeAxis(Window& w, const Variant& v);

} // namespace qiro
