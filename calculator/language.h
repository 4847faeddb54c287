#pragma once
// The language the workbench wrote the calculator's texts in, told by the
// texts themselves: the calculator takes no other word from the workbench.

#include <string>

#include "codec/translation_table.h"
#include "form_description.h"

namespace kelm {

// The translation row the workbench writes into each of the fourteen text
// fields, in their order; -1: blanks.
inline constexpr int kFieldRows[] = {146, 147, 148, 149, 152, 150, 151,
                                     158, 156, -1,  155, 154, 153, 157};

// The table's language column (1 de .. 8 el) whose texts, each cut at its
// field's width, most fields hold; 0 when no field holds one (the
// placeholders of a calculator started on its own).
int languageOf(const Form &f, const qiro::SourceTable &texts);

// One of the workbench's own texts in a language column; English for column
// 0 or an empty cell, english when the table has no such text.
std::string ownText(const qiro::SourceTable &texts, int language, std::string_view key,
                    std::string_view english);

} // namespace kelm
