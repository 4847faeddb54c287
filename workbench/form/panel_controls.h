#pragma once
// The Panel Petrol page: engine, injection, sensors, switch-over conditions and the level group.

#include "form/controls.h"

namespace qiro {

struct PanelControls {
    explicit PanelControls(ControlRegistry& r) : reg(r) {}
    ControlRegistry& reg;

    QIRO_CTL(GroupBox, GroupBox25);
    QIRO_CTL(Label, Label34);
    QIRO_CTL(ComboBox, Sel_cyl);
    QIRO_CTL(Label, Label35);
    QIRO_CTL(ComboBox, Sel_Impuls);
    QIRO_CTL(Label, Label36);
    QIRO_CTL(ComboBox, Sel_RPM_signal);
    QIRO_CTL(Label, Label37);
    QIRO_CTL(ComboBox, Sel_Typ_silnika);
    QIRO_CTL(Label, Label38);
    QIRO_CTL(ComboBox, Sel_Typ_wtrysku_Petrol);
    QIRO_CTL(Label, Label39);
    QIRO_CTL(ComboBox, ComboBox17);
    QIRO_CTL(Label, Label40);

    QIRO_CTL(GroupBox, GroupBox12);
    QIRO_CTL(GroupBox, GroupBox15);
    QIRO_CTL(GroupBox, GroupBox19);
    QIRO_CTL(Label, Label20);
    QIRO_CTL(Label, Label21);
    QIRO_CTL(Label, Label22);
    QIRO_CTL(GroupBox, GroupBox14);
    QIRO_CTL(Label, P_pracy_changer_label);
    QIRO_CTL(Slider, P_pracy_changer);

    QIRO_CTL(GroupBox, GroupBox17);
    QIRO_CTL(Label, Label24);
    QIRO_CTL(Label, T_zwloki_changer_Label);
    QIRO_CTL(Instrument, T_zwloki_changer);
    QIRO_CTL(GroupBox, GroupBox13);
    QIRO_CTL(Label, Temp_LPG_changer_label);
    QIRO_CTL(Instrument, Temp_LPG_changer);
    QIRO_CTL(Label, T_przel_to_LPG_label);
    QIRO_CTL(Instrument, T_przel_to_LPG);
    QIRO_CTL(Label, T_CYL_seqence_label);
    QIRO_CTL(Instrument, T_CYL_seqence);

    QIRO_CTL(GroupBox, GroupBox18);
    QIRO_CTL(Label, Label16);
    QIRO_CTL(Label, Label17);

    QIRO_CTL(Panel, Panel_korekta);
    QIRO_CTL(Button, Dobor_Kelm_BitBtn);

    // The OBD II page of the oldest build: a placeholder nothing uses.
    QIRO_CTL(Label, Label26);
    QIRO_CTL(GroupBox, GroupBox20);
    QIRO_CTL(GroupBox, GroupBox21);
    QIRO_CTL(Label, Label25);
};

} // namespace qiro
