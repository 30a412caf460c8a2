/*
 * Edits one payment method of TableModPaga, whose description is required before the row is
 * stored.
 */
#include "frm_mod_pagam_dett.h"

#include "form_db.h"

TfrmModPagamDett::TfrmModPagamDett(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmModPagamDett"), form_DB->TableModPaga, parent) {
    addInputs({
        {.control = "DBEdit1", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
    });
}
