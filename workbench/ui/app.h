#pragma once
#include "variants/variant.h"

namespace qiro {
// Starts the workbench of one build and runs it until its window closes.
int runWorkbench(int argc, char** argv, const Variant& variant);
} // namespace qiro
