#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the data layer: the engine's (or our own) message and the
// statement or filter text that caused it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, const QString& statement = {})
        : std::runtime_error((statement.isEmpty() ? message : message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
          message_(message), statement_(statement) {}

    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    QString text() const { return QString::fromStdString(what()); }

private:
    QString message_;
    QString statement_;
};
