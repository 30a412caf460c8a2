/*
 * The list window for the staff table. The constructor adds grid columns, then the vCard and
 * e-mail buttons ahead of "Indietro", the search boxes, a saved grid layout and a "Seleziona
 * tutti" popup entry. The e-mail commands read the grid's selected rows and turn them into
 * addresses. The vCard export passes the selected keys; the import reads a file and rereads the
 * list. Opening a row goes to the frmPersonaleDettaglio detail window.
 */
#include "frm_griglia_personale.h"
#include "form.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_personale_dettaglio.h"
#include "helpers.h"
#include "list_handoffs.h"
#include "vcard_exchange.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>

namespace {
const QString kError = QStringLiteral("Messaggio di errore");
const QString kVCardFilter = QStringLiteral("Vcard|*.vcf");
// Shared by both e-mail commands when nothing is selected.
const QString kNoSelection = QStringLiteral("Attenzione devi selezionare i contatti da copiare le email");
}  // namespace

TfrmGrigliaPersonale::TfrmGrigliaPersonale(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaPersonale"), form_DB->TablePersonale, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Codice", 90, "Codice"},
                {"Personale", 260, "Personale"},
                {"Tel", 140, "Telefono"},
                {"Cell", 140, "Cellulare"},
                {"Indirizzo", 300, "Indirizzo"}});

    // The exchange and e-mail buttons stand before "Indietro".
    auto own = [this](const char* name, const char* caption, const char* hint, std::function<void()> click) {
        // Each button is placed in the toolbar before spdIndietro, so the four appear in call
        // order ahead of it.
        return AddToolbarButton(toolbarLayout(), spdIndietro, this, name, QString::fromUtf8(caption), QString::fromUtf8(hint),
                                std::move(click));
    };
    btImportaVCard = own("btImportaVCard", "Importa Vcard", "Importa in archivio i Dati di una VCard", [this] { btImportaVCardClick(); });
    btEsportaVCard = own("btEsportaVCard", "Esporta Vcard", "Esporta i record selezionati in Vcard", [this] { btEsportaVCardClick(); });
    spdCopyEmail = own("spdCopyEmail", "Copia Email", "", [this] { spdCopyEmailClick(); });
    spdEmail = own("spdEmail", "Invia Email", "", [this] { spdEmailClick(); });

    addSearchBoxes(QStringLiteral("Ricerca per"), {{"Edit2", "Personale", "Personale"},
                                                   {"Edit3", "Cellulare", "Cell"},
                                                   {"Edit1", "Indirizzo", "Indirizzo"},
                                                   {"Edit4", "Telefono", "Tel"}});

    setGridLayout(QStringLiteral("frmGrigliaPersonale_Griglia"), {"Salva la Griglia", "Elimina Colonna", "Reset Griglia"});
    auto* selectAll = new QAction(QStringLiteral("Seleziona tutti"), popupMenu());
    selectAll->setObjectName(QStringLiteral("Selezionatutti1"));
    // value(0) gives null on an empty menu, and inserting before null appends, so the action ends
    // up first or alone.
    popupMenu()->insertAction(popupMenu()->actions().value(0), selectAll);
    connect(selectAll, &QAction::triggered, this, [this] { Selezionatutti1Click(); });
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare il personale?"));
}

RecordWindow* TfrmGrigliaPersonale::recordWindow() const { return frmPersonaleDettaglio; }

void TfrmGrigliaPersonale::spdAggiornaClick() {
    form_DB->TablePersonale->requery();
    // Table8 is the list behind the detail window's Comune lookup, so it is reread with the staff.
    form_DB->Table8->requery();
}

void TfrmGrigliaPersonale::clearSearchForInsert() {
    clearSearchBoxes();
    // Both the typed searches and the dataset filter are cleared before an insert.
    dataset()->setFilter(QString());
}

void TfrmGrigliaPersonale::prepareNewRow(Dataset& ds) {
    // Annullato is set first; ApplyTableDefaults then adds the defaults configured for "Personale"
    // in TablePersonalizzazioni.
    ds.setField(QStringLiteral("Annullato"), false);
    ApplyTableDefaults(QStringLiteral("Personale"), ds, *form_DB->TablePersonalizzazioni);
}

void TfrmGrigliaPersonale::Selezionatutti1Click() { DBGrid1->selectAll(); }

QStringList TfrmGrigliaPersonale::SelectedEmails() const {
    QStringList addresses;
    Dataset& staff = *dataset();
    // The column is looked up once; the loop then reads each row by position.
    const int column = staff.fieldIndex(QStringLiteral("Email"));
    // Every row is visited, unselected ones skipped, each address trimmed and blanks dropped;
    // duplicates stay. Selected rows holding "a@x", "  " and "a@x" give ["a@x", "a@x"].
    for (int row = 0; row < staff.recordCount(); ++row) {
        if (!DBGrid1->isRowSelected(row)) continue;
        const QString address = staff.valueAt(row, column).toString().trimmed();
        if (!address.isEmpty()) addresses << address;
    }
    return addresses;
}

bool TfrmGrigliaPersonale::requireSelection(const QString& message) const {
    if (DBGrid1->selectedCount() > 0) return true;
    dialogs().message(message, kError, MsgButtons::Ok, MsgIcon::Error);
    return false;
}

void TfrmGrigliaPersonale::spdCopyEmailClick() {
    if (!requireSelection(kNoSelection)) return;
    ShowAddressWindow(SelectedEmails());
}

void TfrmGrigliaPersonale::spdEmailClick() {
    if (!requireSelection(kNoSelection)) return;
    ShowMailWindow(SelectedEmails());
}

void TfrmGrigliaPersonale::btImportaVCardClick() {
    const QString path = dialogs().openFile(QStringLiteral("Importa Vcard"), kVCardFilter, QString());
    if (path.isEmpty()) return;
    QString error;
    // The wait cursor covers only the import; it is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool imported = ImportVCardFile(VCardTarget::Staff, path, &error);
    QApplication::restoreOverrideCursor();
    // The filter is cleared and the list reread whether or not the import succeeded.
    dataset()->setFilter(QString());
    dataset()->requery();
    if (!imported)
        dialogs().message(QStringLiteral("Impossibile importare le Vcard: %1").arg(error), kError, MsgButtons::Ok,
                          MsgIcon::Error);
}

void TfrmGrigliaPersonale::btEsportaVCardClick() {
    if (!requireSelection(QStringLiteral("Attenzione devi selezionare i contatti da Esportare"))) return;
    // The keys are taken before the save dialog, so they are the selection as it was when the
    // command was chosen.
    const QList<qint64> ids = selectedKeys(QStringLiteral("Id"));
    const QString chosen = dialogs().saveFile(QStringLiteral("Esporta Vcard"), kVCardFilter, QString(), QString());
    if (chosen.isEmpty()) return;
    // WithDefaultExtension is applied to the chosen name, with "vcf" as the extension.
    const QString path = WithDefaultExtension(chosen, QStringLiteral("vcf"));
    QString error;
    if (!ExportVCardFile(VCardTarget::Staff, ids, path, &error))
        dialogs().message(QStringLiteral("Impossibile esportare le Vcard: %1").arg(error), kError, MsgButtons::Ok,
                          MsgIcon::Error);
}
