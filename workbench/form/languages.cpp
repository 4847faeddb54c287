/*
 * Switches the window's language. A chosen menu item or flag picks a 1-based column of the
 * translation table. The build's current rows and messages are copied from that column into column
 * 0, and every label row is applied from it to its control. The choice is then stored and
 * announced to the other concerns.
 */
#include "form/languages.h"

#include "codec/utf8.h"

namespace qiro {

void Languages::Check_jazyk(MenuItem* sender)
{
    auto& w = c_.w;
    const auto& langs = c_.variant().languages;
    // Column 0 holds the current texts, so languages count from 1. A null or unknown sender leaves
    // col at 0 and changes nothing.
    int col = 0;
    for (std::size_t i = 0; i < langs.size(); ++i)
        if (sender && sender->name() == langs[i].item)
            col = int(i) + 1;
    if (col == 0)
        return;

    for (auto* item : w.JazykMenu.items)
        item->checked = false;
    sender->checked = true;
    c_.Current_language = sender->name();

    const auto err = c_.env.store.write(kLangKey, "CurLang", c_.Current_language);
    for (int r : currentRows(c_.variant()))
        c_.Translation_table.copyToCurrent(r, col);
    c_.Translation_table.copyMessagesToCurrent(col);
    // Labels are read straight from the chosen column, not from column 0.
    applyColumn(col);
    events_.languageChanged();
    // The window speaks the chosen language even where it could not be stored.
    if (err)
        c_.env.dialogs.error(*err);
}

void Languages::LangClick(Control* sender)
{
    if (!sender)
        return;
    // A flag switches the language through its menu item, so the menu's check marks follow. An
    // item that is not found arrives as null and is ignored.
    for (const auto& l : c_.variant().languages)
        if (sender->name() == l.flag)
            return Check_jazyk(static_cast<MenuItem*>(c_.w.find(l.item)));
}

void Languages::applyColumn(int col)
{
    for (const auto& l : labelRows(c_.variant()))
        apply(l, c_.Translation_table.cell(l.row, col));
}

void Languages::apply(const RowLabel& l, const std::string& text)
{
    Control* c = c_.w.find(l.control);
    // Controls absent from this build are skipped.
    if (!c || !c->present)
        return;
    std::string value = std::string(l.prefix) + text;
    // Each property is set only on the control kinds that carry it; any other kind is left
    // unchanged.
    switch (l.prop) {
    case LabelProp::Caption:
        c->caption = value;
        break;
    case LabelProp::Hint:
        c->hint = value;
        break;
    case LabelProp::Name1:
    case LabelProp::Name2:
    case LabelProp::ValueUnit:
        if (c->kind() == Control::Kind::Instrument) {
            auto* i = static_cast<Instrument*>(c);
            (l.prop == LabelProp::Name1   ? i->name1
             : l.prop == LabelProp::Name2 ? i->name2
                                          : i->valueUnit) = value;
        } else if (c->kind() == Control::Kind::Slider) {
            auto* s = static_cast<Slider*>(c);
            (l.prop == LabelProp::Name1 ? s->name1 : s->name2) = value;
        } else if (c->kind() == Control::Kind::SpinEdit) {
            auto* s = static_cast<SpinEdit*>(c);
            (l.prop == LabelProp::Name1 ? s->name1 : s->name2) = value;
        }
        break;
    case LabelProp::Item:
        if (c->kind() == Control::Kind::ComboBox) {
            auto* cb = static_cast<ComboBox*>(c);
            // Grows the item list with empty strings up to the row's index, so item 4 can be set
            // before items 0..3 exist.
            if (int(cb->items.size()) <= l.index)
                cb->items.resize(l.index + 1);
            cb->items[l.index] = value;
        }
        break;
    case LabelProp::TextOff:
        if (c->kind() == Control::Kind::ToggleSwitch)
            static_cast<ToggleSwitch*>(c)->textOff = value;
        break;
    case LabelProp::TextOnOff:
        if (c->kind() == Control::Kind::Button) {
            auto* b = static_cast<Button*>(c);
            // A button labelled with TextOnOff shows the same text in both states.
            b->textOn = b->textOff = b->caption = value;
        }
        break;
    case LabelProp::Title:
        if (c->kind() == Control::Kind::Series)
            static_cast<Series*>(c)->title = value;
        break;
    case LabelProp::LeftAxisTitle:
        if (c->kind() == Control::Kind::Chart)
            static_cast<Chart*>(c)->leftAxisTitle = value;
        break;
    case LabelProp::MemoText:
        if (c->kind() == Control::Kind::Memo)
            static_cast<Memo*>(c)->setText(value);
        break;
    case LabelProp::StatusPanel1: {
        auto& panels = c_.w.StatusBar1.panels;
        if (panels.size() < 2)
            break;
        // Keep the date and time that follow the label's colon.
        const std::string& old = panels[1].text;
        // The part after the colon and its following space is kept, at most 21 characters counted
        // by the utf8 helpers. Without a colon it is taken from position 1.
        auto colon = old.find(':');
        std::size_t from = colon == std::string::npos ? 1 : colon + 2;
        panels[1].text = value + utf8::substr(old, utf8::charIndex(old, from), 21);
        break;
    }
    }
}

} // namespace qiro
