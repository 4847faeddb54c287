#pragma once
// Creating, painting and closing the main window; the Info tab's links.

#include <functional>

#include "form/core.h"
#include "form/languages.h"

namespace qiro {

class Handlers;

class Startup {
public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    Startup(Core& c, Languages& lang, std::function<void()> disconnect)
        : c_(c), lang_(lang), disconnect_(std::move(disconnect))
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

    // FormCreate's first step: the knot editor's initial state.
    std::function<void()> initKnotEditor;

private:
    void buildPortMenu();
    void loadPortSettings();
    void chooseLanguage();
    void labelMapGrid();
    Label* linkLabels(std::size_t i) const;

    Core& c_;
    Languages& lang_;
    std::function<void()> disconnect_;
};

} // namespace qiro
