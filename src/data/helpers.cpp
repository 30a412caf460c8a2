/*
 * Helpers shared by the data windows. They save a dataset's current row and bring it back into
 * view, delete with a step back to the prior row, and apply per-table default values. They also
 * build SQL literals, read and write text files, split separator lists, check an eleven-digit
 * number and cut text between markers. The row helpers move a Dataset's cursor across requeries
 * and report database failures through an optional DatabaseError instead of throwing.
 */
#include "helpers.h"

#include "database_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool KeyIsPositive(const QVariant& key) { return key.isValid() && !key.isNull() && key.toLongLong() > 0; }

// The dataset reads every column of one table and nothing else, so a
// statement on that table's key shows the same fields.
QString WholeTableOf(const Dataset& dataset) {
    QString table;
    for (int c = 0; c < dataset.fieldCount(); ++c) {
        const ColumnInfo& info = dataset.fieldInfo(c);
        if (info.table.isEmpty()) return {};
        if (table.isEmpty()) table = info.table;
        else if (table.compare(info.table, Qt::CaseInsensitive) != 0) return {};
    }
    // All columns must come from one table, compared without case, and that table must have
    // exactly as many columns as the dataset has fields; no fields gives an empty result.
    if (table.isEmpty() || dataset.connection().columnNames(table).size() != dataset.fieldCount()) return {};
    return table;
}

// Opens the dataset on the one row of the key; false when that cannot be done.
bool ReopenOnKey(Dataset& dataset, const QString& keyField, const QVariant& key) {
    const QString table = WholeTableOf(dataset);
    const QString column = dataset.hasField(keyField) ? dataset.fieldInfo(dataset.fieldIndex(keyField)).column : QString();
    if (table.isEmpty() || column.isEmpty()) return false;
    // Text keys are quoted and any other key is written as an integer, so key 17 gives "SELECT *
    // FROM [Table] WHERE [Id] = 17" with the column behind the key field.
    const QString literal = key.metaType().id() == QMetaType::QString ? u'\'' + QuoteSql(key.toString()) + u'\''
                                                                      : QString::number(key.toLongLong());
    // The dataset's own statement and filter are replaced, so afterwards it holds only this row.
    dataset.close();
    dataset.setFilter(QString());
    dataset.setSql(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = %3").arg(table, column, literal));
    dataset.open();
    return !dataset.isEmpty();
}

}  // namespace

bool SaveAndRelocate(Dataset& dataset, const QString& keyField, DatabaseError* error) {
    // A row counts as new when it is being inserted or has no key; an edited row's key is read
    // before posting.
    const bool wasNew = dataset.state() == Dataset::State::Insert || dataset.isNull(keyField);
    QVariant key = wasNew ? QVariant() : dataset.field(keyField);
    try {
        if (dataset.state() == Dataset::State::Browse) dataset.edit();
        dataset.post();
    } catch (const DatabaseError& e) {
        // The row stays in edit (or insert) with what the user typed.
        if (error) *error = e;
        return false;
    }
    try {
        if (wasNew) {
            key = dataset.field(keyField);
            // This connection's own last key, never "the highest one".
            if (!KeyIsPositive(key))
                key = dataset.connection().query(QStringLiteral("SELECT @@IDENTITY AS ID")).value(0, QStringLiteral("ID"));
        }
        dataset.requery();
        if (key.isValid() && !key.isNull() && !(dataset.field(keyField) == key && !dataset.isEmpty()) &&
            !dataset.locate(keyField, key)) {
            // An edited row may leave the selection; a new one must be shown.
            if (!wasNew) return true;
            // The new row is not among the requeried rows, so the dataset is reopened on that row
            // alone; failure throws and is caught below into error.
            if (!ReopenOnKey(dataset, keyField, key))
                throw DatabaseError(QStringLiteral("Il nuovo record è stato salvato ma non può essere mostrato"),
                                    dataset.sql());
        }
        return true;
    } catch (const DatabaseError& e) {
        if (error) *error = e;
        return false;
    }
}

bool PostAndRelocate(Dataset& dataset, const QString&, DatabaseError* error) {
    try {
        dataset.post();
        return true;
    } catch (const DatabaseError& e) {
        // The row stays in edit (or insert) with what the user typed.
        if (error) *error = e;
        return false;
    }
}

void RequeryAndRelocate(Dataset& dataset, const QString& keyField) {
    // Rows without a positive key, such as unsaved new rows, are left alone.
    const QVariant key = dataset.field(keyField);
    if (!KeyIsPositive(key)) return;
    dataset.requery();
    if (!(dataset.field(keyField) == key)) dataset.locate(keyField, key);
}

void DeleteAndStepBack(Dataset& dataset, const QString& keyField) {
    if (dataset.isEmpty()) return;
    const QVariant deletedKey = dataset.field(keyField);
    // On the first row prior cannot move, so previousKey equals deletedKey and the row is deleted
    // where it stands; elsewhere next returns to the row to delete.
    dataset.prior();
    const QVariant previousKey = dataset.field(keyField);
    if (!(previousKey == deletedKey)) dataset.next();
    dataset.deleteRow();
    if (!dataset.isEmpty() && !(dataset.field(keyField) == previousKey)) dataset.locate(keyField, previousKey);
}

void ApplyTableDefaults(const QString& table, Dataset& target, Dataset& personalizzazioni) {
    // Each Personalizzazioni row names a column, a kind and a text value: t sets text, n an
    // integer and f a decimal read in Italian form, and other kinds are skipped.
    personalizzazioni.setFilter(QStringLiteral("NomeTabella = '") + QuoteSql(table) + u'\'');
    if (target.state() == Dataset::State::Browse) target.edit();
    for (personalizzazioni.first(); !personalizzazioni.eof(); personalizzazioni.next()) {
        const QString column = personalizzazioni.field(QStringLiteral("NomeCampo")).toString();
        const QString kind = personalizzazioni.field(QStringLiteral("Tipo")).toString();
        const QString value = personalizzazioni.field(QStringLiteral("Valore")).toString();
        // A default naming a column that no longer exists, or a value that
        // cannot be read, must not stop the insertion.
        if (!target.hasField(column)) continue;
        bool ok = true;
        QVariant v;
        if (kind == QLatin1String("t")) {
            v = value;
        } else if (kind == QLatin1String("n")) {
            qlonglong n = 0;
            ok = ParseItalianInteger(value, n);
            v = n;
        } else if (kind == QLatin1String("f")) {
            double d = 0;
            ok = ParseItalianNumber(value, d);
            v = d;
        } else {
            continue;
        }
        if (!ok) continue;
        try {
            target.setField(column, v);
        } catch (const DatabaseError&) {
        }
    }
    personalizzazioni.setFilter(QString());
}

int ExecuteSql(Connection& connection, const QString& statement) { return connection.execute(statement); }

QString QuoteSql(const QString& text) {
    QString s = text;
    return s.replace(u'\'', QLatin1String("''"));
}

// Quotes first, then turns the * wildcard into %, so ab* becomes ab%.
QString QuoteLike(const QString& text) { return QuoteSql(text).replace(u'*', u'%'); }

QString JetDate(const QString& italianDate) {
    const QDateTime dt = ParseItalianDate(italianDate);
    return dt.isValid() ? JetDate(dt.date()) : QString();
}

// Month first, without zero padding: month 3, day 5 gives "3/5/" then the year.
QString JetDate(const QDate& date) {
    return QString::number(date.month()) + u'/' + QString::number(date.day()) + u'/' + QString::number(date.year());
}

// A trailing separator starts no extra item: "a|b|" and "a|b" both count 2, "|" counts 1.
int CountFields(const QString& text, QChar separator) {
    if (text.isEmpty()) return 0;
    return int(text.count(separator)) + (text.endsWith(separator) ? 0 : 1);
}

// Items are numbered from 1, and any item past the end is empty: in "a|b|" item 2 is "b" and item
// 3 is empty.
QString FieldAt(const QString& text, QChar separator, int number) {
    if (text.isEmpty() || number < 1) return {};
    int start = 0;
    for (int n = 1; n < number; ++n) {
        const int at = text.indexOf(separator, start);
        if (at < 0) return {};
        start = at + 1;
    }
    if (start > text.size()) return {};
    const int end = text.indexOf(separator, start);
    if (end < 0) return start < text.size() ? text.mid(start) : QString();
    return text.mid(start, end - start);
}

// The first ten digits are weighted alternately 1 and 2, with doubled digits over 9 reduced by 9,
// and the last digit must equal (10 - sum mod 10) mod 10: for 1234567890 the sum is 47, so
// 12345678903 passes.
bool IsValidVatNumber(const QString& text) {
    if (text.size() != 11) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        int d = text[i].unicode() - u'0';
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    return text[10].unicode() - u'0' == (10 - sum % 10) % 10;
}

QString FileExtension(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    // Only text after the last dot counts: "a.tar.gz" gives "gz", while "name." and a name without
    // a dot give an empty string.
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
    // Only the file name is examined, so a dot in a folder is ignored; "report" and "report." both
    // become "report.pdf" for extension pdf.
    if (!FileExtension(QFileInfo(path).fileName()).isEmpty()) return path;
    return path + (path.endsWith(u'.') ? extension : QStringLiteral(".") + extension);
}

qint64 FileSizeKb(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw FileError(QStringLiteral("Il file %1 non esiste").arg(path));
    return info.size() / 1024;
}

QString ReadTextFile(const QString& path, bool removeLineBreaks) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // One invalid UTF-8 sequence anywhere makes the whole file be read as Latin-1.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) text = QString::fromLatin1(bytes);  // files written by older 8-bit tools
    if (removeLineBreaks) text.remove(u'\r').remove(u'\n');
    return text;
}

bool WriteTextFile(const QString& path, const QString& text, bool removeLineBreaks) {
    QString out = text;
    if (removeLineBreaks) out.remove(u'\r').remove(u'\n');
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(out.toUtf8());
    return file.commit();
}

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/')) return folder;
    // The first separator kind found is appended: C:\Dati gives C:\Dati\, while Dati stays as it
    // is.
    for (QChar c : folder)
        if (c == u'\\' || c == u'/') return folder + c;
    return folder;
}

QString CutBetween(const QString& startMarker, const QString& endMarker, QString& source, int limit) {
    qsizetype from = 0;
    const QString between = CutBetween(startMarker, endMarker, std::as_const(source), from, limit);
    // Source loses everything up to the end marker of the pair found; when nothing is found it is
    // unchanged.
    if (from > 0) source = source.mid(from);
    return between;
}

QString CutBetween(const QString& startMarker, const QString& endMarker, const QString& source, qsizetype& from,
                   int limit) {
    const qsizetype start = source.indexOf(startMarker, from, Qt::CaseInsensitive);
    if (start < 0) return {};
    // Markers match without case. With from 0 and limit 5, a start marker at index 4 is found and
    // one at index 5 gives an empty string; on success from moves past the end marker.
    if (limit > 0 && start - from + 1 > limit) return {};
    const qsizetype begin = start + startMarker.size();
    const qsizetype end = source.indexOf(endMarker, begin, Qt::CaseInsensitive);
    if (end < 0) return {};
    from = end + endMarker.size();
    return source.mid(begin, end - begin);
}

QString SemicolonsToCommas(const QString& text) {
    QString s = text;
    return s.replace(u';', u',');
}

QString StripSeparators(const QString& text) {
    QString s = text;
    return s.remove(u';').remove(u',');
}

QString ConvertiMemo(const QString& text) { return text.left(400); }
