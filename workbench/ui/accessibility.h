#pragma once
// Screen readers read our own instruments through these interfaces.

#include <QString>

class QEvent;
class QWidget;

namespace qiro {
// Registers the accessibility factory for the instrument widgets and the
// radios; call once.
void installInstrumentAccessibility();

// For a widget that draws `full` cut short as `shown`: answers a tooltip
// request with the full text, unless the widget has a tooltip of its own.
// True when it answered.
bool tipFullText(QWidget *w, QEvent *e, const QString &full, const QString &shown);
} // namespace qiro
