/*
 * Joins the grids to vCard import and export and to the address and email windows. Import and
 * export turn a file or database exception into false plus its text; the window helpers fill the
 * shared window and then show it modally.
 */
#include "list_handoffs.h"

#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_email.h"
#include "frm_indirizzi_email.h"
#include "helpers.h"
#include "vcard_exchange.h"

#include <functional>

namespace {

int ImportOption() {
    // With no open options or no row, 0 is passed on as the duplicate-action option.
    Dataset& options = *form_DB->TableOpzioni;
    if (!options.isOpen() || options.isEmpty()) return 0;
    return options.field(QStringLiteral("AzioneImportazioneVCard")).toInt();
}

// Runs an exchange; false with the reason when the file or the archive refused it.
bool Succeeded(const std::function<void()>& exchange, QString* error) {
    try {
        exchange();
        return true;
    } catch (const FileError& e) {
        if (error) *error = e.message();
    } catch (const DatabaseError& e) {
        if (error) *error = e.message();
    }
    return false;
}

}  // namespace

bool ImportVCardFile(VCardTarget target, const QString& path, QString* error) {
    return Succeeded(
        [&] {
            const auto ask = [](const QString& question) {
                // A question counts as accepted only when the answer is Yes.
                return dialogs().message(question, QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo,
                                         MsgIcon::Question) == MsgAnswer::Yes;
            };
            ImportVCards(form_DB->Connessione, path, target, VCardDuplicateActionFromOption(ImportOption()), ask);
        },
        error);
}

bool ExportVCardFile(VCardTarget target, const QList<qint64>& ids, const QString& path, QString* error) {
    // The keys are copied into a QVector in the same order.
    return Succeeded([&] { ExportVCards(form_DB->Connessione, target, QVector<qint64>(ids.begin(), ids.end()), path); },
                     error);
}

void ShowAddressWindow(const QStringList& addresses) {
    frmIndirizziEmail->setAddresses(addresses);
    dialogs().showModal(*frmIndirizziEmail);
}

void ShowMailWindow(const QStringList& recipients) {
    frmEmail->prepare(recipients);
    dialogs().showModal(*frmEmail);
}
