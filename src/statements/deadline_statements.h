#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of deadlines and payments (the paid rule itself is in
// payments.h): what the deadline windows, the start-up and the printouts run.

// Printouts; the slip and the receipt get the deadline's id appended.
QString DeadlineSlipReport();
QString ReceiptReport();
QString MemberPaymentsReport();
QString PaymentsReport();
QString OpenDeadlinesReport();
// The payments chart of the period, both days whole.
QString PaymentsChartSql(const QDate& from, const QDate& to);

// One deadline by its key.
QString DeadlineSql(qint64 deadlineId);
// Deletes one deadline.
QString DeleteDeadlineSql(qint64 deadlineId);
// A member's deadlines, the unpaid ones last.
QString MemberDeadlinesSql(qint64 memberId);
// The unpaid deadlines due before the given day (or without a due date).
QString DueDeadlinesSql(const QDate& before);
// Pagato brought in line with the paid rule.
QStringList PaidFlagUpdates();
