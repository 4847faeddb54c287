/*
 * Entry point of the 3.03 program: runs the workbench with its fixed profile.
 */
#include "ui/app.h"

int main(int argc, char** argv) { return qiro::runWorkbench(argc, argv, qiro::kVariant303); }
