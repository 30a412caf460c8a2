/*
 * Keeps services, the prezziar table, in step with categories and departments. Each service refers
 * to them through a key column and a description-copy column named in a ServiceReference.
 * ServicesUsing counts the services that use a key. CopyDescriptionToServices rewrites the copies
 * after a rename. ShowServiceCopies updates the open services dataset Table1. DeleteReferencedRow
 * asks first, then clears the services' references and deletes the row in one transaction.
 */
#include "service_references.h"

#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "helpers.h"

// The key column, the copy column, and the question used when services still refer to the row. The
// question's %1 takes text such as "3 servizi".
const ServiceReference DepartmentReference{
    "Reparto_id", "Reparto",
    "Il reparto è usato da %1: se lo elimini, quei servizi resteranno senza reparto. Vuoi eliminarlo?"};
const ServiceReference CategoryReference{
    "categoria_id", "categoria",
    "La categoria è usata da %1: se la elimini, quei servizi resteranno senza categoria. Vuoi eliminarla?"};

namespace {

// Column names are inserted into the SQL text, and they come only from the two constant
// references. Values go in as bound parameters.
QString Column(const char* name) { return QString::fromLatin1(name); }

}  // namespace

int ServicesUsing(const ServiceReference& reference, qint64 id) {
    // count(*) returns one row, so row 0 holds the number.
    return form_DB->Connessione
        .query(QStringLiteral("select count(*) as Quanti from prezziar where %1 = ?").arg(Column(reference.keyColumn)),
               {id})
        .value(0, QStringLiteral("Quanti"))
        .toInt();
}

void CopyDescriptionToServices(const ServiceReference& reference, const Dataset& row) {
    const qint64 id = row.field(QStringLiteral("Id")).toLongLong();
    // A row without an Id of its own cannot be referenced, so there are no copies to update.
    if (id <= 0) return;
    form_DB->Connessione.execute(QStringLiteral("update prezziar set %1 = ? where %2 = ?")
                                     .arg(Column(reference.copyColumn), Column(reference.keyColumn)),
                                 {row.field(QStringLiteral("Descrizione")), id});
}

void ShowServiceCopies(const ServiceReference& reference, qint64 id, const QVariant& copy) {
    Dataset& services = *form_DB->Table1;
    if (!services.isOpen()) return;
    // When no row is being edited, the services are requeried and moved back to the same Id, so
    // the shown rows read the new copies.
    if (services.state() == Dataset::State::Browse) {
        RequeryAndRelocate(services, QStringLiteral("Id"));
        return;
    }
    if (services.state() == Dataset::State::Edit) {
        // The row being edited takes what was just stored (the copy among it)
        // as what it read, so that its save is not refused as a change made
        // elsewhere; what was typed stays.
        try {
            for (const Dataset::FieldConflict& c : services.refreshEditedRow()) services.setField(c.field, c.mine);
        } catch (const DatabaseError& e) {
            qWarning("%s", e.what());  // deleted meanwhile: its save will say so
        }
    }
    // When the current service refers to this key, its copy is set in the dataset too. A null
    // copy, which comes from a deletion, also clears the key. Example: a service on category 4 is
    // open when category 4 is deleted, so both categoria and categoria_id become null.
    if (!services.isEmpty() && services.field(Column(reference.keyColumn)).toLongLong() == id) {
        services.setField(Column(reference.copyColumn), copy);
        if (copy.isNull()) services.setField(Column(reference.keyColumn), QVariant());
    }
}

void DeleteReferencedRow(Dataset& list, const ServiceReference& reference, const QString& question) {
    if (!list.isOpen() || list.isEmpty()) return;
    const qint64 id = list.field(QStringLiteral("Id")).toLongLong();
    // A row with an Id of 0 or less is treated as unused, and no count is run.
    const int used = id > 0 ? ServicesUsing(reference, id) : 0;
    // With used 0, the list's own question is asked. With 1, the text reads "1 servizio"; with 3,
    // it reads "3 servizi".
    const QString text =
        used == 0 ? question
                  : QString::fromUtf8(reference.usedQuestion)
                        .arg(used == 1 ? QStringLiteral("1 servizio") : QStringLiteral("%1 servizi").arg(used));
    // Any answer other than Yes leaves everything as it was.
    if (dialogs().message(text, QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
        return;
    try {
        // Services referring to it meanwhile lose their reference too.
        list.connection().transaction([&] {
            // Both columns are cleared on every service carrying this key, inside the same
            // transaction as the delete, so either both changes happen or neither does.
            if (id > 0)
                list.connection().execute(QStringLiteral("update prezziar set %1 = null, %2 = null where %2 = ?")
                                              .arg(Column(reference.copyColumn), Column(reference.keyColumn)),
                                          {id});
            DeleteAndStepBack(list, QStringLiteral("Id"));
        });
    } catch (const DatabaseError& e) {
        qWarning("%s", e.what());
        // On failure, the list is read again and put back on the same Id before the message
        // appears.
        RequeryAndRelocate(list, QStringLiteral("Id"));
        dialogs().message(QStringLiteral("Impossibile eliminare: riprova più tardi."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // Only after a successful delete does the open services dataset drop its copy and key for this
    // row.
    if (id > 0) ShowServiceCopies(reference, id, QVariant());
}
