#pragma once

// What other subsystems open of the staff archive, without its windows.

// The staff list's "Aggiungi".
void AddStaffMember();
// The staff record on the staff dataset's current row, modal.
void ShowStaffRecord();
