#pragma once

#include <QString>
#include <QStringList>

// The statements of the staff table: what the staff windows and the
// printouts run.

// Printouts; the privacy form gets the staff member's id appended.
QString StaffPrivacyReport();
QString StaffListReport();
// One staff member by key.
QString StaffMemberSql(qint64 staffId);
// The calendar and the members keep a copy of the staff member's name:
// brings both up to date.
QStringList StaffNameUpdates(qint64 staffId);
