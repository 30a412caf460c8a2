#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

// A deadline is paid exactly when its payment date falls on or after
// 1 January 1900: older archives hold "zero" dates (30/12/1899) in rows that
// were never paid, and every list, print, reminder and repair must read
// them as unpaid.
inline const QDate kFirstPaymentDate(1900, 1, 1);

bool IsPaymentDate(const QVariant& value);
// Statement conditions on a payment date column, e.g. "Scadenze.DataPagamento".
QString PaidCondition(const QString& column);
QString UnpaidCondition(const QString& column);

// The next receipt number for the deadline, computed and stored in one write
// transaction, so two workstations asking at once never get the same number.
// Numbers restart each payment year unless continuous is set; the number the
// row already holds is never considered. The row's payment date is read from
// the archive; without one (per year), the number counts from the rows that
// have none either. Returns the stored number.
qint64 AssignReceiptNumber(Connection& connection, qint64 deadlineId, bool continuous);

// Whether another deadline already holds this receipt number in the same
// payment year (in any year when continuous). A deadline without a valid
// payment date has no receipt year, and is checked only when continuous.
bool ReceiptNumberTaken(Connection& connection, qint64 deadlineId, qint64 number, const QVariant& paymentDate,
                        bool continuous);
