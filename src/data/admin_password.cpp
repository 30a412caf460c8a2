/*
 * Hashes, checks and stores the administrator password kept in the options row. Checking accepts a
 * hash or a plain password left in an old row. When the check passes and the stored value is plain
 * or was made with other settings, the row is rewritten with a fresh hash. Setting a password only
 * fills the edit buffer, so the caller's save writes it.
 */
#include "admin_password.h"

#include "database_error.h"
#include "dataset.h"

#include <QDebug>
#include <sodium.h>

namespace {

const QString kColumn = QStringLiteral("PasswordAmministratore");

bool SodiumReady() {
    // sodium_init runs once per process, and every later call reuses that first result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString HashPassword(const QString& password) {
    if (!SodiumReady()) throw DatabaseError(QStringLiteral("Impossibile preparare la cifratura della password"));
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DatabaseError(QStringLiteral("Memoria insufficiente per cifrare la password"));
    // The hash text is plain ASCII, so Latin-1 holds it unchanged and toLatin1 gives it back
    // intact.
    return QString::fromLatin1(out);
}

// Any text that does not start with $argon2 counts as a password stored as typed.
bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool PasswordMatches(const QString& stored, const QString& typed) {
    if (!IsPasswordHash(stored)) return stored == typed;
    // If libsodium cannot start, no stored hash can match.
    if (!SodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

bool AdministratorPasswordSet(const Dataset& opzioni) {
    return !opzioni.isEmpty() && !opzioni.field(kColumn).toString().isEmpty();
}

bool CheckAdministratorPassword(Dataset& opzioni, const QString& typed) {
    // With no options row or an empty column, any typed text is accepted.
    if (!AdministratorPasswordSet(opzioni)) return true;
    const QString stored = opzioni.field(kColumn).toString();
    if (!PasswordMatches(stored, typed)) return false;
    const QByteArray hash = stored.toLatin1();
    const bool renew = !IsPasswordHash(stored) ||
                       crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    if (renew) {
        try {
            opzioni.edit();
            opzioni.setField(kColumn, HashPassword(typed));
            opzioni.post();
        } catch (const DatabaseError& e) {
            // The password was right: the program opens, the row is renewed next time.
            if (opzioni.state() != Dataset::State::Browse) opzioni.cancel();
            qWarning().noquote() << "password amministratore non aggiornata:" << e.text();
        }
    }
    return true;
}

void SetAdministratorPassword(Dataset& opzioni, const QString& password) {
    if (opzioni.state() == Dataset::State::Browse) opzioni.edit();
    // An empty password stores Null, which AdministratorPasswordSet reads as no password.
    opzioni.setField(kColumn, password.isEmpty() ? QVariant() : QVariant(HashPassword(password)));
}
