#pragma once

#include <QString>

#include <optional>

// An archive on a database server, as percorso.txt names it:
// postgresql://user@host:port/database. The password is never part of it;
// it lives in the client library's password file. Whether a text names a
// server at all is IsServerAddress (connection.h).
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;

    // postgresql://user@host:port/database, with what needs it percent-encoded.
    QString toText() const;
    // Accepts postgresql:// and postgres:// (port 5432 when none is given);
    // nullopt for anything else, also for an address carrying a password,
    // options or no host or database.
    static std::optional<ServerAddress> parse(const QString& text);

    bool operator==(const ServerAddress&) const = default;
};

// The password file the client library reads: $PGPASSFILE, else ~/.pgpass.
QString PasswordFilePath();

// Writes the password of a server into the password file: the line of this
// host, port, database and user is replaced, or added where the library
// finds it before any wildcard line that also matches. Other lines are kept
// byte for byte; the file is written atomically and readable by its owner
// only (the library ignores a file others can read). FileError when it
// cannot be written.
void StoreServerPassword(const ServerAddress& address, const QString& password);
