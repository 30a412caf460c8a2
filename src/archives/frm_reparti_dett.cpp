/*
 * Edits one department: a required description and its fiscal department number. A stored write
 * also sets the description copy on every service carrying this department's key, and then
 * ShowServiceCopies updates the open services dataset.
 */
#include "frm_reparti_dett.h"

#include "form_db.h"
#include "service_references.h"

TfrmRepartiDett::TfrmRepartiDett(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmRepartiDett"), form_DB->TableReparti, parent) {
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
        {.control = "DBEdit3", .label = "Numero Reparto Fiscale", .column = "Numero"},
    });
    // A rename reaches the services' copies of the description with the same write.
    setWrittenWithRow([this] { CopyDescriptionToServices(DepartmentReference, *dataset()); },
                      [this] {
                          ShowServiceCopies(DepartmentReference, dataset()->field(QStringLiteral("Id")).toLongLong(),
                                            dataset()->field(QStringLiteral("Descrizione")));
                      });
}
