/*
 * Lists the member categories with a search by description, and keeps them in a fixed order
 * because title clicks are ignored. New rows start white, and "Avanti" opens the current row in
 * the category record window. A delete clears the colour copied into the category's members and
 * removes the category in one transaction. When that fails, the list returns to the stored state
 * and to the same row.
 */
#include "frm_categorie_associati_griglia.h"

#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_categorie_associati.h"
#include "frm_griglia_associati.h"
#include "helpers.h"

TfrmCategorieAssociati_Griglia::TfrmCategorieAssociati_Griglia(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmCategorieAssociati_Griglia"), form_DB->TableCategorieAssociati, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Descrizione", 400, "Descrizione"}});
    addSearchBoxes(QStringLiteral("Cerca"), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la Categoria?"));
}

RecordWindow* TfrmCategorieAssociati_Griglia::recordWindow() const { return frmCategorieAssociati; }

// New categories start white, which the record window also treats as no colour.
void TfrmCategorieAssociati_Griglia::prepareNewRow(Dataset& ds) { ds.setField(QStringLiteral("ColoreCategoria"), 0xFFFFFF); }

void TfrmCategorieAssociati_Griglia::spdAvantiClick() {
    if (dataset()->isEmpty()) return;
    // Opening an existing row starts with no pending change.
    frmCategorieAssociati->modified = false;
    showRecord(false);
}

void TfrmCategorieAssociati_Griglia::spdEliminaClick() {
    Dataset& categories = *dataset();
    if (categories.isEmpty()) return;
    // The question is skipped when the record window's cancel has already asked.
    if (!SkipDeleteConfirmation &&
        dialogs().message(QStringLiteral("Sei sicuro di voler eliminare la Categoria?"), QStringLiteral("Messaggio di avviso"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // Members keep their category key; only the copied colour goes.
    const QVariant id = categories.field(QStringLiteral("ID"));
    try {
        // Both steps run in one transaction: if either throws, neither the colour clearing nor the
        // delete is kept.
        form_DB->Connessione.transaction([&] {
            ExecuteSql(form_DB->Connessione, TfrmCategorieAssociati::MemberColourUpdate(QStringLiteral("null"), id));
            DeleteAndStepBack(categories, QStringLiteral("ID"));
        });
    } catch (const DatabaseError& e) {
        qWarning("Deleting a member category: %s", qPrintable(e.text()));
        // Requery and locate bring the list back to the database's rows and to the category the
        // user tried to delete.
        categories.requery();
        categories.locate(QStringLiteral("ID"), id);
        dialogs().message(QStringLiteral("Impossibile eliminare la Categoria: l'archivio non è stato modificato."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    }
}

