#pragma once
// Creating, painting and closing the main window; the Info tab's links.

#include "form/core.h"
#include "form/languages.h"
#include "form/link.h"

namespace qiro {

class Handlers;

// What start-up asks of the other concerns.
class StartupEvents {
public:
    virtual ~StartupEvents() = default;
    // FormCreate's first step: the knot editor's initial state.
    virtual void initKnotEditor() = 0;
};

class Startup {
public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    Startup(Core& c, Languages& lang, Link& link, StartupEvents& events)
        : c_(c), lang_(lang), link_(link), events_(events)
    {
    }

    void FormCreate();
    void FormPaint();
    void FormClose();
    void Exit1Click();
    void QIRO_Linl_labelClick(Control* sender);
    void QIRO_Linl_labelMouseMove(Control* sender);
    void Panel1MouseMove();

    bool smallScreen() const;

private:
    void buildPortMenu();
    void loadPortSettings();
    void chooseLanguage();
    void labelMapGrid();
    Label* linkLabels(std::size_t i) const;

    Core& c_;
    Languages& lang_;
    Link& link_;
    StartupEvents& events_;
};

} // namespace qiro
