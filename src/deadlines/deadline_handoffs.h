#pragma once

// What other subsystems open of the deadlines, without their windows.

// The deadline record on the current row of TableScadenze, modal; a new row
// is shown with "Annulla" and marked changed.
void ShowDeadlineRecord(bool newRow);
