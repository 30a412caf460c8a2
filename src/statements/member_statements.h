#pragma once

#include <QString>
#include <QStringList>

// The statements of the members table and its own tables (files,
// categories, bands): what the member windows and the printouts run.

// Printouts; the privacy form gets the member's id appended.
QString MemberPrivacyReport();
QString MemberServicesReport();
QString MemberLabelsReport();
// The members list, printed as it is by two kinds.
QString MembersListReport();

// Other members holding this tax code or VAT number (letter case ignored).
QString OtherMembersWithTaxCodeSql(const QString& code, qint64 memberId);
QString OtherMembersWithVatSql(const QString& vat, qint64 memberId);
// A member's files, newest first.
QString MemberFilesSql(qint64 memberId);
// The calendar keeps a copy of the member's name: brings it up to date.
QString MemberNameToCalendarUpdate(qint64 memberId);
// Sets the colour copy of the category's members to value (a column or null).
QString CategoryColourUpdate(const QString& value, qint64 categoryId);
// Deleting a member takes its files, services and deadlines (the calendar
// keeps its entries as history); run with the member's row in one transaction.
QStringList MemberDeletions(qint64 memberId);
// One service row of a member.
QString DeleteMemberServiceSql(qint64 memberServiceId);
// One economic band, whose amount a new annual fee takes.
QString BandSql(qint64 bandId);
