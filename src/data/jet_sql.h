#pragma once

#include <QString>
#include <QStringList>

// The program writes every statement in the Jet SQL dialect. This is the one
// place where such a statement becomes the running engine's dialect.
namespace JetSql {

enum class Dialect { SQLite };

// Rewrites a Jet statement for the engine. Throws DatabaseError naming the
// statement when it cannot be read (unterminated literal, bad date, ...).
QString translate(const QString& jetStatement, Dialect dialect = Dialect::SQLite);

// Splits a script on ";" outside string literals, brackets and comments;
// blank pieces are dropped. Used for multi-statement texts such as update
// scripts, where a ";" inside a quoted value must not cut the statement.
QStringList splitStatements(const QString& script);

}  // namespace JetSql
