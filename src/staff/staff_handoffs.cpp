/*
 * Forwards the staff archive's add and show-record actions to the staff windows' own handlers.
 */
#include "staff_handoffs.h"

#include "frm_griglia_personale.h"
#include "frm_personale_dettaglio.h"
#include "openers.h"

void AddStaffMember() { frmGrigliaPersonale->spdInserisciClick(); }

void ShowStaffRecord() { ShowRecordOf(*frmPersonaleDettaglio, false); }
