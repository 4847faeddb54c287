/*
 * Declares the controls of the window frame as fields made through QIRO_CTL from the
 * ControlRegistry passed to the constructor: the top panel with the connect switch, the page
 * control and its sheets, the status bar, the main menu, and the Info and Help tabs. The three
 * Menu fields collect pointers to item fields of this same struct. The handler wiring walks these
 * lists, binding a handler to each port item and each language item, so adding an item to a list
 * is enough to wire it.
 */
#pragma once
// The window frame: panel, connect switch, page control, status bar, menus and the Info tab.

#include <array>

#include "form/controls.h"

namespace qiro {

// Members are initialised in declaration order, so reg is bound before any of the fields declared
// after it.
struct FrameControls {
    explicit FrameControls(ControlRegistry& r) : reg(r) {}
    ControlRegistry& reg;

    QIRO_CTL(Panel, Panel1Gora);
    QIRO_CTL(GroupBox, GroupBox5);
    QIRO_CTL(ToggleSwitch, Polacz_switch);
    QIRO_CTL(Panel, Error_Led);
    QIRO_CTL(ComboBox, szybkosc);
    QIRO_CTL(ComboBox, ComComboBox1);

    QIRO_CTL(TabControl, tab_control);
    QIRO_CTL(TabSheet, TabSheet1);
    QIRO_CTL(TabSheet, TabSheet2);
    QIRO_CTL(TabSheet, TabSheet3);
    QIRO_CTL(TabSheet, TabSheet4);
    QIRO_CTL(TabSheet, TabSheet5);
    QIRO_CTL(TabSheet, TabSheet7);
    QIRO_CTL(TabSheet, TabSheet8);
    QIRO_CTL(TabSheet, TabSheet9);
    QIRO_CTL(TabSheet, TabSheet6);
    QIRO_CTL(TabSheet, TabSheet10);
    QIRO_CTL(TabSheet, TabSheet11);
    QIRO_CTL(TabSheet, TabSheet12);

    QIRO_CTL(StatusBar, StatusBar1);

    // Main menu
    QIRO_CTL(MenuItem, Pliki1);
    QIRO_CTL(MenuItem, Odczyt1);
    QIRO_CTL(MenuItem, Zapis1);
    QIRO_CTL(MenuItem, Reset1);
    QIRO_CTL(MenuItem, Exit1);
    QIRO_CTL(MenuItem, PortCOM);
    QIRO_CTL(MenuItem, COM1);
    QIRO_CTL(MenuItem, COM2);
    QIRO_CTL(MenuItem, COM3);
    QIRO_CTL(MenuItem, COM4);
    QIRO_CTL(MenuItem, COM5);
    QIRO_CTL(MenuItem, COM6);
    QIRO_CTL(MenuItem, COM7);
    QIRO_CTL(MenuItem, COM8);
    QIRO_CTL(MenuItem, COM9);
    QIRO_CTL(MenuItem, COM10);
    QIRO_CTL(MenuItem, COM11);
    QIRO_CTL(MenuItem, COM12);
    QIRO_CTL(MenuItem, COM13);
    QIRO_CTL(MenuItem, COM14);
    QIRO_CTL(MenuItem, COM15);
    QIRO_CTL(MenuItem, COM16);
    QIRO_CTL(MenuItem, COM17);
    QIRO_CTL(MenuItem, COM18);
    QIRO_CTL(MenuItem, COM19);
    QIRO_CTL(MenuItem, COM20);
    QIRO_CTL(MenuItem, COM21);
    QIRO_CTL(MenuItem, COM22);
    QIRO_CTL(MenuItem, COM23);
    QIRO_CTL(MenuItem, COM24);
    QIRO_CTL(MenuItem, COM25);
    QIRO_CTL(MenuItem, COM26);
    QIRO_CTL(MenuItem, COM27);
    QIRO_CTL(MenuItem, COM28);
    QIRO_CTL(MenuItem, COM29);
    QIRO_CTL(MenuItem, COM30);
    QIRO_CTL(MenuItem, polacz);
    QIRO_CTL(MenuItem, rozlacz1);
    QIRO_CTL(MenuItem, Jazyk);
    QIRO_CTL(MenuItem, NiemieckiDE);
    QIRO_CTL(MenuItem, AngielskiGB);
    QIRO_CTL(MenuItem, PolskiPL);
    QIRO_CTL(MenuItem, Russian);
    QIRO_CTL(MenuItem, Ceski);
    QIRO_CTL(MenuItem, Turkish);
    QIRO_CTL(MenuItem, Thai);
    QIRO_CTL(MenuItem, Greek);

    // Each Menu holds pointers to fields of this object, so a copy of the struct would still point
    // at the original's items.
    Menu Pliki1Menu{{&Odczyt1, &Zapis1, &Reset1, &Exit1}};
    // Thirty port items, then connect and disconnect last; the port handler is bound to every item
    // except those two.
    Menu PortCOMMenu{{&COM1,  &COM2,  &COM3,  &COM4,  &COM5,  &COM6,  &COM7,  &COM8,
                      &COM9,  &COM10, &COM11, &COM12, &COM13, &COM14, &COM15, &COM16,
                      &COM17, &COM18, &COM19, &COM20, &COM21, &COM22, &COM23, &COM24,
                      &COM25, &COM26, &COM27, &COM28, &COM29, &COM30, &polacz, &rozlacz1}};
    // Each item here is bound to Check_jazyk, which is given the item that was clicked.
    Menu JazykMenu{{&NiemieckiDE, &AngielskiGB, &PolskiPL, &Russian, &Ceski, &Turkish, &Thai,
                    &Greek}};

    // Info tab
    QIRO_CTL(Panel, Panel1);
    QIRO_CTL(Image, Image1);
    // These four labels are the ones the startup concern binds click and hover handlers to.
    QIRO_CTL(Label, QIRO_Linl_label);
    QIRO_CTL(Label, QIRO_Linl_new_label);
    QIRO_CTL(Label, Label23);
    QIRO_CTL(Label, Label45);
    QIRO_CTL(Button, GNiemieckiDE);
    QIRO_CTL(Button, GAngielskiGB);
    QIRO_CTL(Button, GPolskiPL);
    QIRO_CTL(Button, GRussian);
    QIRO_CTL(Button, GCeski);
    QIRO_CTL(Button, GTurkish);
    QIRO_CTL(Button, GThai);
    QIRO_CTL(Button, GGreek);

    // Help tab
    QIRO_CTL(Memo, Help_Memo);
};

} // namespace qiro
