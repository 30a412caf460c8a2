#pragma once

#include <QString>
#include <QStringList>

// The statements of the notices' work tables (the member selection is in
// member_selection.h): this computer's notice text and chosen members.

// The notices printout, for the members chosen on this computer only:
// another computer preparing a notice at the same time must not add its own.
QString NoticesReport(const QString& computerName);
// This computer's notice text (one row) and chosen members.
QString NoticeTextSql(const QString& computerName);
QString ChosenMembersSql(const QString& computerName);
// Clears both at start-up.
QStringList ClearNoticeRows(const QString& computerName);
