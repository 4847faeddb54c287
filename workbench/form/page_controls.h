/*
 * Declares the controls of the Adaptacja, Mapa, Error, Oscyloskop and Serwis pages as members of
 * one struct, each built through QIRO_CTL against the shared ControlRegistry and grouped under its
 * page's comment; the form classes reach them by these member names.
 */
#pragma once
// Controls of the Adaptacja, Mapa, Error, Oscyloskop and Serwis pages.

#include "form/controls.h"

namespace qiro {

struct PageControls {
    explicit PageControls(ControlRegistry& r) : reg(r) {}
    // Must stay above the controls: members are initialised in declaration order, so MAPGrid's
    // initialiser, which takes reg, sees a bound reference only while reg is declared first.
    ControlRegistry& reg;

    // Adaptacja
    QIRO_CTL(Label, Label28);
    QIRO_CTL(Button, Button_start);
    QIRO_CTL(Button, Button_stop);
    QIRO_CTL(ProgressBar, Adaptacja_progres);
    QIRO_CTL(Label, Adaptacja_info);

    // Mapa
    QIRO_CTL(TabControl, PageControl1);
    QIRO_CTL(TabSheet, Typ_E);
    QIRO_CTL(TabSheet, TypB);
    QIRO_CTL(TabSheet, TypS);
    QIRO_CTL(Chart, Chart1);
    QIRO_CTL(Chart, Chart2);
    QIRO_CTL(Panel, PaintBox1);
    QIRO_CTL(Series, Series1);
    QIRO_CTL(Series, Series2);
    QIRO_CTL(Series, Series3);
    QIRO_CTL(Series, Series4);
    QIRO_CTL(Series, Series5);
    QIRO_CTL(Series, Series6);
    QIRO_CTL(Series, Series7);
    QIRO_CTL(Series, Series8);
    QIRO_CTL(Button, BitBtn1);
    QIRO_CTL(Button, BitBtn2);
    QIRO_CTL(Button, BitBtn1a);
    QIRO_CTL(Button, BitBtn2a);
    // Rows: multiplier 2.55 .. 0; columns: petrol time 1 .. 25.5 ms.
    Grid MAPGrid{reg, "MAPGrid", 247, 257};
    QIRO_CTL(Panel, Panel4);
    QIRO_CTL(Image, Image3);
    QIRO_CTL(Button, AbSpinButton1);
    QIRO_CTL(Button, Button3);
    QIRO_CTL(Panel, zoom);
    QIRO_CTL(Panel, zoom_S);
    QIRO_CTL(Button, lupa_button);
    QIRO_CTL(Edit, Ed_chart2);

    // Error
    QIRO_CTL(Label, Label19);
    QIRO_CTL(Label, Label18);
    QIRO_CTL(Memo, Actual_errors_Memo);
    QIRO_CTL(Button, Button2); // clears the registered-error log
    QIRO_CTL(Memo, Register_errors_memo);

    // Oscyloskop
    QIRO_CTL(RadioButton, RPM_LAMBDA1);
    QIRO_CTL(RadioButton, RPM_LAMBDA2);
    QIRO_CTL(RadioButton, OSC_PETROL_LPG);
    QIRO_CTL(RadioButton, TEMP_LPG_RED);
    QIRO_CTL(RadioButton, OSC_MAP_P1);
    QIRO_CTL(MiniTrend, Oscyloskop);
    QIRO_CTL(Label, Label5);
    QIRO_CTL(Label, Label6);

    // Serwis
    QIRO_CTL(Label, Data_pierwsza_adapt_Label);
    QIRO_CTL(Label, Data_ostatnia_adapt_Label);
    QIRO_CTL(GroupBox, Korekcja_box);
    QIRO_CTL(GroupBox, Praca_na_gazie_Box);
    QIRO_CTL(GroupBox, Praca_na_benzynie_Box);
    QIRO_CTL(GroupBox, Do_przegladu_Box);
    QIRO_CTL(Label, Za_godz_Label);
    QIRO_CTL(Label, Za_km_Label);
    QIRO_CTL(Button, Ustaw_przeglad_Button);
    QIRO_CTL(Label, km_Label);
    QIRO_CTL(Label, godz_Label);
    QIRO_CTL(Button, Kasuj_alarm_BitBtn);
    QIRO_CTL(Edit, Czas_gazu_Edit);
    QIRO_CTL(Edit, km_gaz_Edit);
    QIRO_CTL(Edit, Czas_benzyny_Edit);
    QIRO_CTL(Edit, km_benzyna_Edit);
    // Its rounded value is the factor Service uses for every km figure; Service limits it to
    // 30..70 and starts it at 40.
    QIRO_CTL(SpinEdit, przelicznik);
    QIRO_CTL(Edit, Do_Przeglad_Edit);
    QIRO_CTL(Edit, km_Do_Przeglad_Edit);
    // Service keeps za_godz and za_km in step: km = factor × hours, and km back to whole hours;
    // e.g. 10 h at factor 40 shows 400 km.
    QIRO_CTL(SpinEdit, za_godz);
    QIRO_CTL(SpinEdit, za_km);
    // Service disables both pickers; they only show the controller's adaptation days.
    QIRO_CTL(DateTimePicker, Data_Pierwsza_Pick);
    QIRO_CTL(DateTimePicker, Data_Ostatnia_Pick);
    QIRO_CTL(Edit, Data_Pierwsza_time);
    QIRO_CTL(Edit, Data_Ostatnia_time);
};

} // namespace qiro
