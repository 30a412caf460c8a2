#pragma once

#include "connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <stdexcept>

// A layout file could not be read; the message is Italian and shown as is.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Values a template can name besides the row's columns: "ditta.RagSoc",
// "oggi", "parametro", "titolo"... Keys are lower case.
using TemplateContext = QHash<QString, QString>;

// A value of a column as printed: format "" (by the column's type), "data",
// "ora", "valuta", "numero", "lettere" (an amount in words), "sino",
// "maiuscolo", "mese", "anno".
QString FormatValue(const QVariant& value, FieldType type, const QString& format);

// An amount in Italian words with its cents, as receipts write it:
// 123.45 -> "centoventitré/45".
QString AmountInWords(double amount);

// Text with {Campo}, {Campo|formato} and {?Campo}...{/Campo} (shown only
// when the value is not empty). Parsed once, bound once to the columns of a
// result, then filled for every row.
class Template {
public:
    Template() = default;
    explicit Template(const QString& text);

    // Resolves the names against the result's columns; names that are
    // neither columns nor context keys become empty text.
    void bind(const QVector<ColumnInfo>& columns);
    // html: values are escaped and their line breaks kept.
    QString fill(const QVariantList& row, const TemplateContext& context, bool html) const;

    // The single column the template shows when it is just "{Campo}"; -1 otherwise.
    int soleColumn() const;
    // The format of that column ("" when there is none or not a sole column).
    QString soleFormat() const;
    bool isEmpty() const { return parts_.isEmpty(); }

private:
    struct Part {
        enum Kind { Literal, Field, IfBegin, IfEnd } kind = Literal;
        QString text;    // literal text, or the field name
        QString format;
        int column = -1;
        int end = -1;    // IfBegin: the index of its IfEnd
    };
    QVector<Part> parts_;
    QVector<ColumnInfo> bound_;
};

enum class LayoutKind { List, Document, Labels, Chart };

struct LayoutColumn {
    QString heading;
    Template value;
    double width = 1;  // share of the line
    bool alignRight = false;
    bool alignRightSet = false;
};

// A printout's layout: what kind of document it is, its title and what
// each kind needs. See docs/layouts.md for the file format.
struct Layout {
    QString fileName;
    LayoutKind kind = LayoutKind::List;
    QString title;
    bool landscape = false;
    double fontSize = 9;
    // List
    QVector<LayoutColumn> columns;
    Template group;          // group break on this value
    QString groupHeading;    // text before the group's value
    QStringList totals;      // columns summed per group and at the end
    // Document and labels
    QString body;
    // Labels
    int labelColumns = 3;
    int labelRows = 8;
    double labelWidthMm = 0;   // 0: the page divided evenly
    double labelHeightMm = 0;
    // Chart
    QString chartDate;       // the column whose date gives the period
    QString chartValue;      // the column summed
    QString chartDetail;     // totals listed by this column under the chart

    // "come: Altro.rpt" starts from another layout, which findBase turns
    // into a path (empty when there is none). including: the layouts that
    // include this one, outermost first (a loop among them is an error).
    static Layout parse(const QString& text, const QString& fileName,
                        const std::function<QString(const QString&)>& findBase = {}, const QStringList& including = {});
    static Layout load(const QString& path);
    // Lists every column of a result: the layout of a name we do not know.
    static Layout generic(const QString& fileName, const QVector<ColumnInfo>& columns);
};

// Where the layout a request names is found: its file name (whatever folder
// the request carries) in the layouts folder beside the program (or the
// installed one), else among the layouts built into the runner. Nowhere
// else: a request's name never opens another file. Empty when none exists.
QString FindLayoutFile(const QString& named, const QString& programFolder);
