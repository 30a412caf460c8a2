#pragma once

#include <functional>

class Form;

// A window that opens a window of a subsystem above its own does it through
// one of these, which the program sets at start (app/program.cpp): so no
// folder includes one above it. One that is not set does nothing.
struct Openers {
    // The members list's "Aggiungi".
    std::function<void()> addMember;
    // The member record, at its first page, on the members' current row.
    std::function<void()> showMember;
};

Openers& openers();

// Runs an opener when the program has set it.
inline void Open(const std::function<void()>& opener) {
    if (opener) opener();
}

// A window on its dataset's current row, shown modally; when it is a record
// window, "Annulla" is offered for a new row, which also counts as changed.
// What a subsystem's hand-offs use to open its windows for the others.
void ShowRecordOf(Form& window, bool newRow);
