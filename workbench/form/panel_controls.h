/*
 * Declares the Panel Petrol page's controls as members of one struct built against the shared
 * ControlRegistry, plus pointer arrays over the level LEDs, level voltages and injector
 * corrections so that SettingsView can fill them by index.
 */
#pragma once
// The Panel Petrol page: engine, injection, sensors, switch-over conditions and the level group.

#include "form/controls.h"

namespace qiro {

struct PanelControls {
    explicit PanelControls(ControlRegistry& r) : reg(r) {}
    ControlRegistry& reg;

    QIRO_CTL(GroupBox, GroupBox25);
    QIRO_CTL(Label, Label34);
    // SettingsView lists 3, 4, 5, 6 and 8 cylinders here; the selected index picks the cylinder
    // code and active-injector mask that Sel_cylChange writes into the settings block.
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
    QIRO_CTL(CheckBox, Check_Injector_plus);

    QIRO_CTL(GroupBox, GroupBox12);
    QIRO_CTL(ComboBox, Sel_Typ_wtrysku);
    QIRO_CTL(GroupBox, GroupBox15);
    // Both are set from the block's CNG option bit; SettingsView raises LPG_RadioButton.tag to 1
    // while it sets them, as a mark that the change comes from the decode.
    QIRO_CTL(RadioButton, LPG_RadioButton);
    QIRO_CTL(RadioButton, CNG_RadioButton);
    QIRO_CTL(GroupBox, GroupBox19);
    QIRO_CTL(Label, Label20);
    QIRO_CTL(ComboBox, P1_MAP_changer);
    QIRO_CTL(Label, Label21);
    QIRO_CTL(ComboBox, T_RED_changer);
    QIRO_CTL(Label, Label22);
    QIRO_CTL(ComboBox, T_GAZ_changer);
    QIRO_CTL(GroupBox, GroupBox14);
    QIRO_CTL(Label, P_pracy_changer_label);
    // Both pressure spins run 0.40..2.50 bar in steps of 0.01; the block holds bar × 100, so a
    // byte of 57 shows 0.57.
    QIRO_CTL(SpinEdit, P_pracy_changer);
    QIRO_CTL(Label, P_min_changer_label);
    QIRO_CTL(SpinEdit, P_min_changer);

    QIRO_CTL(GroupBox, GroupBox17);
    QIRO_CTL(Label, Label24);
    QIRO_CTL(CheckBox, Check_by_first);
    QIRO_CTL(Label, T_zwloki_changer_Label);
    QIRO_CTL(SpinEdit, T_zwloki_changer);
    QIRO_CTL(Label, RPM_Max_To_Petrol_Label);
    QIRO_CTL(SpinEdit, RPM_Max_To_Petrol);
    QIRO_CTL(Label, RPM_Min_To_Petrol_Label);
    QIRO_CTL(SpinEdit, RPM_Min_To_Petrol);
    QIRO_CTL(Label, Min_Temp_Petrol_changer_label);
    QIRO_CTL(SpinEdit, Min_Temp_Petrol_changer);
    QIRO_CTL(GroupBox, GroupBox13);
    QIRO_CTL(Label, Temp_LPG_changer_label);
    QIRO_CTL(SpinEdit, Temp_LPG_changer);
    QIRO_CTL(Label, T_przel_to_LPG_label);
    QIRO_CTL(SpinEdit, T_przel_to_LPG);
    QIRO_CTL(Label, T_CYL_seqence_label);
    QIRO_CTL(SpinEdit, T_CYL_seqence);
    // The decode checks it exactly when the cylinder sequence time is 0; it is present only where
    // the variant's decode has a full-group box.
    QIRO_CTL(CheckBox, Full_group_CheckBox);
    QIRO_CTL(Label, RPM_Prog_przel_Label);
    QIRO_CTL(SpinEdit, RPM_Prog_przel);
    // The petrol-map lock flag, never shown.
    QIRO_CTL(CheckBox, wykres_CheckBox);

    // Level group "Wskaznik poziomu"
    QIRO_CTL(GroupBox, GroupBox18);
    QIRO_CTL(Label, Label16);
    QIRO_CTL(Label, Label17);
    QIRO_CTL(Led, Gaz_led_1p);
    QIRO_CTL(Led, Gaz_led_2p);
    QIRO_CTL(Led, Gaz_led_3p);
    QIRO_CTL(Led, Gaz_led_4p);
    QIRO_CTL(Edit, U_zbiornika);
    QIRO_CTL(Edit, Ch_U_LPG_1);
    QIRO_CTL(Edit, Ch_U_LPG_2);
    QIRO_CTL(Edit, Ch_U_LPG_3);
    QIRO_CTL(Edit, Ch_U_LPG_4);
    QIRO_CTL(ComboBox, Rodz_czuj_LPG);
    // Outside the group; shown under the calibration edit being adjusted.
    QIRO_CTL(Slider, Ch_U_LPG_changer);
    // Entry i belongs to level point i + 1; SettingsView shows each voltage edit as its block byte
    // divided by 51, so a byte of 102 shows 2.
    Led* levelLedsPanel[4] = {&Gaz_led_1p, &Gaz_led_2p, &Gaz_led_3p, &Gaz_led_4p};
    Edit* levelVoltages[4] = {&Ch_U_LPG_1, &Ch_U_LPG_2, &Ch_U_LPG_3, &Ch_U_LPG_4};

    QIRO_CTL(Panel, Panel_korekta);
    QIRO_CTL(SpinEdit, Kor_1);
    QIRO_CTL(SpinEdit, kor_2);
    QIRO_CTL(SpinEdit, kor_3);
    QIRO_CTL(SpinEdit, kor_4);
    QIRO_CTL(SpinEdit, kor_5);
    QIRO_CTL(SpinEdit, kor_6);
    QIRO_CTL(SpinEdit, kor_7);
    QIRO_CTL(SpinEdit, kor_8);
    // Entry i is the correction of cylinder i + 1, spin range -20..20; the block byte minus 128 is
    // shown, so 120 shows -8, and only entries below the variant's cylinder count are present.
    SpinEdit* corrections[8] = {&Kor_1, &kor_2, &kor_3, &kor_4, &kor_5, &kor_6, &kor_7, &kor_8};
    QIRO_CTL(Button, Dobor_Kelm_BitBtn);

    // The OBD II page of the oldest build: a placeholder nothing uses.
    QIRO_CTL(GroupBox, ParametryOBD2);
    QIRO_CTL(Label, Label26);
    QIRO_CTL(GroupBox, GroupBox20);
    QIRO_CTL(GroupBox, GroupBox21);
    QIRO_CTL(Label, Label25);
};

} // namespace qiro
