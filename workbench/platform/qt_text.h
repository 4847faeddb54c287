#pragma once
// Texts cross into Qt here: UTF-8 inside the program, QString in the widgets.

#include <QString>
#include <string_view>

namespace qiro {

inline QString qs(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

} // namespace qiro
