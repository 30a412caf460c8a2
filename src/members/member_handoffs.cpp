#include "member_handoffs.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_calendario.h"
#include "frm_email.h"
#include "frm_griglia_associati.h"
#include "frm_griglia_personale.h"
#include "frm_indirizzi_email.h"
#include "frm_personale_dettaglio.h"
#include "frm_scadenziario_dettaglio.h"
#include "list_window.h"
#include "record_window.h"

#include <QFileInfo>

namespace {

const QString kVCardFilter = QStringLiteral("Vcard|*.vcf");

// Stands in for the card reader and writer until they are part of the
// program: tells the user the exchange cannot run.
bool VCardExchangeNotAvailable() {
    dialogs().message(QStringLiteral("Lo scambio di Vcard non è disponibile in questa versione del programma."),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// A window of another subsystem: shown modally; when it is a record window,
// "Annulla" is offered for a new row, which also counts as changed.
void ShowRecordOf(Form& window, bool newRow) {
    auto* record = qobject_cast<RecordWindow*>(&window);
    if (!record) {
        dialogs().showModal(window);
        return;
    }
    if (newRow) record->modified = true;
    record->showModally(newRow);
}

}  // namespace

void SendEmailTo(const QStringList& addresses) {
    // The e-mail window takes the recipients once it has its lists.
    Q_UNUSED(addresses);
    dialogs().showModal(*frmEmail);
}

void ShowEmailAddresses(const QStringList& lines) {
    // The address list window takes the lines once it has its list.
    Q_UNUSED(lines);
    dialogs().showModal(*frmIndirizziEmail);
}

void ShowDeadlineRecord(bool newRow) { ShowRecordOf(*frmScadenziarioDettaglio, newRow); }

void ShowCalendarEntry(bool newRow) { ShowRecordOf(*frmCalendario, newRow); }

void AddStaffMember() {
    if (auto* list = qobject_cast<ListWindow*>(frmGrigliaPersonale)) list->spdInserisciClick();
}

void ShowStaffRecord() { ShowRecordOf(*frmPersonaleDettaglio, false); }

void ImportMembersVCard(TfrmGrigliaAssociati& window) {
    const QString file = dialogs().openFile(QStringLiteral("Importa Vcard"), kVCardFilter, QString());
    if (file.isEmpty()) return;
    VCardExchangeNotAvailable();
    Dataset& members = *window.dataset();
    members.setFilter(QString());
    form_DB->TableCategorieAssociati->setFilter(QString());
    members.requery();
}

void ExportMembersVCard(TfrmGrigliaAssociati& window) {
    if (window.DBGrid1->selectedCount() == 0) {
        dialogs().message(QStringLiteral("Attenzione devi selezionare gli Associati da Esportare"),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    QString file = dialogs().saveFile(QStringLiteral("Esporta Vcard"), kVCardFilter, QString(), QString());
    if (file.isEmpty()) return;
    // Only the file's own name counts: a dot in a folder name is no extension.
    if (!QFileInfo(file).fileName().contains(u'.')) file += QStringLiteral(".vcf");
    VCardExchangeNotAvailable();
}
