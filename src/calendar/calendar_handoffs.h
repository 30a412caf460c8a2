#pragma once

// What other subsystems open of the calendar, without its windows.

// The calendar entry on the current row of TableCalendario, modal; a new row
// (already stored there) is shown with "Annulla" and marked changed.
void ShowCalendarEntry(bool newRow);
