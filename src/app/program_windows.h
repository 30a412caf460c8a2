#pragma once

#include "window_table.h"

// Every window of the program, in creation order: the table the program
// installs at start.
const std::vector<WindowEntry>& ProgramWindows();
