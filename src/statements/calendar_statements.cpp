/*
 * Builds the SQL text the calendar needs: the printout query, the lists of current, clause-chosen
 * and member entries, the due-notice query, and the two updates that move entries in and out of
 * history. Each function only returns text for the caller to run. CalendarRangeClause yields a
 * WHERE clause in the form CalendarSql expects.
 */
#include "calendar_statements.h"

#include "helpers.h"

// Rows come sorted by day, then by the Personale column, so each day's entries stay together in
// the printout.
QString CalendarReport() {
    return QStringLiteral(
        "SELECT Calendario.Id, Calendario.Data, Associati.NominativoDocumenti as Nominativo, "
        "Calendario.TipologiaCalendario, Calendario.Note, Calendario.Personale, Associati.Via AS "
        "AssociatoIndirizzo, Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS "
        "AssociatoCellulare, Associati.Comune AS AssociatoComune, Associati.Provincia AS AssociatoProvincia, "
        "Associati.Cap AS AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, Associati.Numero AS "
        "AssociatoCivico FROM Calendario LEFT JOIN Associati ON Calendario.Associato_Id = Associati.Id where "
        "Associati.Annullato=False ORDER BY Calendario.Data, Calendario.Personale");
}

QString CurrentCalendarSql() { return QStringLiteral("SELECT * from Calendario where Storico=false order by Data desc,Personale"); }

QString CalendarSql(const QString& clause) {
    return QStringLiteral("select * from Calendario ") + clause + QStringLiteral(" order by Data desc");
}

QString MemberCalendarSql(qint64 memberId) {
    return QStringLiteral("select * from Calendario where Associato_ID = ") + QString::number(memberId) +
           QStringLiteral(" order by Data desc");
}

QString DueCalendarNoticesSql(const QDate& before) {
    return QStringLiteral("SELECT Calendario.Data, Calendario.Personale, Calendario.Associato, "
                          "Calendario.TipologiaCalendario, Calendario.Note, Calendario.Id FROM Calendario  Where "
                          "Conclusa=false and DataAvviso <#") +
           JetDate(before) + QStringLiteral("# ORDER BY Calendario.DataAvviso");
}

QStringList HistoryFlagUpdates(int year) {
    // jan1 carries the closing # but not the opening one, which each update supplies itself. For
    // year Y both statements compare Data with #01/01/Y#, so the two conditions split the entries
    // without overlap.
    const QString jan1 = QStringLiteral("01/01/") + QString::number(year) + u'#';
    return {QStringLiteral("UPDATE Calendario SET Storico = true where Conclusa=true and Storico = false and Data < #") + jan1,
            QStringLiteral("UPDATE Calendario SET Storico = false where Conclusa=false and Storico = true and Data >= #") + jan1};
}

// The end day gets 23.59.59 appended so that entries later on that day still fall inside the
// range. Only the end day needs this, because the start bound with no time already begins at
// midnight.
QString CalendarRangeClause(const QDate& from, const QDate& to) {
    return QStringLiteral("WHERE Data >= #") + JetDate(from) + QStringLiteral("# AND Data <= #") + JetDate(to) +
           QStringLiteral(" 23.59.59#");
}
