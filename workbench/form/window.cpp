/*
 * Builds the main window's controls for one build variant and answers lookups over them. The
 * constructor sets the frame from the variant and keeps only the variant's pages, in its order. It
 * groups the radio buttons, styles the instruments, sets fixed captions and marks which controls
 * are present for the build. The OBD controls copy TabSheet6's presence, so they depend on the
 * page loop running first. presentControls and tab then filter all controls by presence and by
 * kind.
 */
#include "form/window.h"

namespace qiro {

Window::Window(const Variant& v)
    : FrameControls(registry()), PanelControls(registry()), InstrumentControls(registry()),
      PageControls(registry()), variant(v)
{
    form.caption = std::string(v.caption);
    form.width = v.width;
    form.height = v.height;
    form.centered = v.centred;
    // Only the build without small-screen handling keeps the default border
    // icons, minimise included.
    form.minimizeIcon = !v.smallScreenHandling;

    // Pages in the build's order; pages of other builds are absent.
    for (auto* c : all())
        if (c->kind() == Control::Kind::TabSheet && c->name().rfind("Typ", 0) != 0)
            c->present = false;
    // Sheets whose name starts with Typ were skipped above because they belong to PageControl1.
    // Each listed tab becomes present again and is appended, so page indexes follow the variant's
    // tab order.
    for (const auto& t : v.tabs) {
        auto* sheet = static_cast<TabSheet*>(find(t.name));
        sheet->present = true;
        sheet->caption = std::string(t.caption);
        sheet->tabVisible = t.shown;
        sheet->enabled = t.enabled;
        tab_control.pages.push_back(sheet);
    }
    // The first listed page starts as the current one.
    tab_control.activePage = 0;

    // Each member radio button gets a back pointer to its group, in addition to the group's own
    // member list.
    auto group = [](RadioGroup& g, std::vector<RadioButton*> members) {
        g.members = std::move(members);
        for (auto* r : g.members)
            r->group = &g;
    };
    group(fuelKind, {&LPG_RadioButton, &CNG_RadioButton});
    group(cylinderShown, {std::begin(cylinderRadios), std::end(cylinderRadios)});
    group(oscilloscopeChannel,
          {&OSC_PETROL_LPG, &OSC_MAP_P1, &TEMP_LPG_RED, &RPM_LAMBDA1, &RPM_LAMBDA2});

    using S = InstrumentStyle;
    RPM_zegar.style = S::Dial;
    TempWoda.style = TempGaz.style = S::Thermometer;
    for (auto* i : {&RPM_Edit, &BATERY_vpp, &P_MAP_edit, &P1_MAP_edit})
        i->style = S::Readout;
    for (auto* i : {&gaz_na_benzyna, &lambda_1, &lambda_2, &Slala_P_MAP, &Skala_P1_MAP})
        i->style = S::HorizontalBar;
    for (auto* i : {&Skala_PB_time, &Skala_PB_time1, &Skala_PB_time2, &Skala_PB_time3,
                    &Skala_PB_time4, &Skala_PB_time5, &Skala_PB_time6, &Skala_PB_time7,
                    &Skala_PB_time8, &Skala_LPG_time, &Skala_LPG_time1})
        i->style = S::VerticalBar;
    for (auto* i : gasBars)
        i->style = S::VerticalBar;

    RPM_LAMBDA1.caption = "RPM / LAMBDA 1[V]";
    RPM_LAMBDA2.caption = "RPM / LAMBDA 2[V]";
    Error_Led.caption = "*  *  *  E r r o r  *  *  *";
    Error_Led.visible = false;
    GroupBox5.caption = "Port COM";
    Polacz_switch.textOff = "Rozłączony";
    Polacz_switch.textOn = "* * *";
    // The fuel switch shows the fuel the controller reports.
    paliwo_Switch.togglesOnClick = false;
    // The speed box holds the single value 7200 and is hidden and disabled.
    szybkosc.items = {"7200"};
    szybkosc.visible = false;
    szybkosc.enabled = false;
    ComComboBox1.visible = false;
    // The port box stays hidden but is present only in builds with the selection box, which
    // startup fills with the listed ports.
    ComComboBox1.present = v.portSelectionBox;

    StatusBar1.panels.push_back({"QIRO ver.", v.statusPanel0Width, false});
    // A second panel is added only when the variant asks for more than one.
    if (v.statusPanels > 1)
        StatusBar1.panels.push_back({" Ostatnie połączenie z PC : ", 0, true});

    Pliki1.caption = "Plik";
    Odczyt1.caption = "Odczyt";
    Zapis1.caption = "Zapis";
    Reset1.caption = "Reset";
    Exit1.caption = "Exit";
    // The read, write and reset menu items are hidden and disabled.
    for (auto* m : {&Odczyt1, &Zapis1, &Reset1}) {
        m->visible = false;
        m->enabled = false;
    }
    PortCOM.caption = "Porty";
    // Needs at least 30 port items. They get the captions "1" to "30"; startup later renames those
    // that match a present port and removes the rest.
    for (int i = 0; i < 30; ++i)
        PortCOMMenu.items[i]->caption = std::to_string(i + 1);
    polacz.caption = "Połącz";
    rozlacz1.caption = "Rozłącz";
    Jazyk.caption = "Język";
    // Item i takes the caption of kAllLanguages[i] and is present only if i is below the build's
    // language count, and its flag button follows the item's presence; with three languages, items
    // 0 to 2 and their flags are present.
    for (std::size_t i = 0; i < JazykMenu.items.size(); ++i) {
        auto* item = JazykMenu.items[i];
        const auto& lang = kAllLanguages[i];
        item->caption = std::string(lang.caption);
        item->present = i < v.languages.size();
        static_cast<Button*>(find(lang.flag))->present = item->present;
    }
    // PolskiPL starts checked; startup checks the stored language later.
    PolskiPL.checked = true;

    Image1.resource = "info.jpg";
    // Label23 is shown only with exactly two link labels, while the new label and Label45 exist
    // only with more than two.
    Label23.visible = v.linkLabels == 2;
    QIRO_Linl_new_label.present = v.linkLabels > 2;
    Label45.present = v.linkLabels > 2;

    // Build-specific controls.
    Dobor_Kelm_BitBtn.present = v.calculator;
    // The grid control and its three Typ pages exist only in builds with the map grid.
    PageControl1.present = Typ_E.present = TypB.present = TypS.present = v.mapGrid;
    PageControl1.pages = {&Typ_E, &TypB, &TypS};
    Typ_E.caption = "Typ 1";
    TypB.caption = "Typ 2";
    TypS.caption = "Typ 3";
    MAPGrid.present = v.mapGrid;
    // The OBD page's own controls.
    for (auto* c : {static_cast<Control*>(&ParametryOBD2), static_cast<Control*>(&Label26),
                    static_cast<Control*>(&GroupBox20),
                    static_cast<Control*>(&GroupBox21), static_cast<Control*>(&Label25)})
        c->present = TabSheet6.present;
    Instrument* perCylinder[] = {&Skala_PB_time1, &Skala_PB_time2, &Skala_PB_time3,
                                 &Skala_PB_time4, &Skala_PB_time5, &Skala_PB_time6,
                                 &Skala_PB_time7, &Skala_PB_time8};
    // With v.cylinders of 4, bars 1 to 4 are present and 5 to 8 are absent; the cylinder LEDs
    // below follow the same rule.
    for (int i = 0; i < 8; ++i)
        perCylinder[i]->present = i < v.cylinders;
    // The summary petrol bar depends on the decode setting, not on the cylinder count.
    Skala_PB_time.present = v.decode.summaryPetrolBar;
    for (int i = 0; i < 8; ++i)
        cylinderLeds[i]->present = i < v.cylinders;
    // The correction, work-time, service and adaptation-date controls exist only when the
    // variant's generations setting is set.
    for (auto* c : {static_cast<Control*>(&Panel_korekta), static_cast<Control*>(&Korekcja_box),
                    static_cast<Control*>(&Praca_na_gazie_Box),
                    static_cast<Control*>(&Praca_na_benzynie_Box),
                    static_cast<Control*>(&Do_przegladu_Box),
                    static_cast<Control*>(&Data_pierwsza_adapt_Label),
                    static_cast<Control*>(&Data_ostatnia_adapt_Label),
                    static_cast<Control*>(&Za_godz_Label), static_cast<Control*>(&Za_km_Label),
                    static_cast<Control*>(&Ustaw_przeglad_Button), static_cast<Control*>(&km_Label),
                    static_cast<Control*>(&godz_Label),
                    static_cast<Control*>(&Kasuj_alarm_BitBtn), static_cast<Control*>(&BitBtn1a),
                    static_cast<Control*>(&BitBtn2a)})
        c->present = v.generations;
}

std::vector<Control*> Window::presentControls() const
{
    // Keeps the order of all(), leaving out absent controls.
    std::vector<Control*> out;
    for (auto* c : all())
        if (c->present)
            out.push_back(c);
    return out;
}

TabSheet* Window::tab(std::string_view name) const
{
    auto* c = find(name);
    // Returns nullptr when no control has the name or when that control is not a tab sheet.
    return c && c->kind() == Control::Kind::TabSheet ? static_cast<TabSheet*>(c) : nullptr;
}

} // namespace qiro
