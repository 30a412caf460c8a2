/*
 * Feeds one fuzz input to each of the program's text parsers: filters and sort orders, statements
 * translated to two SQL dialects, vCard text, report layouts, and templates filled with a fixed
 * row. Each entry catches only the error type its parser reports, so any other exception, a crash
 * or a hang escapes as a finding. Targets pairs every entry with its name in a list built once,
 * and the fuzzer's main picks one from it by name.
 */
#include "fuzz_entries.h"

#include "database_error.h"
#include "filter.h"
#include "jet_sql.h"
#include "layout.h"
#include "vcard.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace FuzzEntry {

namespace {

// Invalid UTF-8 still gives a string, so every byte sequence reaches the parsers.
QString Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace

void FilterParser(const uint8_t* data, size_t size) {
    const QString text = Text(data, size);
    try {
        ParseFilter(text);
    } catch (const DatabaseError&) {
    }
    try {
        ParseSort(text);
    } catch (const DatabaseError&) {
    }
}

void JetTranslator(const uint8_t* data, size_t size) {
    const QString text = Text(data, size);
    // The same text is translated for both dialects, and an error in one does not stop the other.
    for (auto dialect : {JetSql::Dialect::SQLite, JetSql::Dialect::PostgreSQL}) {
        try {
            JetSql::translate(text, dialect);
        } catch (const DatabaseError&) {
        }
    }
    // A throw from parameterCount skips splitStatements for that input.
    try {
        JetSql::parameterCount(text);
        JetSql::splitStatements(text);
    } catch (const DatabaseError&) {
    }
    // These two run outside any try, so any exception they throw counts as a finding.
    JetSql::nameSpellings(text);
    JetSql::describeSelect(text);
}

void VCardReader(const uint8_t* data, size_t size) {
    // The bytes are decoded as a vCard file's would be before parsing, so the decoding is fuzzed
    // as well.
    const QString text = DecodeVCardBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const VCardContact& contact : ReadVCardText(text)) {
        // Both date fields of every contact go through the date parser.
        ParseVCardDate(contact.Birthday);
        ParseVCardDate(contact.Revision);
        // What was read can be written again, and that text read back.
        ReadVCardText(WriteVCard(contact));
    }
}

void LayoutReader(const uint8_t* data, size_t size) {
    // A base layout ("come:") is looked up among the built-in ones only.
    auto builtIn = [](const QString& name) {
        const QString path = QStringLiteral(":/quorvix/layouts/") + name;
        // A name missing from the built-in resources gives an empty string, so only resource files
        // are ever offered as a base.
        return QFileInfo(path).isFile() ? path : QString();
    };
    try {
        const Layout layout = Layout::parse(Text(data, size), QStringLiteral("Fuzz.rpt"), builtIn);
        const Template body(layout.body);
        // Building the body template and asking for its sole column reaches code that parsing
        // alone does not.
        body.soleColumn();
    } catch (const LayoutError&) {
    }
}

void TemplateFilling(const uint8_t* data, size_t size) {
    // The first 8 bytes, when there are so many, are the amount of the row.
    double amount = 1234.5;
    // Shorter inputs keep the amount 1234.5 and serve whole as template text; for example 10 bytes
    // give an amount from the first 8 and a 2-byte template.
    if (size >= sizeof amount) {
        std::memcpy(&amount, data, sizeof amount);
        data += sizeof amount;
        size -= sizeof amount;
    }
    static const QVector<ColumnInfo> columns = {
        {"Nome", "", "", "TEXT", FieldType::Text},          {"Importo", "", "", "CURRENCY", FieldType::Currency},
        {"Data", "", "", "DATETIME", FieldType::DateTime},  {"Pagato", "", "", "BOOLEAN", FieldType::Boolean},
        {"Note", "", "", "TEXT", FieldType::Text},          {"Numero", "", "", "INTEGER", FieldType::Integer},
    };
    const QVariantList row = {QStringLiteral("D'Angelo <Nicolò>"), amount, QStringLiteral("2024-03-05 10:30:00"), true,
                              QVariant(), qlonglong(std::isfinite(amount) && std::fabs(amount) < 1e18 ? qlonglong(amount) : 0)};
    const TemplateContext context = {{"ditta.ragsoc", "Amici"}, {"oggi", "01/01/2025"}, {"parametro", "x"}};
    Template t(Text(data, size));
    // Columns are bound once, then the same template is filled as plain text and as HTML.
    t.bind(columns);
    for (bool html : {false, true}) {
        try {
            t.fill(row, context, html);
        } catch (const LayoutError&) {
        }
    }
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"filter", FilterParser}, {"jet_sql", JetTranslator}, {"vcard", VCardReader}, {"layout", LayoutReader},
        {"template", TemplateFilling},
    };
    return targets;
}

}  // namespace FuzzEntry
