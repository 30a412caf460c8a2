#pragma once

#include "connection.h"
#include "database_error.h"
#include "dataset.h"

#include <QString>
#include <stdexcept>

// Free helpers used by every window. They hold no state.

// Posts the current row and positions the dataset on it again after a
// requery, by the key the engine gave a new row. A new row the statement
// cannot show (a "top 1" or a "where" it does not satisfy) is shown by
// reopening the dataset on its key when the dataset reads one whole table;
// otherwise false is returned: the caller never goes on with another row.
// A failed write returns false with the error in *error and leaves the row
// in edit (or insert) with every value the user typed.
bool SaveAndRelocate(Dataset& dataset, const QString& keyField, DatabaseError* error = nullptr);
// Posts the current row at once; on failure as SaveAndRelocate.
bool PostAndRelocate(Dataset& dataset, const QString& keyField, DatabaseError* error = nullptr);
// Requeries and returns to the current row when its key is greater than 0.
void RequeryAndRelocate(Dataset& dataset, const QString& keyField);
// Deletes the current row and leaves the cursor on the row that preceded it
// (the new first row when the first was deleted).
void DeleteAndStepBack(Dataset& dataset, const QString& keyField);
// Writes the stored per-table default values into the target row.
void ApplyTableDefaults(const QString& table, Dataset& target, Dataset& personalizzazioni);
// Runs one statement that returns no rows; returns the rows changed.
int ExecuteSql(Connection& connection, const QString& statement);

// Apostrophes doubled, for string literals of statements and filters.
QString QuoteSql(const QString& text);
// Apostrophes doubled and "*" turned into the engine's "%" wildcard.
QString QuoteLike(const QString& text);
// "dd/mm/yyyy" (the user's short date) as "m/d/yyyy" for #...# literals;
// empty when the text is not a valid date.
QString JetDate(const QString& italianDate);
QString JetDate(const QDate& date);

// Fields of a text separated by one character; a missing final separator
// is supplied; an empty text has no fields. Field numbers count from 1.
int CountFields(const QString& text, QChar separator);
QString FieldAt(const QString& text, QChar separator, int number);

bool IsValidVatNumber(const QString& text);

// Text after the last "." of a file name, or "" when there is none.
QString FileExtension(const QString& fileName);
// A chosen save path with the default extension (without dot) added when
// the file's own name has none: "agenda" and "agenda." give "agenda.ics",
// "agenda.txt" stays; a dot in a folder name does not count.
QString WithDefaultExtension(const QString& path, const QString& extension);
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
// Size in bytes / 1024, rounded down; FileError when the file is missing.
qint64 FileSizeKb(const QString& path);
// Whole file as text (UTF-8, or one character per byte when the bytes are
// not UTF-8); "" when missing. Optionally without line breaks.
QString ReadTextFile(const QString& path, bool removeLineBreaks = false);
// Replaces the file with the text in UTF-8; false when it cannot be written.
bool WriteTextFile(const QString& path, const QString& text, bool removeLineBreaks = false);
QString WithTrailingSeparator(const QString& folder);
// Text between two markers (letter case ignored); the source is cut to what
// follows the end marker. "" and the source unchanged when a marker is
// missing, or when limit > 0 and the start marker lies beyond it.
QString CutBetween(const QString& startMarker, const QString& endMarker, QString& source, int limit = 0);
// The same on the text of source from position `from` (the limit counts from
// there), which moves past the end marker: long sources are walked without copying.
QString CutBetween(const QString& startMarker, const QString& endMarker, const QString& source, qsizetype& from,
                   int limit = 0);
QString SemicolonsToCommas(const QString& text);
QString StripSeparators(const QString& text);
// Long texts shown in grids: their first 400 characters.
QString ConvertiMemo(const QString& text);
