#pragma once
// Creating, painting and closing the main window; the Info tab's links.

#include "form/core.h"
#include "form/languages.h"
#include "form/link.h"

namespace qiro {

class Startup {
public:
    Startup(Core& c, Languages& lang, Link& link) : c_(c), lang_(lang), link_(link) {}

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
};

} // namespace qiro
