/*
 * Implements the out-of-line parts of the control state: lookup by name, the memo's line storage,
 * menu filtering, and the grid's sparse texts, colours and hints. The grid allocates its colour
 * array only when a cell first turns non-white. It lists coloured cells so a reset visits only
 * those, and records each changed cell index (row * colCount + col) in a journal for the view.
 */
#include "form/controls.h"

#include <algorithm>

namespace qiro {

void ControlRegistry::add(Control* c)
{
    order_.push_back(c);
    // emplace never overwrites, so with a duplicate name find returns the first control
    // registered, while all() lists both.
    byName_.emplace(c->name(), c);
}

Control* ControlRegistry::find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::string Memo::text() const
{
    std::string out;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    out.reserve(size);
    // Lines are joined with CR LF between them and none at the end, so {"a", "b"} gives "a\r\nb".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

bool Memo::empty() const
{
    // A single empty line also joins to "", so it counts as empty too.
    return lines.empty() || (lines.size() == 1 && lines[0].empty());
}

// Lines end at CR LF, a lone CR or a lone LF.
void Memo::setText(std::string_view t)
{
    lines.clear();
    if (t.empty())
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n')
            continue;
        // For "a\r\nb" the CR at i = 1 ends "a", the LF is skipped, and start becomes 3, so the
        // final push adds "b". A trailing line break leaves one last empty line.
        lines.emplace_back(t.substr(start, i - start));
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.emplace_back(t.substr(start));
}

std::vector<MenuItem*> Menu::present() const
{
    std::vector<MenuItem*> out;
    for (auto* i : items)
        if (!i->removed)
            out.push_back(i);
    return out;
}

} // namespace qiro

namespace qiro {

Rgb Grid::color(int col, int row) const
{
    const std::size_t i = std::size_t(row) * colCount + col;
    // Until some cell turns non-white the vector is empty, so every index falls past its end and
    // reads as white.
    return i < colors_.size() ? colors_[i] : kWhite;
}

const std::string& Grid::cell(int col, int row) const
{
    static const std::string none;
    auto it = texts_.find(row * colCount + col);
    return it == texts_.end() ? none : it->second;
}

void Grid::setCell(int col, int row, std::string text)
{
    const int i = row * colCount + col;
    // An empty text removes the entry, so only cells with text are stored.
    if (text.empty())
        texts_.erase(i);
    else
        texts_[i] = std::move(text);
}

const std::string& Grid::cellHint(int col, int row) const
{
    static const std::string none;
    auto it = hints_.find(row * colCount + col);
    return it == hints_.end() ? none : it->second;
}

void Grid::setColor(int col, int row, Rgb c)
{
    const int i = row * colCount + col;
    // Setting white on a grid that never had a colour changes nothing and allocates nothing.
    if (colors_.empty()) {
        if (c == kWhite)
            return;
        colors_.assign(std::size_t(colCount) * rowCount, kWhite);
    }
    if (colors_[std::size_t(i)] == c)
        return;
    colors_[std::size_t(i)] = c;
    journal(i);
    if (c == kWhite || colouredOverflow_)
        return;
    // A recoloured cell can be listed again. Once the list reaches one entry per cell it is
    // dropped and the next reset scans every cell instead.
    if (coloured_.size() >= colors_.size()) {
        colouredOverflow_ = true;
        coloured_ = {};
    } else {
        coloured_.push_back(i);
    }
}

// A hint equal to the one there costs no new string.
void Grid::setCellHint(int col, int row, std::string_view h)
{
    const int i = row * colCount + col;
    auto it = hints_.find(i);
    if (h.empty()) {
        if (it == hints_.end())
            return;
        hints_.erase(it);
    } else if (it == hints_.end()) {
        hints_.emplace(i, std::string(h));
    } else if (it->second != h) {
        it->second.assign(h);
    } else {
        return;
    }
    journal(i);
}

void Grid::resetColors(const CellFilter& keep)
{
    std::vector<int> visit;
    if (colouredOverflow_) {
        for (std::size_t i = 0; i < colors_.size(); ++i)
            if (!(colors_[i] == kWhite))
                visit.push_back(int(i));
    } else {
        // The cells kept by the last reset form a sorted prefix. The new ones are sorted, merged
        // in and deduplicated, so each cell is visited once.
        visit = std::exchange(coloured_, {});
        // Mostly in order already: what the last reset kept, then a few new.
        const auto tail = std::is_sorted_until(visit.begin(), visit.end());
        std::sort(tail, visit.end());
        std::inplace_merge(visit.begin(), tail, visit.end());
        visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
    }
    colouredOverflow_ = false;
    coloured_.clear();
    for (int i : visit) {
        Rgb& c = colors_[std::size_t(i)];
        if (c == kWhite)
            continue;
        if (keep && keep(i % colCount, i / colCount)) {
            // Kept cells go back on the list so the next reset still visits them.
            coloured_.push_back(i);
            continue;
        }
        c = kWhite;
        journal(i);
    }
}

void Grid::clearCellHints(const CellFilter& keep)
{
    for (auto it = hints_.begin(); it != hints_.end();) {
        if (keep && keep(it->first % colCount, it->first / colCount)) {
            ++it;
            continue;
        }
        // Only removed hints are journalled; kept ones cause no repaint.
        journal(it->first);
        it = hints_.erase(it);
    }
}

void Grid::journal(int cell)
{
    ++contentRevision_;
    if (changed_.all)
        return;
    // After 256 listed cells (repeats included) the journal stands for every cell. The content
    // revision still counts each change.
    if (changed_.cells.size() >= kJournalLimit) {
        changed_.all = true;
        changed_.cells = {};
        return;
    }
    changed_.cells.push_back(cell);
}

} // namespace qiro
