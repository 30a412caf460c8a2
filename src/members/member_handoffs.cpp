/*
 * Connects the members list to the e-mail windows and to the vCard exchange. Import and export
 * each show the file dialog, run the exchange for VCardTarget::Members and report a failure with
 * its error text.
 */
#include "member_handoffs.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_griglia_associati.h"
#include "helpers.h"
#include "list_handoffs.h"
#include "vcard_exchange.h"


namespace {

const QString kVCardFilter = QStringLiteral("Vcard|*.vcf");

}  // namespace

void SendEmailTo(const QStringList& addresses) { ShowMailWindow(addresses); }

void ShowEmailAddresses(const QStringList& lines) { ShowAddressWindow(lines); }

void ImportMembersVCard(TfrmGrigliaAssociati& window) {
    const QString file = dialogs().openFile(QStringLiteral("Importa Vcard"), kVCardFilter, QString());
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    QString error;
    if (!ImportVCardFile(VCardTarget::Members, file, &error))
        dialogs().message(QStringLiteral("Impossibile importare le Vcard: %1").arg(error),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    // The members list is reloaded even after a failed import, with both its own filter and the
    // categories filter cleared, so imported members are not hidden by an earlier search.
    Dataset& members = *window.dataset();
    members.setFilter(QString());
    form_DB->TableCategorieAssociati->setFilter(QString());
    members.requery();
}

void ExportMembersVCard(TfrmGrigliaAssociati& window) {
    // Without a selected row, export stops before any file dialog opens.
    if (window.DBGrid1->selectedCount() == 0) {
        dialogs().message(QStringLiteral("Attenzione devi selezionare gli Associati da Esportare"),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // The keys are read from the selection before the save dialog opens.
    const QList<qint64> ids = window.selectedKeys(QStringLiteral("ID"));
    const QString chosen = dialogs().saveFile(QStringLiteral("Esporta Vcard"), kVCardFilter, QString(), QString());
    if (chosen.isEmpty()) return;
    QString error;
    if (!ExportVCardFile(VCardTarget::Members, ids, WithDefaultExtension(chosen, QStringLiteral("vcf")), &error))
        dialogs().message(QStringLiteral("Impossibile esportare le Vcard: %1").arg(error),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}
