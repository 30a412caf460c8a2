#pragma once

#include "values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class Connection;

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

    const QString& jetSql() const { return jetSql_; }
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Connection& connection_;
    QString jetSql_;
    sqlite3_stmt* stmt_ = nullptr;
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

    void open(const QString& path, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString& jetSql, const QVariantList& params = {});
    QueryResult query(const QString& jetSql, const QVariantList& params = {});
    // Runs engine-native SQL (schema scripts); no translation.
    void executeNativeScript(const QString& sql);

    qint64 lastInsertId() const;
    // How long a statement waits for another workstation's lock before it
    // fails with a Busy error (10 s unless changed).
    void setBusyTimeout(int milliseconds);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;
    // Runs work inside one transaction: all of it applies, or none.
    void transaction(const std::function<void()>& work);

    // The key column of a table ("" when it has none), matched without regard to case.
    QString primaryKey(const QString& table);
    QStringList tableNames();
    QStringList columnNames(const QString& table);

    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const QString& statement) const;

private:
    void registerFunctions();

    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QString, QString> primaryKeys_;
};
