/*
 * Builds DatabaseError values from engine and server failures and turns them into one Italian
 * sentence for the user. fromServer translates the server's SQLSTATE into the file engine's result
 * codes and hands them to fromEngine, so both engines share the same categories and messages.
 * userMessage chooses its sentence from the category and, for constraints, from the stored
 * extended code.
 */
#include "database_error.h"

#include <sqlite3.h>

DatabaseError DatabaseError::fromEngine(int resultCode, const QString& message, const QString& statement) {
    Category category = Category::Other;
    // The low byte of an extended code is its primary code, so every constraint variant lands in
    // Constraint while engineCode_ keeps the full value for userMessage to tell them apart.
    switch (resultCode & 0xff) {
    case SQLITE_CONSTRAINT: category = Category::Constraint; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: category = Category::Busy; break;
    case SQLITE_MISMATCH: category = Category::Conversion; break;
    default: break;
    }
    DatabaseError error(message, statement, category);
    error.engineCode_ = resultCode;
    return error;
}

DatabaseError DatabaseError::fromServer(const QString& sqlstate, const QString& message, const QString& statement) {
    int code = SQLITE_ERROR;
    // SQLSTATE class 23 is an integrity violation: the not-null and unique cases get their own
    // extended codes so userMessage can name them, the rest a plain constraint.
    if (sqlstate == QLatin1String("23502")) code = SQLITE_CONSTRAINT_NOTNULL;
    else if (sqlstate == QLatin1String("23505")) code = SQLITE_CONSTRAINT_UNIQUE;
    else if (sqlstate.startsWith(QLatin1String("23"))) code = SQLITE_CONSTRAINT;
    // Lock not available, deadlock, serialization failure: another workstation holds it.
    else if (sqlstate == QLatin1String("55P03") || sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("40001"))
        code = SQLITE_BUSY;
    else if (sqlstate.startsWith(QLatin1String("22"))) code = SQLITE_MISMATCH;
    return fromEngine(code, message, statement);
}

QString DatabaseError::userMessage() const {
    switch (category_) {
    case Category::Conflict:
        return conflict_ == ConflictKind::Deleted
                   ? QStringLiteral("Un'altra postazione ha eliminato questo record: le modifiche non possono essere salvate.")
                   : QStringLiteral("Un'altra postazione ha modificato questo record mentre lo stavi modificando.");
    case Category::Busy:
        return QStringLiteral("L'archivio è occupato da un'altra postazione: riprova tra qualche istante.");
    case Category::Constraint:
        switch (engineCode_) {
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("Manca un valore obbligatorio (%1).").arg(message_);
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("Un valore che deve essere unico è già presente nell'archivio (%1).").arg(message_);
        default:
            return QStringLiteral("L'archivio non accetta questi dati (%1).").arg(message_);
        }
    case Category::Conversion:
        // Our own conversion messages are Italian and quote what was typed.
        if (engineCode_ == 0) return message_;
        return QStringLiteral("Un valore non è del tipo atteso dall'archivio (%1).").arg(message_);
    case Category::Other: break;
    }
    // An engine error without a special category still gets the Italian lead-in; the program's own
    // messages are shown as they are.
    if (engineCode_ != 0) return QStringLiteral("L'archivio ha segnalato un errore (%1).").arg(message_);
    return message_;
}
