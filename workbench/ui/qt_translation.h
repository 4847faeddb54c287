#pragma once
// Qt's own texts (the buttons of message boxes and questions, the file
// dialogs, the edit fields' menus) in the language the window shows.

#include <QString>
#include <string_view>

#include "form/controls.h"

namespace qiro {

class Binder;

// The name of Qt's translation for a language item ("pl" for PolskiPL); empty
// for an item this table does not know.
QString qtLanguageOf(std::string_view languageItem);

// On every sync, loads Qt's translation for the ticked item of the language
// menu in place of the one before it. Languages that Qt has no translation for
// get Qt's English texts.
void followQtLanguage(Binder &binder, const Menu &languageMenu);

} // namespace qiro
