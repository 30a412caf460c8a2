#pragma once

#include "form.h"

#include <functional>
#include <vector>

// One grid whose column layout is kept per computer: its name in Griglie and
// its place in the order the start-up loads the layouts.
struct LayoutKey {
    const char* name;
    int loadOrder;
    bool highlight = false;  // paints the "Giacenza" column
};

// Everything the program knows about a window, in one row: the program object
// creates the windows in table order, the windows take their facts from here
// and the start-up loads the declared grid layouts in their order.
struct WindowEntry {
    const char* className;
    const char* objectName;
    const char* caption;
    int helpContext;
    std::vector<LayoutKey> layouts;
    std::function<Form*()> create;  // null for form_DB, created by the program itself
    std::function<void()> forget;   // clears the window's process-wide pointer
};

// The program's table (app/program_windows.cpp) is installed at its start:
// the windows below the program read their facts here without including it.
void InstallWindowTable(const std::vector<WindowEntry>& table);
const std::vector<WindowEntry>& WindowTable();
// The row of a class; std::logic_error for a class the table does not know,
// so a window missing from the table fails at its first construction.
const WindowEntry& WindowEntryOf(const QString& className);
FormFacts WindowFacts(const QString& className);
// Every declared layout with the class of its window, in loading order.
struct DeclaredLayout {
    LayoutKey key;
    const char* ownerClass;
};
std::vector<DeclaredLayout> LayoutLoadOrder();
