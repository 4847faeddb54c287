#pragma once
// The concerns behind the composition root, each built once and wired to the
// others through the root's Events. Only the root reaches them (and the tests,
// through their own access).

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
#include "form/tqiro.h"

namespace qiro {

struct TQIRO::Concerns {
    Concerns(const Variant& v, Env& env, const SourceTable& texts, LinkEvents* linkEvents,
             LaunchEnv* launch);
    ~Concerns();
    Concerns(const Concerns&) = delete;
    Concerns& operator=(const Concerns&) = delete;

    std::unique_ptr<Events> events;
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
    Curves curves;
    MapLink mapLink;
    MapEditors mapEditors;
    Launcher launcher;
    Oscilloscope oscilloscope;
    Adaptation adaptation;
    Service service;
    DataFile dataFile;
};

} // namespace qiro
