#pragma once
#include "profiles/variant.h"

namespace qiro {
// Names the application and sets the window font and the instruments'
// accessibility; needs a QApplication.
void setUpApplication();
// Starts the workbench of one build and runs it until its window closes.
int runWorkbench(int argc, char** argv, const Variant& variant);
} // namespace qiro
