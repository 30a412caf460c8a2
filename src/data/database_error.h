#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the data layer: the engine's (or our own) message and the
// statement or filter text that caused it.
class DatabaseError : public std::runtime_error {
public:
    // What kind of failure, so that windows can tell the user in a sentence
    // and decide what to do (retry, reload, leave).
    enum class Category {
        Other,       // anything else (a statement that cannot run, a missing field, ...)
        Constraint,  // a rule of the archive refused the row (required, unique, trigger)
        Busy,        // another workstation holds the archive locked beyond the wait
        Conversion,  // a typed text is not a value the field can hold
        Conflict,    // another workstation changed or deleted the row since it was read
    };
    enum class ConflictKind { None, Changed, Deleted };

    DatabaseError() : DatabaseError(QString()) {}
    DatabaseError(const QString& message, const QString& statement = {}, Category category = Category::Other)
        : std::runtime_error((statement.isEmpty() ? message : message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
          message_(message), statement_(statement), category_(category) {}

    // A failure reported by the engine itself (its English message and its
    // extended result code).
    static DatabaseError fromEngine(int resultCode, const QString& message, const QString& statement = {});
    // A failure reported by the database server (its SQLSTATE and message),
    // told in the same terms as the file engine's.
    static DatabaseError fromServer(const QString& sqlstate, const QString& message, const QString& statement = {});

    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    QString text() const { return QString::fromStdString(what()); }
    Category category() const { return category_; }
    ConflictKind conflict() const { return conflict_; }
    // The engine's result code (0 when the failure is the program's own).
    int engineCode() const { return engineCode_; }

    // One short Italian sentence for the user, never the statement: the
    // engine's English text, when there is one, follows in parentheses.
    QString userMessage() const;

protected:
    QString message_;
    QString statement_;
    Category category_ = Category::Other;
    ConflictKind conflict_ = ConflictKind::None;
    int engineCode_ = 0;
};

// A write refused because the row is no longer what this workstation read.
class ConflictError : public DatabaseError {
public:
    ConflictError(ConflictKind kind, const QString& message, const QString& statement = {})
        : DatabaseError(message, statement, Category::Conflict) {
        conflict_ = kind;
    }
    ConflictKind kind() const { return conflict_; }
};
