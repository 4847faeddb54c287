/*
 * Lists, for each build layout, which translation-table rows label which window controls, and
 * which rows are copied into column 0 on a language switch. The newest build's rows form the base
 * list, and dial rows are added where the build has dials. The Rows121 layout numbers its rows
 * differently. For it, labelRows() renumbers the base list through oldRow(), drops rows that
 * layout lacks, and adds its own cylinder bars and extra labels.
 */
#include "form/languages.h"

namespace qiro {
namespace {

using P = LabelProp;

// The newest build's rows. Units and line breaks stand above the interval names.
const std::vector<RowLabel>& newestRows()
{
    // One row may label several controls: rows 31, 79, 80 and 88 each appear twice. A prefix such
    // as "ms\r\n" is put before the translated text.
    static const std::vector<RowLabel> rows = {
        {23, "BATERY_vpp", P::Name1},
        {24, "Skala_PB_time", P::Name2},
        {25, "Label4"},
        {26, "aaa"},
        {27, "GroupBox4"},
        {28, "Zaplon_panel"},
        {29, "GroupBox8"},
        {30, "TempWoda", P::Name1},
        {31, "TempGaz", P::Name1},
        {31, "gaz_na_benzyna", P::ValueUnit, 0, "% "},
        {32, "GroupBox5"},
        {33, "Polacz_switch", P::TextOff},
        {34, "TabSheet1"},
        {35, "GroupBox25"},
        {36, "Label35"},
        {37, "Label36"},
        {38, "Label37"},
        {39, "Label38"},
        {40, "Label39"},
        {41, "Label40"},
        {42, "Sel_cyl", P::Item, 0},
        {43, "Sel_cyl", P::Item, 1},
        {44, "Sel_cyl", P::Item, 2},
        {45, "Sel_cyl", P::Item, 3},
        {46, "Sel_cyl", P::Item, 4},
        {47, "Sel_Typ_wtrysku_Petrol", P::Item, 0},
        {48, "Sel_Impuls", P::Item, 0},
        {49, "Sel_Impuls", P::Item, 1},
        {50, "Sel_Impuls", P::Item, 2},
        {51, "Sel_Impuls", P::Item, 3},
        {52, "Sel_Impuls", P::Item, 4},
        {53, "Sel_Impuls", P::Item, 5},
        {54, "Sel_Impuls", P::Item, 6},
        {55, "ComboBox17", P::Item, 0},
        {56, "ComboBox17", P::Item, 1},
        {58, "GroupBox12"},
        {59, "GroupBox15"},
        {60, "GroupBox19"},
        {61, "Label20"},
        {62, "Label21"},
        {63, "Label22"},
        {64, "GroupBox14"},
        {65, "P_pracy_changer_label"},
        {66, "TabSheet3"},
        {67, "Label28"},
        {68, "TabSheet4"},
        {69, "Chart1", P::LeftAxisTitle},
        {70, "PaintBox1", P::Hint},
        {71, "Series1", P::Title},
        {72, "Series2", P::Title},
        {73, "Series3", P::Title},
        {74, "Series4", P::Title},
        {75, "Series5", P::Title},
        {76, "Series7", P::Title},
        {77, "Series6", P::Title},
        {78, "Series8", P::Title},
        {79, "BitBtn1"},
        {79, "BitBtn1a"},
        {80, "BitBtn2"},
        {80, "BitBtn2a"},
        {81, "Label19"},
        {82, "Label18"},
        {83, "TabSheet7"},
        {84, "OSC_PETROL_LPG"},
        {85, "TEMP_LPG_RED"},
        {87, "Label5"},
        {88, "Label6"},
        {88, "Label3"},
        {90, "GroupBox17"},
        {91, "Label24"},
        {92, "T_zwloki_changer_Label", P::Caption, 0, "ms\r\n"},
        {93, "GroupBox13"},
        {94, "Temp_LPG_changer_label", P::Caption, 0, "°C\r\n"},
        {95, "T_przel_to_LPG_label", P::Caption, 0, "s\r\n"},
        {96, "T_CYL_seqence_label", P::Caption, 0, "ms\r\n"},
        {97, "GroupBox18"},
        {98, "Label16"},
        {99, "Label17"},
        {105, "Pliki1"},
        {106, "Odczyt1"},
        {107, "Zapis1"},
        {108, "PortCOM"},
        {109, "polacz"},
        {110, "rozlacz1"},
        {111, "Jazyk"},
        {112, "Label34"},
        {113, "GroupBox6"},
        {114, "TabSheet5"},
        {115, "TabSheet12"},
        {116, "Button_start"},
        {117, "Button_stop"},
        {118, "Panel_korekta"},
        {119, "TabSheet10"},
        {120, "StatusBar1", P::StatusPanel1},
        {121, "Data_pierwsza_adapt_Label"},
        {122, "Data_ostatnia_adapt_Label"},
        {123, "Korekcja_box"},
        {124, "Praca_na_gazie_Box"},
        {125, "Praca_na_benzynie_Box"},
        {126, "Do_przegladu_Box"},
        {127, "Za_godz_Label"},
        {128, "Za_km_Label"},
        {129, "Ustaw_przeglad_Button"},
        {130, "km_Label"},
        {135, "godz_Label"},
        {136, "Kasuj_alarm_BitBtn", P::Hint},
        {138, "Help_Memo", P::MemoText},
        {139, "QIRO_Linl_label"},
        {142, "Label23"},
        {140, "QIRO_Linl_new_label"},
        {144, "Label45"},
        {145, "Dobor_Kelm_BitBtn", P::TextOnOff},
    };
    return rows;
}

// The dials and pages of the builds with dials; numbered as the newest build.
const std::vector<RowLabel>& dialRows()
{
    // These numbers repeat some newest rows (65, 92, 94, 95, 96): there they label the captions,
    // here the dial names.
    static const std::vector<RowLabel> rows = {
        {57, "TabSheet2"},
        {86, "TabSheet8"},
        {89, "TabSheet9"},
        {65, "P_pracy_changer", P::Name1},
        {92, "T_zwloki_changer", P::Name2},
        {94, "Temp_LPG_changer", P::Name2},
        {95, "T_przel_to_LPG", P::Name2},
        {96, "T_CYL_seqence", P::Name2},
    };
    return rows;
}

// The oldest build numbers its rows on its own: newest 23..87 are its 21..85,
// newest 88..113 its 94..119; its 86..93 name the cylinders.
int oldRow(int newest)
{
    // Worked through: newest 50 becomes 48, newest 100 becomes 106, and 138 becomes 120. Rows 21,
    // 22, 114 to 137 and 139 up become -1, meaning the oldest build has no such row.
    if (newest <= 20)
        return newest;
    if (newest >= 23 && newest <= 87)
        return newest - 2;
    if (newest >= 88 && newest <= 113)
        return newest + 6;
    if (newest == 138)
        return 120;
    return -1;
}

} // namespace

std::vector<RowLabel> labelRows(const Variant& v)
{
    std::vector<RowLabel> out;
    // For the other layouts the newest rows are used as they are; only Full keeps row 145, the
    // calculator button.
    if (v.table != TableLayout::Rows121) {
        for (const auto& l : newestRows())
            if (l.row <= 144 || v.table == TableLayout::Full)
                out.push_back(l);
        // Here dial rows come only with dialSettings, while the Rows121 path below always adds
        // them.
        if (v.dialSettings)
            out.insert(out.end(), dialRows().begin(), dialRows().end());
        return out;
    }
    for (auto l : newestRows()) {
        int r = oldRow(l.row);
        // BitBtn1a and BitBtn2a share rows 79 and 80 with BitBtn1 and BitBtn2 and are skipped in
        // this layout.
        if (r < 0 || l.control == "BitBtn1a" || l.control == "BitBtn2a")
            continue;
        l.row = r;
        out.push_back(l);
    }
    for (auto l : dialRows()) {
        // Every dial row falls in a mapped range: 57 becomes 55, 89 becomes 95, and 96 becomes
        // 102.
        l.row = oldRow(l.row);
        out.push_back(l);
    }
    // The oldest layout's rows 86..93 name the eight cylinder bars, one row each.
    for (int i = 0; i < 8; ++i) {
        static const std::string_view bars[] = {"Skala_PB_time1", "Skala_PB_time2",
                                                "Skala_PB_time3", "Skala_PB_time4",
                                                "Skala_PB_time5", "Skala_PB_time6",
                                                "Skala_PB_time7", "Skala_PB_time8"};
        out.push_back({86 + i, bars[i], P::Name2});
    }
    // These rows are already in the oldest numbering. No newest row in the list is mapped onto
    // 106..110, 121 or 123 by oldRow().
    out.push_back({106, "ParametryOBD2"});
    out.push_back({107, "Label26"});
    out.push_back({108, "GroupBox20"});
    out.push_back({109, "GroupBox21"});
    out.push_back({110, "Label25"});
    out.push_back({121, "QIRO_Linl_label"});
    out.push_back({123, "Label23"});
    return out;
}

std::vector<int> currentRows(const Variant& v)
{
    std::vector<int> out;
    // Rows121 copies rows 0..20 and 121..123. The other layouts copy 0..22, a fixed set from 130
    // up, and, for Full only, 146..158.
    if (v.table == TableLayout::Rows121) {
        for (int r = 0; r <= 20; ++r)
            out.push_back(r);
        for (int r = 121; r <= 123; ++r)
            out.push_back(r);
        return out;
    }
    for (int r = 0; r <= 22; ++r)
        out.push_back(r);
    out.push_back(137);
    for (int r : {130, 131, 132, 133, 134, 139, 140, 142, 144})
        out.push_back(r);
    // Rows 146..158 are exactly those named in kKelmFieldRows, which Launcher::currentCodePage
    // compares in column 0.
    if (v.table == TableLayout::Full)
        for (int r = 146; r <= 158; ++r)
            out.push_back(r);
    return out;
}

} // namespace qiro
