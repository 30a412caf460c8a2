#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The program writes every statement in the Jet SQL dialect. This is the one
// place where such a statement becomes the running engine's dialect.
namespace JetSql {

enum class Dialect { SQLite, PostgreSQL };

// Rewrites a Jet statement for the engine. Throws DatabaseError naming the
// statement when it cannot be read (unterminated literal, bad date, ...).
QString translate(const QString& jetStatement, Dialect dialect = Dialect::SQLite);

// The archive's schema script (written for the file engine) as the server
// engine's DDL: every name in lower case, the column types mapped.
QString serverSchema(const QString& fileSchemaScript);

// How many "?" parameters a statement has.
int parameterCount(const QString& jetStatement);

// Each name of a statement (table, column, alias) as it is spelt there,
// keyed by its lower-case form: the server gives back names in lower case.
QHash<QString, QString> nameSpellings(const QString& jetStatement);

// Splits a script on ";" outside string literals, brackets and comments;
// blank pieces are dropped. Used for multi-statement texts such as update
// scripts, where a ";" inside a quoted value must not cut the statement.
QStringList splitStatements(const QString& script);

// The shape of a statement's outermost SELECT, enough to tell which alias
// each result column comes through when one table is read twice.
struct SelectShape {
    struct Source {
        QString alias;  // the alias, or the table's own name
        QString table;  // "" for a subquery
    };
    struct Item {
        enum Kind { AllColumns, AllOfAlias, ColumnOfAlias, Other };
        Kind kind = Other;
        QString alias;
    };
    QVector<Source> from;  // in the order of the FROM clause
    QVector<Item> items;   // the select list, in order
    bool valid = false;    // false when the text is not a SELECT this can read
};
SelectShape describeSelect(const QString& jetStatement);

}  // namespace JetSql
