#pragma once

#include "values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QByteArrayView>
#include <functional>
#include <memory>

class Connection;
class Engine;
class EngineStatement;
namespace JetSql { enum class Dialect; }

// A server archive's address (postgresql://...) rather than a file path.
bool IsServerAddress(const QString& location);

// How the engine holds one cell of a result row.
enum class CellStorage { Null, Integer, Real, Text, Blob };

// Where a result column comes from: its base table and column when it is a
// plain column reference, empty for an expression.
struct ColumnInfo {
    QString name;
    QString table;
    QString column;
    QString declaredType;
    FieldType type = FieldType::Unknown;
};

// One prepared statement on a connection. The text is Jet SQL; it is
// translated once here.
class Statement {
public:
    Statement(Connection& connection, const QString& jetSql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value);  // index from 1
    void bindAll(const QVariantList& values);
    // Steps once; true when a row is available.
    bool step();
    void reset();

    int columnCount() const;
    ColumnInfo columnInfo(int index) const;
    bool isNull(int index) const;
    // The value converted to what a field of the given type holds.
    QVariant value(int index, FieldType type) const;
    // The raw cell, for reading many rows fast.
    CellStorage storage(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;
    QByteArrayView bytes(int index) const;  // UTF-8 text or blob bytes
    // Rows changed by the last run of a statement that writes.
    int changes() const;

    const QString& jetSql() const { return jetSql_; }

private:
    QString jetSql_;
    std::unique_ptr<EngineStatement> impl_;
};

// All rows of a statement at once, for small one-off queries.
struct QueryResult {
    QVector<ColumnInfo> columns;
    QVector<QVariantList> rows;

    int columnIndex(const QString& name) const;
    QVariant value(int row, const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

class Connection {
public:
    enum class OpenMode { Existing, CreateIfMissing };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A file path, or a server address (postgresql://user@host:port/database)
    // whose password libpq finds in its password file.
    void open(const QString& location, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    // The file path or server address the connection was opened on.
    const QString& path() const { return path_; }
    bool isServer() const;
    JetSql::Dialect dialect() const;
    // Used by the next open() of a server address instead of the password file.
    void setPassword(const QString& password) { password_ = password; }

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString& jetSql, const QVariantList& params = {});
    QueryResult query(const QString& jetSql, const QVariantList& params = {});
    // Runs engine-native SQL (schema scripts); no translation.
    void executeNativeScript(const QString& sql);

    qint64 lastInsertId() const;
    // Runs an INSERT and tells how to find the new row again: by the file
    // engine's row id, or by the key (keyColumn) the server gave back.
    // An empty column when the row cannot be found again (no key).
    struct InsertedRow {
        QString column;
        QVariant value;
    };
    InsertedRow insert(const QString& jetSql, const QVariantList& params, const QString& keyColumn);
    // How long a statement waits for another workstation's lock before it
    // fails with a Busy error (10 s unless changed).
    void setBusyTimeout(int milliseconds);

    void begin();
    // A read-only transaction that sees one state of the archive throughout,
    // without keeping other workstations from writing longer than needed.
    void beginSnapshot();
    void commit();
    void rollback();
    bool inTransaction() const;
    // Runs work inside one transaction: all of it applies, or none.
    void transaction(const std::function<void()>& work);

    // The key column of a table ("" when it has none), matched without regard to case.
    QString primaryKey(const QString& table);
    QStringList tableNames();
    QStringList columnNames(const QString& table);
    // The last key a table's counter gave out (0 when none), and setting it,
    // so that a copied archive never gives out a key again.
    qint64 counter(const QString& table);
    void setCounter(const QString& table, qint64 value);
    // What the engine's own integrity check finds; empty when sound.
    QStringList integrityProblems();

    Engine& engine() const;

private:
    std::unique_ptr<Engine> engine_;
    QString path_;
    QString password_;
    QHash<QString, QString> primaryKeys_;
};
