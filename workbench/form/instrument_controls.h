/*
 * Declares the instrument panel's controls as fields made through QIRO_CTL from a shared
 * ControlRegistry: gauges, scales, labels, LEDs, the fuel switch, and the per-cylinder bars and
 * radios. Arrays of pointers into the same object group the per-cylinder and per-level controls in
 * index order. The handler wiring walks cylinderLeds and cylinderRadios to bind one handler per
 * element.
 */
#pragma once
// The instrument panel above the pages.

#include "form/controls.h"

namespace qiro {

// reg is declared first, so it is bound before any field declared after it is initialised.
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

    QIRO_CTL(Led, rezerwa_led_gora);
    QIRO_CTL(Led, Rezerwa_led_panel);
    QIRO_CTL(Led, Cyl_0_led);
    QIRO_CTL(Led, Cyl_1_led);
    QIRO_CTL(Led, Cyl_2_led);
    QIRO_CTL(Led, Cyl_3_led);
    QIRO_CTL(Led, Cyl_4_led);
    QIRO_CTL(Led, Cyl_5_led);
    QIRO_CTL(Led, Cyl_6_led);
    QIRO_CTL(Led, Cyl_7_led);
    // Index i holds Cyl_i_led, from 0 to 7; the commands concern binds each LED's click here and
    // passes the LED itself.
    Led* cylinderLeds[8] = {&Cyl_0_led, &Cyl_1_led, &Cyl_2_led, &Cyl_3_led,
                            &Cyl_4_led, &Cyl_5_led, &Cyl_6_led, &Cyl_7_led};

    QIRO_CTL(Instrument, lambda_1);
    QIRO_CTL(Instrument, lambda_2);
    QIRO_CTL(Instrument, RPM_Edit);
    QIRO_CTL(Instrument, Slala_P_MAP);
    QIRO_CTL(Instrument, P_MAP_edit);
    QIRO_CTL(Instrument, Skala_P1_MAP);
    QIRO_CTL(Instrument, P1_MAP_edit);
    QIRO_CTL(ToggleSwitch, paliwo_Switch);
    QIRO_CTL(Led, Gaz_led_1g);
    QIRO_CTL(Led, Gaz_led_2g);
    QIRO_CTL(Led, Gaz_led_3g);
    QIRO_CTL(Led, Gaz_led_4g);
    // Four gas-level LEDs; index 0 is Gaz_led_1g.
    Led* levelLedsTop[4] = {&Gaz_led_1g, &Gaz_led_2g, &Gaz_led_3g, &Gaz_led_4g};

    // Per-cylinder petrol and gas bars with the cylinder LEDs and radios.
    QIRO_CTL(Panel, Panel5);
    QIRO_CTL(Instrument, gaz_slupek_1);
    QIRO_CTL(Instrument, gaz_slupek_2);
    QIRO_CTL(Instrument, gaz_slupek_3);
    QIRO_CTL(Instrument, gaz_slupek_4);
    QIRO_CTL(Instrument, gaz_slupek_5);
    QIRO_CTL(Instrument, gaz_slupek_6);
    QIRO_CTL(Instrument, gaz_slupek_7);
    QIRO_CTL(Instrument, gaz_slupek_8);
    QIRO_CTL(Instrument, Skala_LPG_time);
    QIRO_CTL(Instrument, Skala_LPG_time1);
    QIRO_CTL(RadioButton, Cyl_0_show);
    QIRO_CTL(RadioButton, Cyl_1_show);
    QIRO_CTL(RadioButton, Cyl_2_show);
    QIRO_CTL(RadioButton, Cyl_3_show);
    QIRO_CTL(RadioButton, Cyl_4_show);
    QIRO_CTL(RadioButton, Cyl_5_show);
    QIRO_CTL(RadioButton, Cyl_6_show);
    QIRO_CTL(RadioButton, Cyl_7_show);
    // The bars start at Skala_PB_time1, so index 0 is bar 1; Skala_PB_time itself is in none of
    // these arrays.
    Instrument* petrolBars[8] = {&Skala_PB_time1, &Skala_PB_time2, &Skala_PB_time3,
                                 &Skala_PB_time4, &Skala_PB_time5, &Skala_PB_time6,
                                 &Skala_PB_time7, &Skala_PB_time8};
    Instrument* gasBars[8] = {&gaz_slupek_1, &gaz_slupek_2, &gaz_slupek_3, &gaz_slupek_4,
                              &gaz_slupek_5, &gaz_slupek_6, &gaz_slupek_7, &gaz_slupek_8};
    // Index i holds Cyl_i_show; the live view binds each radio's click to RadioButtonxClick and
    // passes the radio.
    RadioButton* cylinderRadios[8] = {&Cyl_0_show, &Cyl_1_show, &Cyl_2_show, &Cyl_3_show,
                                      &Cyl_4_show, &Cyl_5_show, &Cyl_6_show, &Cyl_7_show};
};

} // namespace qiro
