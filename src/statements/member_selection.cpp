/*
 * Turns the notices wizard's filters into a member query. It also stores the members chosen from
 * that query's result in TempAvvisiAssociati, as this computer's rows.
 */
#include "member_selection.h"

#include "connection.h"
#include "helpers.h"
#include "payments.h"

QString MemberSelectionSql(const MemberFilters& f) {
    // Each join is added only when its filter is in use, because an INNER JOIN would otherwise
    // drop members without services, deadlines or a town. distinct collapses the repeats a join
    // produces when a member has several matching rows.
    const bool byService = f.service > 0;
    // The deadline filter is on when paid is ticked or either date is typed. With none of these,
    // unpaid deadlines are not filtered either.
    const bool byDeadline = f.paid || f.from.isValid() || f.to.isValid();
    const bool byProvince = f.province > 0;

    QString sql = QStringLiteral(
        "SELECT distinct Associati.NominativoVisualizzato, Associati.DataNascita,Associati.Id,  Associati.Iva FROM Associati");
    if (byService) sql += QStringLiteral(" INNER JOIN AssociatiServizi ON AssociatiServizi.Associato_ID = Associati.Id");
    if (byDeadline) sql += QStringLiteral(" INNER JOIN Scadenze ON Scadenze.Associato_ID = Associati.Id");
    if (byProvince) sql += QStringLiteral(" INNER JOIN Comuni ON Associati.Comune_id = Comuni.Id");
    sql += QStringLiteral(" WHERE Associati.Annullato=False");
    if (byService) sql += QStringLiteral(" and AssociatiServizi.Prezziar_ID=") + QString::number(f.service);
    if (byDeadline) {
        // Paid means a payment date from 1 January 1900 on, as everywhere
        // else in the program; earlier dates are the old "no date" marker.
        const QString column = QStringLiteral("Scadenze.DataPagamento");
        sql += QStringLiteral(" and ") + (f.paid ? PaidCondition(column) : UnpaidCondition(column));
        if (f.from.isValid()) sql += QStringLiteral(" and Scadenze.DataScadenza >=#") + JetDate(f.from) + u'#';
        if (f.to.isValid()) sql += QStringLiteral(" and Scadenze.DataScadenza <=#") + JetDate(f.to) + QStringLiteral(" 23.59.59#");
    }
    if (f.category > 0) sql += QStringLiteral(" and Associati.Categoria_ID =") + QString::number(f.category);
    if (f.band > 0) sql += QStringLiteral(" and Associati.FasciaEconomica_id =") + QString::number(f.band);
    // Comuni.Provincia holds the same two-letter abbreviation the lookup shows.
    if (byProvince) sql += QStringLiteral(" and Comuni.Provincia ='") + QuoteSql(f.provinceText) + u'\'';
    // Any non-empty sex other than "Maschio" filters on F.
    if (!f.sex.isEmpty())
        sql += QStringLiteral(" and Associati.Sesso ='") +
               (f.sex == QLatin1String("Maschio") ? QStringLiteral("M'") : QStringLiteral("F'"));
    // The note matches as a prefix, because % is added after the quoted text.
    if (!f.note.isEmpty()) sql += QStringLiteral(" and Associati.Note like '") + QuoteLike(f.note) + QStringLiteral("%'");
    return sql;
}

void StoreChosenMembers(Connection& connection, const QString& computerName, const QList<qint64>& memberIds) {
    const QString name = QuoteSql(computerName);
    // With an empty list, the transaction only clears this computer's rows.
    connection.transaction([&] {
        connection.execute(QStringLiteral("delete * from TempAvvisiAssociati where NomeComputer ='") + name + u'\'');
        for (const qint64 id : memberIds)
            connection.execute(QStringLiteral("insert into TempAvvisiAssociati (NomeComputer, Associato_ID) VALUES('") +
                               name + QStringLiteral("',") + QString::number(id) + u')');
    });
}
