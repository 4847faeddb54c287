#include "platform/qt_platform.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qiro {

// Only Windows has the tray window to hide; elsewhere there is nothing to do.
void QtTaskbar::hide()
{
#ifdef Q_OS_WIN
    if (HWND h = FindWindowA("Shell_TrayWnd", nullptr))
        ShowWindow(h, SW_HIDE);
#endif
}

void QtTaskbar::restore()
{
#ifdef Q_OS_WIN
    if (HWND h = FindWindowA("Shell_TrayWnd", nullptr))
        ShowWindow(h, SW_RESTORE);
#endif
}

} // namespace qiro
