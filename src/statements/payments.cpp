/*
 * Decides when a deadline counts as paid and hands out receipt numbers. IsPaymentDate,
 * PaidCondition and UnpaidCondition share one 1900 boundary, first as a value test and then as
 * statement text. AssignReceiptNumber reads the row's payment date and finds the highest number
 * among the other deadlines of that year, or of all years when continuous. It then stores one
 * more, all inside one transaction. ReceiptNumberTaken checks a typed number against the same
 * scope.
 */
#include "payments.h"

#include "connection.h"
#include "helpers.h"

namespace {

// Date literal for the paid boundary; it must stay equal to kFirstPaymentDate, or the statement
// conditions and IsPaymentDate disagree.
const QString kFirstPaymentLiteral = QStringLiteral("#1/1/1900#");

// "and DataPagamento >= #1/1/Y# and DataPagamento < #1/1/Y+1#": a range the
// payment-date index serves, unlike Year(DataPagamento) = Y.
QString YearRange(int year) {
    // e.g. 2023 gives DataPagamento >= #1/1/2023# and < #1/1/2024#, so 31 December is inside the
    // range and the next New Year is not.
    return QStringLiteral(" and DataPagamento >= #1/1/%1# and DataPagamento < #1/1/%2#").arg(year).arg(year + 1);
}

QString YearCondition(const QVariant& paymentDate) {
    // An unpaid or missing date limits the search to the other unpaid rows, so unpaid deadlines
    // are numbered among themselves.
    if (!IsPaymentDate(paymentDate)) return QStringLiteral(" and ") + UnpaidCondition(QStringLiteral("DataPagamento"));
    return YearRange(paymentDate.toDateTime().date().year());
}

}  // namespace

bool IsPaymentDate(const QVariant& value) {
    // An invalid or null variant, an unparsable date, or a date before 1900 (such as a 30/12/1899
    // zero date) all count as unpaid.
    if (!value.isValid() || value.isNull()) return false;
    const QDateTime when = value.toDateTime();
    return when.isValid() && when.date() >= kFirstPaymentDate;
}

QString PaidCondition(const QString& column) { return column + QStringLiteral(" >= ") + kFirstPaymentLiteral; }

QString UnpaidCondition(const QString& column) {
    return u'(' + column + QStringLiteral(" is Null or ") + column + QStringLiteral(" < ") + kFirstPaymentLiteral + u')';
}

qint64 AssignReceiptNumber(Connection& connection, qint64 deadlineId, bool continuous) {
    qint64 number = 0;
    connection.transaction([&] {
        QString condition;
        if (!continuous) {
            const QueryResult row =
                connection.query(QStringLiteral("SELECT DataPagamento FROM Scadenze where Id = ") + QString::number(deadlineId));
            // A missing row is treated as having no date, so it falls to the unpaid condition.
            condition = YearCondition(row.isEmpty() ? QVariant() : row.rows.first().value(0));
        }
        // Continuous: the Numero index read from its end. Per year: the
        // payment-date index (which carries the number) over that year only.
        const QString others = QStringLiteral(" FROM Scadenze where id <> ") + QString::number(deadlineId);
        const QueryResult last = connection.query(
            continuous ? QStringLiteral("SELECT top 1 Numero") + others +
                             QStringLiteral(" and Numero is not null order by Numero desc")
                       : QStringLiteral("SELECT max(Numero) as Num") + others + condition);
        // No other row, or a null maximum, gives 0 and so number 1; e.g. a maximum of 41 gives 42.
        number = (last.isEmpty() ? 0 : last.rows.first().value(0).toLongLong()) + 1;
        // The number and id go in as bound parameters; the update runs in the same transaction
        // lambda as the read that produced the number.
        connection.execute(QStringLiteral("UPDATE Scadenze SET Numero = ? WHERE Id = ?"), {number, deadlineId});
    });
    return number;
}

bool ReceiptNumberTaken(Connection& connection, qint64 deadlineId, qint64 number, const QVariant& paymentDate,
                        bool continuous) {
    // Per year, a deadline with no valid payment date never reports a clash, so any number is
    // accepted for it.
    if (!continuous && !IsPaymentDate(paymentDate)) return false;
    const QString condition = continuous ? QString() : YearRange(paymentDate.toDateTime().date().year());
    return !connection
                .query(QStringLiteral("SELECT top 1 Id FROM Scadenze where Numero = ") + QString::number(number) +
                       QStringLiteral(" and Id <> ") + QString::number(deadlineId) + condition)
                .isEmpty();
}
