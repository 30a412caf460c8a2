#pragma once

#include <QString>

// The statements of the print requests: the query each printout kind hands
// the runner, taken from the statements of its table, and this computer's
// request row.

// The query of a kind (1 to 18) as the runner receives it before a record
// id or computer is appended (kinds 1, 3, 4, 8, 11); empty for kind 16,
// which brings its own, and outside 1 to 18. Kind 17 is complete for the
// given computer.
QString ReportQuery(int kind, const QString& computerName);

// The services list and the company's labels, whose tables have no
// statement module of their own.
QString ServicesReport();
QString CompanyLabelsReport();

// This computer's grid layouts.
QString GridLayoutsSql(const QString& computerName);

// This computer's request row, and its removal at start-up.
QString PrintRequestSql(const QString& computerName);
QString ClearPrintRequestSql(const QString& computerName);
