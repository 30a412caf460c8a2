/*
 * Lists the service categories of TableCategoriePrezziar in a maximised grid searched by
 * description, with TfrmCategoriePrezziarDett as its record window. Before that window is shown,
 * and after a new row is stored, the window's hidden picture button is run so that Image1 shows
 * the current row's picture. Deleting goes through DeleteReferencedRow with CategoryReference.
 */
#include "frm_categorie_prezziar.h"

#include "form_db.h"
#include "service_references.h"
#include "frm_categorie_prezziar_dett.h"

TfrmCategoriePrezziar::TfrmCategoriePrezziar(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmCategoriePrezziar"), form_DB->TableCategoriePrezziar, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Descrizione", 300, "Descrizione"}});
    addSearchBoxes(QString(), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setGridLayout(QStringLiteral("frmCategoriePrezziar"), {"Salva Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la Categoria?"));
}

RecordWindow* TfrmCategoriePrezziar::recordWindow() const { return frmCategoriePrezziarDett; }

void TfrmCategoriePrezziar::spdAvantiClick() {
    // An empty list has no row to show, so the record window is not opened.
    if (dataset()->isEmpty()) return;
    frmCategoriePrezziarDett->btnImmagineClick();
    showRecord(false);
}

void TfrmCategoriePrezziar::afterNewRowStored(Dataset& ds) {
    ListWindow::afterNewRowStored(ds);
    frmCategoriePrezziarDett->btnImmagineClick();
}

void TfrmCategoriePrezziar::spdEliminaClick() { DeleteReferencedRow(*dataset(), CategoryReference, deleteQuestion()); }
