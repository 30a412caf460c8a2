#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the calendar: what the calendar windows, the start-up
// and the printouts run.

// The calendar printout.
QString CalendarReport();
// The current (not historical) entries, newest first.
QString CurrentCalendarSql();
// The entries a clause chooses ("WHERE Data >= ..."), newest first.
QString CalendarSql(const QString& clause);
// The clause of the entries from one day to another, both whole.
QString CalendarRangeClause(const QDate& from, const QDate& to);
// A member's entries, newest first.
QString MemberCalendarSql(qint64 memberId);
// The entries not done whose notice date falls before the given day.
QString DueCalendarNoticesSql(const QDate& before);
// Entries done before this year become history, the others come back.
QStringList HistoryFlagUpdates(int year);
