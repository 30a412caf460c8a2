/*
 * Validates label quantities and manages the label tables, which are kept apart per computer.
 * AddServicesToLabelList copies chosen price-list services into TempoEtichette, with the quantity
 * held in its Um column. ExpandLabels turns each of those entries into that many rows of
 * TempoEtichetteStatiche, and LabelsReport prints those rows. Every statement here filters or
 * fills by NomeComputer, so computers sharing the archive keep separate lists.
 */
#include "labels.h"

#include "connection.h"
#include "dataset.h"
#include "helpers.h"

#include <QVector>

// The text is limited to four characters before toInt, so the conversion cannot overflow. For
// example, " 12 " gives 12, while "12a" or "-3" gives nullopt. "9999" passes the digit check but
// fails the kMaxLabelsPerService check.
std::optional<int> LabelQuantity(const QVariant& value) {
    if (value.isNull()) return 0;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0;
    if (text.size() > 4) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int n = text.toInt();
    if (n > kMaxLabelsPerService) return std::nullopt;
    return n;
}

QString InvalidQuantityMessage() {
    return QStringLiteral("Attenzione la Quantità di Etichette deve essere un numero intero da 0 a %1")
        .arg(kMaxLabelsPerService);
}

// Looks up each service inside the transaction and skips any service already listed for this
// computer. A newly added row starts with quantity '1' in Um. The count returned covers only the
// rows actually inserted.
int AddServicesToLabelList(Connection& connection, const QString& selection, const QString& sort,
                           const QString& computerName) {
    Dataset services(connection);
    services.setSql(QStringLiteral("select * from prezziar ") + selection);
    services.open();
    if (!sort.isEmpty()) services.setSort(sort);
    int added = 0;
    connection.transaction([&] {
        for (services.first(); !services.eof(); services.next()) {
            const QVariant id = services.field(QStringLiteral("Id"));
            const QueryResult listed = connection.query(
                QStringLiteral("Select Id from TempoEtichette where NomeComputer = ? and Prezziar_ID = ?"),
                {computerName, id});
            if (!listed.isEmpty()) continue;
            connection.execute(QStringLiteral("insert into TempoEtichette (NomeComputer, Prezziar_ID, Codice, "
                                              "Descrizione, Prezzo, Um) values (?, ?, ?, ?, ?, '1')"),
                               {computerName, id, services.field(QStringLiteral("Codice")),
                                services.field(QStringLiteral("Descrizione")), services.field(QStringLiteral("Prezzo"))});
            ++added;
        }
    });
    return added;
}

// Works in two passes. The first reads and validates every row into entries; the second writes. As
// a result, an invalid quantity leaves the previous expansion untouched. For example, quantities 2
// and 0 give two identical rows for the first entry and none for the second.
bool ExpandLabels(Dataset& labelList, const QString& computerName, QString* badEntry) {
    struct Entry {
        QVariantList values;
        int count;
    };
    QVector<Entry> entries;
    // Every quantity is checked before anything is written.
    for (labelList.first(); !labelList.eof(); labelList.next()) {
        const std::optional<int> n = LabelQuantity(labelList.field(QStringLiteral("Um")));
        if (!n) {
            if (badEntry) *badEntry = labelList.field(QStringLiteral("Descrizione")).toString();
            return false;
        }
        entries.push_back({{computerName, labelList.field(QStringLiteral("Prezziar_ID")),
                            labelList.field(QStringLiteral("Codice")), labelList.field(QStringLiteral("Descrizione")),
                            labelList.field(QStringLiteral("Prezzo"))},
                           *n});
    }
    // Puts the list back on its first row, since the reading pass left it at the end.
    labelList.first();
    Connection& connection = labelList.connection();
    connection.transaction([&] {
        connection.execute(QStringLiteral("delete * from TempoEtichetteStatiche WHERE nomeComputer = ?"), {computerName});
        Statement insert(connection, QStringLiteral("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, "
                                                    "Codice, Descrizione, Prezzo) values (?, ?, ?, ?, ?)"));
        for (const Entry& e : entries)
            for (int i = 0; i < e.count; ++i) {
                // The prepared insert is reset before each bind, so a single statement serves
                // every row.
                insert.reset();
                insert.bindAll(e.values);
                insert.step();
            }
    });
    return true;
}

// The text ends open after the opening quote. The caller appends the computer name, and the
// appended text must also close the quote.
QString LabelsReport() {
    return QStringLiteral(
        "SELECT TempoEtichetteStatiche.Descrizione, TempoEtichetteStatiche.Prezzo, "
        "TempoEtichetteStatiche.Codice, prezziar.categoria FROM TempoEtichetteStatiche INNER JOIN prezziar "
        "ON TempoEtichetteStatiche.Prezziar_ID = prezziar.Id WHERE NomeComputer ='");
}

QString LabelListSql(const QString& computerName) {
    return QStringLiteral("select * from TempoEtichette where NomeComputer ='") + QuoteSql(computerName) +
           QStringLiteral("' ORDER BY Descrizione");
}

QStringList ClearLabelRows(const QString& computerName) {
    // me already carries the closing quote, so each statement ends as ='name'.
    const QString me = QuoteSql(computerName) + u'\'';
    return {QStringLiteral("delete * from TempoEtichette where NomeComputer ='") + me,
            QStringLiteral("delete * from TempoEtichetteStatiche where NomeComputer ='") + me};
}
