#pragma once
// The main window: its state and every concern's handlers.

#include "form/adaptation.h"
#include "form/calibration.h"
#include "form/commands.h"
#include "form/core.h"
#include "form/curves.h"
#include "form/data_file.h"
#include "form/languages.h"
#include "form/launcher.h"
#include "form/link.h"
#include "form/link_calls.h"
#include "form/live_view.h"
#include "form/map_editors.h"
#include "form/map_link.h"
#include "form/oscilloscope.h"
#include "form/service.h"
#include "form/settings_view.h"
#include "form/startup.h"

namespace qiro {

class Handlers;

class TQIRO : public LinkCalls, public AdaptationPeers {
public:
    // Every concern's handlers of its controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LaunchEnv* launch = nullptr);
    ~TQIRO() override;
    TQIRO(const TQIRO&) = delete;
    TQIRO& operator=(const TQIRO&) = delete;

    Core core;
    Window& w;
    Languages languages;
    Startup startup;
    Link link;
    SettingsView settingsView;
    LiveView liveView;
    Commands commands;
    Calibration calibration;
    MapLink mapLink;
    MapEditors mapEditors;
    Launcher launcher;
    Oscilloscope oscilloscope;
    Curves curves;
    Adaptation adaptation;
    Service service;
    DataFile dataFile;

    void rozlacz1Click();

    // What the link hands to the other concerns.
    void Pokaz_ustawienia(const Bytes& settingsBlock) override;
    void Odczyt_serwis(const Bytes& service) override;
    void Pokaz_parametry(const Bytes& liveFrame) override;
    void Ustaw_wersja(const std::string& generation) override;
    void Zapis1ClickNoSender() override;
    Bytes completeServiceWrite(const Bytes& raw) override;
    void clearOscilloscopeChannels() override;
    void linkDropped() override;

    // What the adaptation asks of the service page and the map.
    void stampAdaptationDates() override;
    void przelicznikChange() override;
    int correctionMapValue(int mapIndex) const override;
};

} // namespace qiro
