#pragma once
// Plain state of the window's controls. Each control carries its own name so
// the view and the language switch can find it; the Window registers them all.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codec/trace.h"

namespace qiro {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The system's button-face colour; the view maps it to the palette.
inline constexpr Rgb kButtonFace{0xF0, 0xF0, 0xF0};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kWindowText{0, 0, 0};

class Control;

class ControlRegistry {
public:
    void add(Control* c);
    Control* find(std::string_view name) const;
    const std::vector<Control*>& all() const { return order_; }

private:
    std::vector<Control*> order_;
    std::map<std::string, Control*, std::less<>> byName_;
};

class Control {
public:
    enum class Kind {
        Label, Panel, GroupBox, Button, CheckBox, RadioButton, ComboBox, Edit, SpinEdit, Memo,
        MenuItem, TabSheet, TabControl, StatusBar, ToggleSwitch, Image, Instrument, Led, Grid,
        Chart, Series, Slider, ProgressBar, Trend, Other
    };
    Control(ControlRegistry& reg, std::string name, Kind kind) : name_(std::move(name)), kind_(kind)
    {
        reg.add(this);
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }

    std::string caption;
    std::string hint;
    bool visible = true;
    bool enabled = true;
    bool present = true; // false where this build's window has no such control
    int tag = 0;

private:
    std::string name_;
    Kind kind_;
};

#define QIRO_CONTROL_CTOR(T, K)                                                                    \
    T(ControlRegistry& reg, std::string name) : Control(reg, std::move(name), Kind::K) {}

struct Label : Control {
    QIRO_CONTROL_CTOR(Label, Label)
    Rgb fontColor = kWindowText;
};

struct Panel : Control {
    QIRO_CONTROL_CTOR(Panel, Panel)
    Rgb color = kButtonFace;
    int height = 0;        // px; 0: as laid out
    bool fontBold = false; // caption in bold
};

struct GroupBox : Control {
    QIRO_CONTROL_CTOR(GroupBox, GroupBox)
};

struct Button : Control {
    QIRO_CONTROL_CTOR(Button, Button)
    std::string textOn, textOff;
    bool down = false;
};

struct CheckBox : Control {
    QIRO_CONTROL_CTOR(CheckBox, CheckBox)
    bool checked = false;
};

struct RadioButton;
// Radios of which the user checks one at a time.
struct RadioGroup {
    std::vector<RadioButton*> members;
};

struct RadioButton : Control {
    QIRO_CONTROL_CTOR(RadioButton, RadioButton)
    bool checked = false;
    RadioGroup* group = nullptr;
};

struct ComboBox : Control {
    QIRO_CONTROL_CTOR(ComboBox, ComboBox)
    std::vector<std::string> items;
    int itemIndex = -1;
    std::string text() const
    {
        return itemIndex >= 0 && itemIndex < int(items.size()) ? items[itemIndex] : std::string{};
    }
};

struct Edit : Control {
    QIRO_CONTROL_CTOR(Edit, Edit)
    std::string text;
    Rgb color{255, 255, 255};
};

struct Memo : Control {
    QIRO_CONTROL_CTOR(Memo, Memo)
    std::vector<std::string> lines;
    std::string text() const;
    bool empty() const; // text() would be ""
    void setText(std::string_view t); // splits at CR LF, CR or LF
};

struct MenuItem : Control {
    QIRO_CONTROL_CTOR(MenuItem, MenuItem)
    bool checked = false;
    bool removed = false; // taken out of its menu for good
};

struct Menu {
    std::vector<MenuItem*> items; // in menu order, removed ones included
    std::vector<MenuItem*> present() const;
};

struct TabSheet : Control {
    QIRO_CONTROL_CTOR(TabSheet, TabSheet)
    bool tabVisible = true;
};

struct TabControl : Control {
    QIRO_CONTROL_CTOR(TabControl, TabControl)
    std::vector<TabSheet*> pages; // page order, hidden tabs included
    int activePage = 0;
    bool dragAutomatic = false; // a left click starts a drag and no longer changes the page
};

struct StatusPanel {
    std::string text;
    int width = 0;
    bool ownerDrawn = false;
};

struct StatusBar : Control {
    QIRO_CONTROL_CTOR(StatusBar, StatusBar)
    std::vector<StatusPanel> panels;
};

struct ToggleSwitch : Control {
    QIRO_CONTROL_CTOR(ToggleSwitch, ToggleSwitch)
    bool on = false;
    // False for a switch that only shows a state the program sets: a click asks
    // its handler to act and changes nothing by itself.
    bool togglesOnClick = true;
    std::string textOn, textOff;
    Rgb onColor{0, 170, 0}, offColor = kButtonFace;
};

struct Image : Control {
    QIRO_CONTROL_CTOR(Image, Image)
    std::string resource; // picture shown, by resource name
};

// How a gauge is drawn. A Dial carries the engine-speed bands; a Meter does not.
enum class InstrumentStyle { Meter, Dial, VerticalBar, HorizontalBar, Thermometer, Readout };

// Gauges of every kind: bars, meters, dials, thermometers, read-outs.
struct Instrument : Control {
    QIRO_CONTROL_CTOR(Instrument, Instrument)
    InstrumentStyle style = InstrumentStyle::Meter;
    double value = 0;
    double valueFrom = 0, valueTo = 100;
    // Values the source can give beyond the scale (a signed byte reads down to
    // -128); the reading is sized for them too.
    std::optional<double> lowest, highest;
    std::string name1, name2, valueUnit;
    std::string text; // read-out text where the gauge shows one
    int decimals = -1; // fixed decimals of the shown value; -1: shortest form
    int sectorOffset = 0;
    int arrowShape = 0;
    Rgb color{0, 160, 0};
};

struct Led : Control {
    QIRO_CONTROL_CTOR(Led, Led)
    bool lit = false;
    bool flashing = false;
    Rgb onColor{0, 220, 0};
    Rgb offColor = kGrey;
};

struct Grid : Control {
    Grid(ControlRegistry& reg, std::string name, int cols, int rows)
        : Control(reg, std::move(name), Kind::Grid), colCount(cols), rowCount(rows)
    {
    }
    int colCount, rowCount;
    int revision = 0; // bumped by every bulk change, so the view reloads once
    // Cell texts. Few cells hold one (the map grid labels its first row and
    // column only), so only those are kept.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

    // Per-cell colours and hints; cells start white without a hint. Changes
    // are journalled so the view repaints only the cells that changed; the
    // journal holds at most kJournalLimit cells and then stands for "all
    // changed", so it stays small whether or not a view drains it.
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Rect&) const = default;
    };
    static constexpr std::size_t kJournalLimit = 256;
    struct Changes {
        bool all = false;       // too many to list: every cell may have changed
        std::vector<int> cells; // else these, as row * colCount + col
    };
    Rgb color(int col, int row) const;
    const std::string& cellHint(int col, int row) const;
    void setColor(int col, int row, Rgb c);
    void setCellHint(int col, int row, std::string_view h);
    // Every cell white and without a hint, but those that keep(col, row) spares.
    using CellFilter = std::function<bool(int col, int row)>;
    void resetColors(const CellFilter& keep = {});
    void clearCellHints(const CellFilter& keep = {});
    // The changes since the last call.
    Changes takeChanged() { return std::exchange(changed_, {}); }
    // Bumped by every change of a cell's colour or hint.
    std::uint64_t contentRevision() const { return contentRevision_; }
    std::size_t journalSize() const { return changed_.cells.size(); }

    // View: cell sizes in pixels, the first scrollable row and column shown,
    // whether selected cells are drawn, the selected rectangle.
    int colWidth = 2, rowHeight = 1, topRow = 1, leftCol = 1;
    bool drawSelection = true;
    Rect selection;
    int viewRevision = 0; // bumped by every change of the view fields

private:
    std::unordered_map<int, std::string> texts_;
    std::vector<Rgb> colors_;
    // Cells coloured since the last reset, so a reset visits only those; past
    // one entry per cell the reset looks at every cell instead.
    std::vector<int> coloured_;
    bool colouredOverflow_ = false;
    std::map<int, std::string> hints_;
    Changes changed_;
    std::uint64_t contentRevision_ = 0;
    void journal(int cell);
};

struct Chart : Control {
    QIRO_CONTROL_CTOR(Chart, Chart)
    std::string leftAxisTitle;
    double rightAxisMax = 0;
    double bottomAxisMax = 25.5;
    double leftAxisMax = 2.57;
};

struct Series : Control {
    QIRO_CONTROL_CTOR(Series, Series)
    std::string title;
    std::vector<std::pair<double, double>> points;
    std::vector<Rgb> colors; // one per point; empty: the series' own colour
    int revision = 0;
};

// A numeric setting: a spin edit, or a dial in the builds with dials. The value
// always lies within [min, max].
struct SpinEdit : Control {
    QIRO_CONTROL_CTOR(SpinEdit, SpinEdit)
    double value = 0, min = 0, max = 100, step = 1;
    int decimals = 0;
    std::string unit;
    bool dial = false;        // shown as a dial in the builds with dials
    std::string name1, name2; // captions a dial shows
    void setValue(double v) { value = v < min ? min : v > max ? max : v; }
    void setRange(double lo, double hi)
    {
        min = lo;
        max = hi;
        setValue(value);
    }
    void setMax(double hi) { setRange(min, hi); }

    // Dials and sliders count whole steps from the minimum. A value between two
    // steps (a half second of a delay in whole seconds) keeps its offset when
    // moved where keepsOffset is set, and lands on a step otherwise.
    bool keepsOffset = false;
    double stepSize() const { return step > 0 ? step : 1; }
    int positions() const { return int(std::lround((max - min) / stepSize())); }
    int position() const { return int(std::floor((value - min) / stepSize() + kGridSlack)); }
    double valueAt(int pos) const
    {
        double offset = value - (min + position() * stepSize());
        if (!keepsOffset || offset < kGridSlack * stepSize())
            offset = 0;
        const double v = min + pos * stepSize() + offset;
        return v < min ? min : v > max ? max : v;
    }
    void moveTo(int pos) { setValue(valueAt(pos)); }

private:
    static constexpr double kGridSlack = 1e-6;
};

struct Slider : Control {
    QIRO_CONTROL_CTOR(Slider, Slider)
    int value = 0, min = 0, max = 100;
    std::string name1, name2;
};

struct ProgressBar : Control {
    QIRO_CONTROL_CTOR(ProgressBar, ProgressBar)
    int min = 0, max = 100, step = 1, position = 0;
};

// The two-channel scrolling trace of the oscilloscope page.
struct MiniTrend : Control {
    QIRO_CONTROL_CTOR(MiniTrend, Trend)
    trace::Trace trend;
};

// A date picker; the value is a day count from 1899-12-30 with the time of day
// as the fraction.
struct DateTimePicker : Control {
    DateTimePicker(ControlRegistry& reg, std::string name)
        : Control(reg, std::move(name), Kind::Other)
    {
    }
    double value = 0;
};

#undef QIRO_CONTROL_CTOR

// Declares a control whose variable name is the control's own name.
#define QIRO_CTL(Type, Name) Type Name{reg, #Name}

} // namespace qiro
