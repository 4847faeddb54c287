#pragma once
// The main window: its state and every concern's handlers.

#include "form/core.h"
#include "form/languages.h"
#include "form/startup.h"

namespace qiro {

class TQIRO {
public:
    TQIRO(const Variant& v, Env& env, const SourceTable& texts);
    TQIRO(const TQIRO&) = delete;
    TQIRO& operator=(const TQIRO&) = delete;

    Core core;
    Window& w;
    Languages languages;
    Startup startup;

    void rozlacz1Click();
};

} // namespace qiro
