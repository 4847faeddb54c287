#pragma once
// The main window TQIRO as plain state: every control under its own name.

#include <string>

#include "form/frame_controls.h"
#include "form/instrument_controls.h"
#include "form/page_controls.h"
#include "form/panel_controls.h"
#include "profiles/variant.h"

namespace qiro {

struct FormState {
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    bool centered = true;     // placed in the screen's centre at start
    bool pinned = false;      // moved back to left, top at every repaint
    bool minimizeIcon = true; // border icon
    bool enabled = true;
    bool closeRequested = false; // the view closes the window
};

struct Window : ControlRegistry, FrameControls, PanelControls, InstrumentControls, PageControls {
    explicit Window(const Variant& v);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const Variant& variant;
    FormState form;
    RadioGroup fuelKind, cylinderShown, oscilloscopeChannel;

    ControlRegistry& registry() { return *this; }

    std::vector<Control*> presentControls() const;
    TabSheet* tab(std::string_view name) const;
};

} // namespace qiro
