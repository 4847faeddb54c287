#pragma once
// Screen readers read our own instruments through these interfaces.

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QEvent;
class QWidget;

namespace qiro {

class Binder;
class TranslationTable;
// Registers the accessibility factory for the instrument widgets and the
// radios; call once.
void installInstrumentAccessibility();

// For a widget that draws `full` cut short as `shown`: answers a tooltip
// request with the full text, unless the widget has a tooltip of its own.
// True when it answered.
bool tipFullText(QWidget *w, QEvent *e, const QString &full, const QString &shown);

// Names a widget that shows no words by one of the workbench's own texts, in
// the window's language at every sync; english where the table lacks the text.
void nameInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                    std::string_view english);
// The same with number in place of the text's "%1".
void nameInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                    std::string_view english, int number);
// Describes what a widget does by one of the workbench's own texts, as above.
void describeInLanguage(Binder &b, QWidget *w, const TranslationTable &texts, std::string_view key,
                        std::string_view english);

// Names a widget at every sync by the text name() gives, its white space
// simplified: for a name made of captions that follow the language.
void nameFollowing(Binder &b, QWidget *w, std::function<std::string()> name);

// Gives an LED the words for its states (dark, lit, flashing) in the window's
// language at every sync.
void ledStatesInLanguage(Binder &b, QWidget *led, const TranslationTable &texts);
} // namespace qiro
