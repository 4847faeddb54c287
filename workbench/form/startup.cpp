/*
 * Prepares the main window when it is created, adjusts it on paint, shuts the link down on close,
 * and handles the Info tab's link labels. FormCreate runs a fixed sequence. It rebuilds the port
 * menu from the ports the environment lists, restores the stored serial settings into ComPort1 and
 * names the port, and checks the menu item of that port. It then picks the language and labels the
 * map grid. FormPaint and FormClose use the same smallScreen test, so the taskbar hidden on paint
 * is restored on close under the same condition.
 */
#include "form/startup.h"

#include <algorithm>
#include <charconv>

#include "codec/number_text.h"

namespace qiro {
namespace {

std::string trim(std::string_view s)
{
    // Strips spaces, tabs, CR and LF at both ends, so "  COM3\r\n" becomes "COM3"; an all-blank
    // text gives an empty string.
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Accepted texts of the stored port settings; anything else counts as missing.
constexpr std::string_view kBaudRates[] = {
    "br110",   "br300",   "br600",    "br1200",   "br2400",   "br4800", "br9600",
    "br14400", "br19200", "br38400",  "br56000",  "br57600",  "br115200", "br128000",
    "br256000", "brCustom"};
constexpr std::string_view kStopBits[] = {"sbOneStopBit", "sbOne5StopBits", "sbTwoStopBits"};
constexpr std::string_view kDataBits[] = {"dbFive", "dbSix", "dbSeven", "dbEight"};
constexpr std::string_view kParity[] = {"prNone", "prOdd", "prEven", "prMark", "prSpace"};
constexpr std::string_view kFlow[] = {"fcHardware", "fcSoftware", "fcNone", "fcCustom"};

// Copies the stored value only when it equals one of the allowed texts; a missing or unknown value
// leaves out unchanged.
template <std::size_t N>
void readChoice(SettingsStore& st, std::string_view name, const std::string_view (&allowed)[N],
                std::string& out)
{
    auto v = st.read(kPortKey, name);
    if (v && std::find(std::begin(allowed), std::end(allowed), *v) != std::end(allowed))
        out = *v;
}

} // namespace

bool Startup::smallScreen() const
{
    // True only when the build handles small screens and the screen is at most 800 pixels wide.
    return c_.variant().smallScreenHandling && c_.env.screen.width() <= 800;
}

void Startup::FormCreate()
{
    if (c_.variant().mapGrid)
        events_.initKnotEditor();
    if (smallScreen())
        c_.w.form.minimizeIcon = false;

    link_.reset();
    c_.Adaptation_step = -1;

    buildPortMenu();

    // The port is closed before loadPortSettings gives it the stored name.
    c_.env.port.close();

    loadPortSettings();
    // The connect and disconnect items are skipped; a port item is checked only if a port is
    // stored, the item was not removed, and its caption equals the stored port.
    for (auto* item : c_.w.PortCOMMenu.items)
        if (item != &c_.w.polacz && item != &c_.w.rozlacz1)
            item->checked = !c_.ComPort1.port.empty() && !item->removed &&
                            item->caption == c_.ComPort1.port;

    chooseLanguage();

    c_.w.RPM_zegar.sectorOffset = 300;
    c_.w.RPM_zegar.arrowShape = 2;

    if (c_.variant().mapGrid)
        labelMapGrid();
}

void Startup::buildPortMenu()
{
    auto& w = c_.w;
    std::vector<std::string> names;
    // With no list returned, names stay empty, so every port item keeps its numbered caption and
    // is removed below.
    if (auto listed = c_.env.ports.presentPorts()) {
        names = *listed;
        std::sort(names.begin(), names.end());
    }
    if (c_.variant().portSelectionBox) {
        // The hidden port box lists the ports and feeds the menu as it stands.
        w.ComComboBox1.items = names;
        w.ComComboBox1.itemIndex = names.empty() ? -1 : 0;
    } else {
        // Names are trimmed only in this branch; the port box gets them exactly as listed.
        for (auto& n : names)
            n = trim(n);
    }
    // The last two menu items are left out of the port items.
    const auto portItems = w.PortCOMMenu.items.size() - 2;
    for (const auto& n : names)
        for (std::size_t i = 0; i < portItems; ++i)
            if (w.PortCOMMenu.items[i]->name() == n)
                w.PortCOMMenu.items[i]->caption = n;
    // Items not renamed after a present port keep the number the window gave them, such as "7",
    // and are marked removed; an item renamed "COM3" stays.
    for (std::size_t i = 0; i < portItems; ++i) {
        auto* item = w.PortCOMMenu.items[i];
        if (item->caption.rfind("COM", 0) != 0)
            item->removed = true;
    }
}

void Startup::loadPortSettings()
{
    auto& st = c_.env.store;
    auto& s = c_.ComPort1;
    if (auto v = st.read(kPortKey, "Port"))
        s.port = *v;
    readChoice(st, "BaudRate", kBaudRates, s.baudRate);
    if (auto v = st.read(kPortKey, "CustomBaudRate")) {
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // Only a text that parses whole as a positive number is taken: "9600" is, while "9600x",
        // "0" and " 9600" are not.
        if (ec == std::errc{} && p == v->data() + v->size() && n > 0)
            s.customBaudRate = n;
    }
    readChoice(st, "StopBits", kStopBits, s.stopBits);
    readChoice(st, "DataBits", kDataBits, s.dataBits);
    readChoice(st, "Parity", kParity, s.parity);
    readChoice(st, "FlowControl", kFlow, s.flowControl);
    c_.env.port.setPortName(s.port);
}

void Startup::chooseLanguage()
{
    auto stored = c_.env.store.read(kLangKey, "CurLang");
    // A missing or empty stored language falls back to PolskiPL; if no language of the build
    // matches, no menu item is checked here.
    c_.Current_language = stored && !stored->empty() ? *stored : "PolskiPL";
    for (const auto& l : c_.variant().languages)
        if (l.item == c_.Current_language) {
            lang_.Check_jazyk(static_cast<MenuItem*>(c_.w.find(l.item)));
            return;
        }
}

void Startup::labelMapGrid()
{
    auto& g = c_.w.MAPGrid;
    const char sep = c_.env.locale.decimalSeparator();
    // Row headers run down from 2.55 at row 1 to 0 at row 256; column headers run from 1 at column
    // 1 to 25.5 at column 246.
    for (int r = 1; r <= 256; ++r)
        g.setCell(0, r, formatGeneral((256 - r) / 100.0, sep));
    for (int col = 1; col <= 246; ++col)
        g.setCell(col, 0, formatGeneral((col + 9) / 10.0, sep));
    // The revision bump marks the grid as changed.
    ++g.revision;
}

void Startup::FormPaint()
{
    // On a small screen the window is pinned to the top-left corner and the taskbar hidden;
    // FormClose restores the taskbar under the same test.
    if (!smallScreen())
        return;
    c_.w.form.left = 3;
    c_.w.form.top = 0;
    c_.w.form.centered = false;
    c_.w.form.pinned = true;
    c_.env.taskbar.hide();
}

void Startup::FormClose()
{
    if (smallScreen())
        c_.env.taskbar.restore();
    // Both timers stop before the port closes and the link disconnects.
    c_.Timer_Czekaj_na_odczyt->stop();
    c_.Timer_Count->stop();
    c_.env.port.close();
    link_.rozlacz1Click();
}

void Startup::Exit1Click() { c_.w.form.closeRequested = true; }

Label* Startup::linkLabels(std::size_t i) const
{
    Label* labels[] = {&c_.w.QIRO_Linl_label, &c_.w.QIRO_Linl_new_label, &c_.w.Label23,
                       &c_.w.Label45};
    // Index 0 to 3 picks a label; any other index gives nullptr.
    return i < 4 ? labels[i] : nullptr;
}

void Startup::QIRO_Linl_labelClick(Control* sender)
{
    auto& w = c_.w;
    // Builds with the Rows121 table use their own text rows, 121 and 122, and there the second
    // link label and Label45 open nothing; other builds use rows 139, 140, 141 and 143.
    const bool ownNumbering = c_.variant().table == TableLayout::Rows121;
    int row = -1;
    if (sender == &w.QIRO_Linl_label)
        row = ownNumbering ? 121 : 139;
    else if (sender == &w.QIRO_Linl_new_label && !ownNumbering)
        row = 140;
    else if (sender == &w.Label23)
        row = ownNumbering ? 122 : 141;
    else if (sender == &w.Label45 && !ownNumbering)
        row = 143;
    // A sender that matches no label leaves row at -1, and nothing is opened.
    if (row >= 0)
        c_.env.shell.open(c_.text(row));
}

void Startup::QIRO_Linl_labelMouseMove(Control* sender)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (linkLabels(i) == sender)
            linkLabels(i)->fontColor = kBlue;
}

void Startup::Panel1MouseMove()
{
    // Resets all four labels, present or not, which undoes the blue highlight set on mouse move.
    for (std::size_t i = 0; i < 4; ++i)
        linkLabels(i)->fontColor = kWindowText;
}

} // namespace qiro
