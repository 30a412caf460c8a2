/*
 * Forwards a request to show the deadline record to the shared detail window, passing on whether
 * the row is new.
 */
#include "deadline_handoffs.h"

#include "frm_scadenziario_dettaglio.h"
#include "openers.h"

void ShowDeadlineRecord(bool newRow) { ShowRecordOf(*frmScadenziarioDettaglio, newRow); }
