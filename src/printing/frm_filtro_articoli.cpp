/*
 * Shows this computer's list of labels to print, kept in TableTempEtichette, with
 * frmModificaEtichette as its record window. Entries come from services picked in the services
 * table, form_DB->Table1. They can be deleted one at a time or all at once, expanded and sent to
 * print, or used to open their service. Database writes catch DatabaseError and pass it to Report,
 * so a failure ends the action without closing the window.
 */
#include "frm_filtro_articoli.h"
#include "form.h"

#include "controls.h"
#include "database_error.h"
#include "dialogs.h"
#include "archive_handoffs.h"
#include "form_db.h"
#include "frm_modifica_etichette.h"
#include "helpers.h"
#include "labels.h"
#include "log.h"
#include "print_requests.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// A failed write of the label list: a sentence for the user, the detail in the log.
void Report(const DatabaseError& e, const QString& window) {
    // The log gets the full error and the window's name first; the user then sees only
    // userMessage().
    Log::error(e, window);
    dialogs().message(e.userMessage(), QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace

TfrmFiltroArticoli::TfrmFiltroArticoli(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmFiltroArticoli"), form_DB->TableTempEtichette, parent) {
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid1->setToolTip(QStringLiteral("Le etichette da stampare !!"));
    // The Um column carries the number of labels wanted, shown under Quantità.
    setColumns({{"Codice", 100, "Codice"}, {"Descrizione", 320, "Servizio"}, {"Prezzo", 90, "Prezzo"}, {"Um", 80, "Quantità"}});

    // The list has no "Ricarica"; "Avanti" reads "Modifica"; "Azzera" empties it.
    spdAggiorna->hide();
    spdAvanti->setCaption(QStringLiteral("Modifica"));
    spdAzzera = AddToolbarButton(toolbarLayout(), spdInserisci, this, "spdAzzera",
                                 QStringLiteral("Azzera"), QStringLiteral("Elimina tutte le etichette dell'elenco"),
                                 [this] { spdAzzeraClick(); });

    addSearchBoxes(QStringLiteral("Filtra per descrizione"), {{"txtDesc", "Descrizione", "Descrizione"}});
    bitStampaNormali = new QPushButton(QStringLiteral("Etichette Adesive"), this);
    bitStampaNormali->setObjectName(QStringLiteral("bitStampaNormali"));
    bitStampaNormali->setToolTip(QStringLiteral("Stampa un foglio già progettato di etichette normali"));
    searchPanelButtons()->addWidget(bitStampaNormali);
    OnClick(bitStampaNormali, this, [this] { bitStampaNormaliClick(); });

    auto* services = new QGroupBox(QStringLiteral("Servizi da stampare"), this);
    auto* servicesLine = new QHBoxLayout(services);
    SpeedButton5 = NamedSpeedButton(services, "SpeedButton5",
                                    QStringLiteral("Apri il servizio"), QStringLiteral("Mostra il servizio dell'etichetta"));
    servicesLine->addWidget(SpeedButton5);
    servicesLine->addStretch();
    searchPanelButtons()->addWidget(services);
    searchPanelButtons()->addStretch();
    OnClick(SpeedButton5, this, [this] { SpeedButton5Click(); });

    setGridLayout(QStringLiteral("frmFiltroArticoli_Griglia"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
}

// The record window returned is the global frmModificaEtichette.
RecordWindow* TfrmFiltroArticoli::recordWindow() const { return frmModificaEtichette; }

void TfrmFiltroArticoli::spdInserisciClick() {
    Dataset& services = *form_DB->Table1;
    if (PickServices()) {
        try {
            // The selection is added in the services table's current sort order, tagged with this
            // computer's name; the list is reread only when at least one row was added.
            if (AddServicesToLabelList(form_DB->Connessione, ServicesSelection, services.sort(), ComputerName) > 0)
                dataset()->requery();
        } catch (const DatabaseError& e) {
            Report(e, objectName());
        }
    }
    // Runs whether the picker was confirmed or cancelled and whether the write failed: the
    // services search is reset and the table goes back to hiding cancelled services.
    ResetServicesSearch();
    services.setFilter(QStringLiteral("Annullato = false"));
}

void TfrmFiltroArticoli::spdEliminaClick() {
    // An empty list has no current row to delete.
    if (dataset()->isEmpty()) return;
    DeleteAndStepBack(*dataset(), QStringLiteral("Id"));
}

void TfrmFiltroArticoli::spdAzzeraClick() {
    Dataset& list = *dataset();
    // Controls stay disabled during the loop so the grid does not redraw after each delete; they
    // are re-enabled on both the normal path and the error path.
    list.disableControls();
    try {
        while (!list.isEmpty()) {
            // Each pass deletes the first row, so the loop ends only once deleteRow has emptied
            // the list.
            list.first();
            list.deleteRow();
        }
    } catch (const DatabaseError& e) {
        // Rows deleted before the failure stay deleted; controls are restored before the dialog is
        // shown.
        list.enableControls();
        Report(e, objectName());
        return;
    }
    list.enableControls();
}

void TfrmFiltroArticoli::bitStampaNormaliClick() {
    Dataset& list = *dataset();
    if (list.isEmpty()) return;
    QString bad;
    try {
        list.disableControls();
        // ExpandLabels gets this computer's name; when it returns false, bad holds the service
        // whose quantity was refused, and the message names it.
        const bool ok = ExpandLabels(list, ComputerName, &bad);
        list.enableControls();
        if (!ok) {
            dialogs().message(InvalidQuantityMessage() + QStringLiteral(" (servizio \"%1\")").arg(bad),
                              QStringLiteral("Messaggio di Errore"), MsgButtons::Ok, MsgIcon::Error);
            return;
        }
    } catch (const DatabaseError& e) {
        list.enableControls();
        Report(e, objectName());
        return;
    }
    // The print is requested only after the expansion succeeded without a database error.
    RequestPrint(11);
}

void TfrmFiltroArticoli::SpeedButton5Click() {
    Dataset& list = *dataset();
    // An empty list, or an entry without a Prezziar_ID, has no service to show.
    if (list.isEmpty() || list.isNull(QStringLiteral("Prezziar_ID"))) return;
    Dataset& services = *form_DB->Table1;
    // locate moves the services table onto the matching Id before ShowServiceRecord runs; when no
    // row matches, nothing opens.
    if (!services.locate(QStringLiteral("Id"), list.field(QStringLiteral("Prezziar_ID")))) return;
    ShowServiceRecord(true, false);
}
