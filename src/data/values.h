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
QDateTime Now();
QDateTime Today();

// Canonical stored form: "YYYY-MM-DD HH:MM:SS".
QString CanonicalDateText(const QDateTime& value);
// Parses the stored form (also "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS"); invalid result on failure.
QDateTime ParseCanonicalDate(QStringView text);
// Parses a date typed in the Italian short format: "dd/mm/yyyy" with an optional
// time "hh.mm[.ss]" or "hh:mm[:ss]". Two-digit years count as 20xx below 50.
QDateTime ParseItalianDate(QStringView text);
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

// Wildcard match of an already case-folded text against a folded pattern:
// any character of `anyRun` matches any run of characters, `anyOne` (when
// not null) exactly one, and `escape` (when not null) makes the next
// pattern character literal.
bool LikeMatch(QStringView text, QStringView pattern, QStringView anyRun, QChar anyOne = QChar(), QChar escape = QChar());
