#pragma once
// The instrument panel above the pages.

#include "form/controls.h"

namespace qiro {

struct InstrumentControls {
    explicit InstrumentControls(ControlRegistry& r) : reg(r) {}
    ControlRegistry& reg;

    QIRO_CTL(GroupBox, GroupBox4);
    QIRO_CTL(Panel, Zaplon_panel);
    QIRO_CTL(GroupBox, GroupBox8);
    QIRO_CTL(GroupBox, GroupBox6);
    QIRO_CTL(Instrument, BATERY_vpp);
    QIRO_CTL(Instrument, TempWoda);
    QIRO_CTL(Instrument, TempGaz);
    QIRO_CTL(Instrument, gaz_na_benzyna);
    QIRO_CTL(Instrument, RPM_zegar);
    QIRO_CTL(Instrument, Skala_PB_time);
    QIRO_CTL(Instrument, Skala_PB_time1);
    QIRO_CTL(Instrument, Skala_PB_time2);
    QIRO_CTL(Instrument, Skala_PB_time3);
    QIRO_CTL(Instrument, Skala_PB_time4);
    QIRO_CTL(Instrument, Skala_PB_time5);
    QIRO_CTL(Instrument, Skala_PB_time6);
    QIRO_CTL(Instrument, Skala_PB_time7);
    QIRO_CTL(Instrument, Skala_PB_time8);
    QIRO_CTL(Label, Label4);
    QIRO_CTL(Label, Label3);
    QIRO_CTL(Label, aaa);
};

} // namespace qiro
