#pragma once

class QWidget;

namespace qiro {
// Closes the window like its close box when the session asks the program to
// end (SIGTERM, SIGINT, SIGHUP), so the settings are stored as usual.
void closeOnTerminate(QWidget* window);
// A write past the process's file-size limit (ulimit -f) fails with the
// system's "File too large" like a full disk, instead of killing the program.
void failWritesPastFileSizeLimit();
} // namespace qiro
