/*
 * Opens the calendar entry window on TableCalendario's current row through ShowRecordOf.
 */
#include "calendar_handoffs.h"

#include "frm_calendario.h"
#include "openers.h"

void ShowCalendarEntry(bool newRow) { ShowRecordOf(*frmCalendario, newRow); }
