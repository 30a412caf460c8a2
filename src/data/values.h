#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// How the program sees a column. Read from the declared type of the column
// in the schema, or from the values when the column is an expression.
enum class FieldType { Unknown, Integer, Float, Currency, Boolean, Text, DateTime, Blob };

FieldType FieldTypeFromDeclared(const QString& declaredType);
const char* FieldTypeName(FieldType type);

// Dates and times are naive wall-clock values: they carry no time zone and
// are kept in QDateTime with the UTC time marker so that no conversion (and no
// daylight-saving gap) ever shifts them.
QDateTime NaiveDateTime(const QDate& date, const QTime& time = QTime(0, 0));
// A date or date-time value as the archive stores it. A bare date is midnight
// in full, or it would sort before the same day's "#m/d/yyyy#" literal.
QString BindableDateText(const QVariant& dateOrDateTime);
QDateTime Now();
QDateTime Today();

// Canonical stored form: "YYYY-MM-DD HH:MM:SS".
QString CanonicalDateText(const QDateTime& value);
// Parses the stored form (also "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS"); invalid result on failure.
QDateTime ParseCanonicalDate(QStringView text);
// How a year typed with one or two digits gets its century.
enum class TwoDigitYear {
    Window,     // below 50 is 20xx, from 50 on 19xx
    NotFuture,  // the latest century that does not put the date after today (birth dates)
};
// Parses a date typed in the Italian short format: "dd/mm/yyyy" (also "-" or
// "." between the parts) with an optional time "hh.mm[.ss]" or "hh:mm[:ss]".
// Invalid result when the text is not such a date.
QDateTime ParseItalianDate(QStringView text, TwoDigitYear years = TwoDigitYear::Window);

// Parses a number typed the Italian way, as the program shows it: blanks are
// ignored; with a "," present the "." are thousands separators ("1.234,5");
// without one a single "." is the decimal comma ("12.5", typed on the
// numeric keypad) and several are thousands separators ("1.234.567").
// An integer takes no decimals, so there every "." is a thousands separator.
// Returns false when the text is not a number.
bool ParseItalianNumber(QStringView text, double& value);
bool ParseItalianInteger(QStringView text, qlonglong& value);
// Parses a Jet statement literal (month first): "m/d/yyyy" with optional time.
QDateTime ParseJetDateLiteral(QStringView text);

// Currency amounts are rounded to 4 decimals when stored.
double RoundCurrency(double value);

// Converts a value to what a field of the given type holds; throws
// DatabaseError with an Italian message when the text cannot be read.
QVariant ConvertForField(FieldType type, const QVariant& value, const QString& fieldName);

// The value written to the engine for a field value of the given type.
QVariant StorageValue(FieldType type, const QVariant& value);

// Italian display text: dates dd/MM/yyyy (with hh.mm.ss when the time is not
// midnight), numbers with decimal comma, currency with two decimals.
QString DisplayText(FieldType type, const QVariant& value);

// Case folding used by every text comparison of the program (accented
// letters included): "È" and "è" compare equal.
QString FoldCase(const QString& text);
// Sort key: case and accents ignored, so "Città" sorts next to "Citta".
QString SortKey(const QString& text);
// What the datasets' filters compare: the sort key, so that a filter finds
// rows the way the sorted list orders them ("citta*" finds "Città").
inline QString SearchKey(const QString& text) { return SortKey(text); }

// Wildcard match of an already case-folded text against a folded pattern:
// any character of `anyRun` matches any run of characters, `anyOne` (when
// not null) exactly one, and `escape` (when not null) makes the next
// pattern character literal.
bool LikeMatch(QStringView text, QStringView pattern, QStringView anyRun, QChar anyOne = QChar(), QChar escape = QChar());
