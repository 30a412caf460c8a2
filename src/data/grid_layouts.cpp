/*
 * Keeps each computer's column layout of each list grid as one Griglie row. That row holds
 * bar-separated lists of fields, widths and titles, in a user set and a default set. Both
 * functions narrow the dataset to the (computer, layout name) row with a filter and clear that
 * filter before returning. Loading falls back to the design columns, saving them as both sets,
 * whenever the stored row cannot be used.
 */
#include "grid_layouts.h"

#include "database_error.h"
#include "helpers.h"

namespace {

// Single quotes are doubled, so a layout named Dell'Anno stays inside the literal.
void FilterRow(Dataset& griglie, const QString& layoutName, const QString& computerName) {
    griglie.setFilter(QStringLiteral("NomeComputer = '") + QuoteSql(computerName) + QStringLiteral("' and NomeGriglia = '") +
                      QuoteSql(layoutName) + u'\'');
}

}  // namespace

void SaveGridLayout(const QString& layoutName, const QVector<StoredColumn>& columns, Dataset& griglie,
                    bool alsoDefaults, const QString& computerName) {
    FilterRow(griglie, layoutName, computerName);
    QString widths, fields, titles;
    // Every item, the last included, ends with a bar: widths 80 and 120 give "80|120|", which
    // CountFields reads back as two items.
    for (const StoredColumn& c : columns) {
        widths += QString::number(c.width) + u'|';
        // A bar inside a name would shift every later item.
        fields += QString(c.field).remove(u'|') + u'|';
        titles += QString(c.title).remove(u'|') + u'|';
    }
    if (widths.isEmpty()) {
        griglie.setFilter(QString());
        return;
    }
    try {
        // With no row yet, the filter is cleared and a new row appended; otherwise the filtered
        // row is edited in place.
        if (griglie.isEmpty()) {
            griglie.setFilter(QString());
            griglie.append();
        } else {
            griglie.edit();
        }
        griglie.setField(QStringLiteral("NomeGriglia"), layoutName);
        griglie.setField(QStringLiteral("CampiUtente"), fields);
        griglie.setField(QStringLiteral("WidthUtente"), widths);
        griglie.setField(QStringLiteral("NomeComputer"), computerName);
        griglie.setField(QStringLiteral("CaptionUtente"), titles);
        // TotaleCampiPredefiniti records the default column count that LoadGridLayout compares
        // with the design.
        if (alsoDefaults || griglie.isNull(QStringLiteral("CampiPredefiniti"))) {
            griglie.setField(QStringLiteral("CampiPredefiniti"), fields);
            griglie.setField(QStringLiteral("WidthPredefiniti"), widths);
            griglie.setField(QStringLiteral("CaptionPredefiniti"), titles);
            griglie.setField(QStringLiteral("TotaleCampiPredefiniti"), columns.size());
        }
        griglie.post();
    } catch (...) {
        griglie.cancel();
        griglie.setFilter(QString());
        throw;
    }
    griglie.setFilter(QString());
}

QVector<StoredColumn> LoadGridLayout(const QString& layoutName, const QVector<StoredColumn>& design, Dataset& griglie,
                                     bool useDefaults, const QString& computerName,
                                     const std::function<bool(const QString&)>& fieldExists) {
    auto storeDesign = [&] {
        griglie.setFilter(QString());
        SaveGridLayout(layoutName, design, griglie, true, computerName);
        return design;
    };
    FilterRow(griglie, layoutName, computerName);
    if (griglie.isEmpty()) return storeDesign();
    // A stored layout is used only while its default count matches the design: a design that grows
    // from 5 to 6 columns is returned and stored again.
    const bool usable = griglie.field(QStringLiteral("TotaleCampiPredefiniti")).toLongLong() == design.size() &&
                        !griglie.isNull(QStringLiteral("WidthUtente")) && !griglie.isNull(QStringLiteral("CampiUtente"));
    if (!usable) return storeDesign();

    const QString prefix = useDefaults ? QStringLiteral("Predefiniti") : QStringLiteral("Utente");
    const QString fields = griglie.field(QStringLiteral("Campi") + prefix).toString();
    const QString widths = griglie.field(QStringLiteral("Width") + prefix).toString();
    const QString titles = griglie.field(QStringLiteral("Caption") + prefix).toString();
    QVector<StoredColumn> columns;
    // The field list sets the count; a missing width reads as empty, fails toInt and rejects the
    // layout, while a missing title just stays empty.
    const int count = CountFields(fields, u'|');
    for (int n = 1; n <= count; ++n) {
        StoredColumn c;
        c.field = FieldAt(fields, u'|', n);
        bool ok = false;
        c.width = FieldAt(widths, u'|', n).toInt(&ok);
        // A width that is not a number, or a field the grid cannot show,
        // makes the stored layout unusable.
        if (!ok || c.width < 0 || c.field.isEmpty() || (fieldExists && !fieldExists(c.field))) return storeDesign();
        c.title = FieldAt(titles, u'|', n);
        columns << c;
    }
    // An empty field list counts 0 items, which also falls back to the design.
    if (columns.isEmpty()) return storeDesign();
    griglie.setFilter(QString());
    return columns;
}
