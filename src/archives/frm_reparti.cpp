/*
 * Lists the departments of TableReparti in a maximised grid searched by description, with
 * TfrmRepartiDett as the record window. A new department starts with fiscal number "1". Deleting
 * goes through DeleteReferencedRow, which first counts the services that use the department.
 */
#include "frm_reparti.h"

#include "form_db.h"
#include "service_references.h"
#include "frm_reparti_dett.h"

TfrmReparti::TfrmReparti(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmReparti"), form_DB->TableReparti, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Descrizione", 300, "Descrizione"}});
    addSearchBoxes(QString(), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setGridLayout(QStringLiteral("frmReparti_Griglia"), {"Salva Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare il Reparto?"));
}

RecordWindow* TfrmReparti::recordWindow() const { return frmRepartiDett; }

void TfrmReparti::prepareNewRow(Dataset& ds) {
    ListWindow::prepareNewRow(ds);
    // Numero is set as the string "1", after the base preparation has run.
    ds.setField(QStringLiteral("Numero"), QStringLiteral("1"));
}

void TfrmReparti::spdEliminaClick() { DeleteReferencedRow(*dataset(), DepartmentReference, deleteQuestion()); }
