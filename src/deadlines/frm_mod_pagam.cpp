/*
 * Lists the payment methods of TableModPaga by description and opens each row in frmModPagamDett.
 */
#include "frm_mod_pagam.h"

#include "controls.h"
#include "form_db.h"
#include "frm_mod_pagam_dett.h"

TfrmModPagam::TfrmModPagam(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmModPagam"), form_DB->TableModPaga, parent) {
    setColumns({{"Descrizione", 300, "Descrizione"}});
    addSearchBoxes(QString(), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setGridLayout(QStringLiteral("frmModPagam_Griglia"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la modalità di pagamento?"));
}

RecordWindow* TfrmModPagam::recordWindow() const { return frmModPagamDett; }

void TfrmModPagam::FormActivate() {
    // The one column fills the window.
    QVector<GridColumn> columns = DBGrid1->columns();
    // This applies only while the grid has exactly one column, since its saved layout may differ.
    // A window 400 wide gives the column 350. Below 150 the column keeps a minimum of 100.
    if (columns.size() == 1) {
        columns[0].width = qMax(100, width() - 50);
        DBGrid1->setColumns(columns);
    }
}
