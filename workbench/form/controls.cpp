#include "form/controls.h"

namespace qiro {

void ControlRegistry::add(Control* c)
{
    order_.push_back(c);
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
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

void Memo::setText(std::string_view t)
{
    lines.clear();
    if (t.empty())
        return;
    std::string cur;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char ch = t[i];
        if (ch == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
            continue;
        if (ch == '\n' || ch == '\r') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    lines.push_back(cur);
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
