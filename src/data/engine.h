#pragma once

// What a Connection needs of the engine underneath: a file archive (SQLite)
// or a server archive (PostgreSQL). Nothing outside data/ sees this.

#include "connection.h"
#include "jet_sql.h"

#include <QByteArrayView>
#include <memory>

class EngineStatement {
public:
    virtual ~EngineStatement() = default;
    virtual void bind(int index, const QVariant& value) = 0;  // index from 1
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual int columnCount() = 0;
    virtual ColumnInfo columnInfo(int index) = 0;
    // The current row's cell as the engine holds it.
    virtual CellStorage storage(int index) const = 0;
    virtual qint64 integer(int index) const = 0;
    virtual double real(int index) const = 0;
    // Text as UTF-8, or the bytes of a blob; valid until the next step.
    virtual QByteArrayView bytes(int index) const = 0;
    // Rows changed by the statement's last run.
    virtual int changes() const = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual JetSql::Dialect dialect() const = 0;
    virtual std::unique_ptr<EngineStatement> prepare(const QString& jetSql) = 0;
    virtual void executeNativeScript(const QString& sql) = 0;
    virtual qint64 lastInsertId() = 0;
    virtual Connection::InsertedRow insert(Connection& connection, const QString& jetSql, const QVariantList& params,
                                           const QString& keyColumn) = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;
    virtual void begin() = 0;
    virtual void beginSnapshot() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual QString primaryKey(const QString& table) = 0;
    virtual QStringList tableNames() = 0;
    virtual QStringList columnNames(const QString& table) = 0;
    virtual qint64 counter(const QString& table) = 0;
    virtual void setCounter(const QString& table, qint64 value) = 0;
    virtual QStringList integrityProblems() = 0;
};

std::unique_ptr<Engine> OpenFileEngine(const QString& path, Connection::OpenMode mode);
std::unique_ptr<Engine> OpenServerEngine(const QString& address, const QString& password);
// A consistent copy of an open file archive, page by page.
void BackupFileEngine(Engine& engine, const QString& destination);
