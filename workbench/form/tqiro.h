#pragma once
// The main window: builds every concern and wires them in one place.

#include <memory>

#include "form/adaptation.h"
#include "form/calibration.h"
#include "form/commands.h"
#include "form/core.h"
#include "form/curves.h"
#include "form/data_file.h"
#include "form/languages.h"
#include "form/launcher.h"
#include "form/link.h"
#include "form/link_events.h"
#include "form/link_window.h"
#include "form/live_view.h"
#include "form/map_editors.h"
#include "form/map_link.h"
#include "form/oscilloscope.h"
#include "form/service.h"
#include "form/settings_view.h"
#include "form/startup.h"

namespace qiro {

class Handlers;

class TQIRO {
public:
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LaunchEnv* launch = nullptr);
    // With linkEvents in place of the concerns behind the link (a test's recorder).
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents& linkEvents);
    ~TQIRO();
    TQIRO(const TQIRO&) = delete;
    TQIRO& operator=(const TQIRO&) = delete;

    // Every concern's handlers of its controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);

private:
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents* linkEvents,
          LaunchEnv* launch);
    // What one concern tells the others; defined with the wiring.
    class Events;
    std::unique_ptr<Events> events_;

public:
    Core core;
    Window& w;
    Languages languages;
    Link link;
    LinkWindow linkWindow;
    Startup startup;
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
};

} // namespace qiro
