#pragma once
// The language menu, the flag buttons and the relabelling of the window.

#include <string_view>

#include "form/core.h"

namespace qiro {

class Handlers;

// How one row of the table labels a control.
enum class LabelProp {
    Caption, Hint, Name1, Name2, ValueUnit, Item, TextOff, TextOnOff, Title, LeftAxisTitle,
    MemoText, StatusPanel1
};

struct RowLabel {
    int row;
    std::string_view control;
    LabelProp prop = LabelProp::Caption;
    int index = 0;                // item index for LabelProp::Item
    std::string_view prefix = {}; // text put in front: a unit and line break
};

// Rows applied to controls on every switch, in the build's own numbering.
std::vector<RowLabel> labelRows(const Variant& v);
// Rows copied into column 0 on every switch, in the build's own numbering.
std::vector<int> currentRows(const Variant& v);

// What a switch of language asks of the other concerns.
class LanguageEvents {
public:
    virtual ~LanguageEvents() = default;
    // Texts built from the window's language outside the table's rows.
    virtual void languageChanged() = 0;
};

class Languages {
public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    Languages(Core& c, LanguageEvents& events) : c_(c), events_(events) {}

    void Check_jazyk(MenuItem* sender);
    void LangClick(Control* sender);
    // Labels the controls from one column, without any other effect.
    void applyColumn(int col);

private:
    void apply(const RowLabel& l, const std::string& text);
    Core& c_;
    LanguageEvents& events_;
};

} // namespace qiro
