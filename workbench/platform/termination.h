#pragma once

class QWidget;

namespace qiro {
// Closes the window like its close box when the session asks the program to
// end (SIGTERM, SIGINT, SIGHUP), so the settings are stored as usual.
void closeOnTerminate(QWidget* window);
} // namespace qiro
