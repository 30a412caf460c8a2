/*
 * Builds the statements on the notices' work tables, each limited to the rows whose NomeComputer
 * equals the given computer name. Every function ends its text through the helper Of, which
 * appends the quoted name and the closing quote. The name is therefore always the last literal of
 * the WHERE clause, and only NoticesReport adds text (its ORDER BY) after it.
 */
#include "notice_statements.h"

#include "helpers.h"

namespace {

// The head must already end in an opening quote; e.g. head "... ='" and name PC1 give "... ='PC1'"
// when QuoteSql leaves the name unchanged.
QString Of(const QString& head, const QString& computerName) { return head + QuoteSql(computerName) + u'\''; }

}  // namespace

// The chosen-member rows meet their member record by Associato_ID and the notice text by computer
// name. Each member row therefore carries the Testo of every TempAvvisi row of the same computer,
// which is one row when the text table holds one per computer.
QString NoticesReport(const QString& computerName) {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via AS AssociatoIndirizzo, "
        "Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS AssociatoCellulare, "
        "Associati.Comune AS AssociatoComune, Associati.Provincia AS AssociatoProvincia, Associati.Cap AS "
        "AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, Associati.Numero AS AssociatoCivico, "
        "TempAvvisi.Testo, Associati.DataNascita, Associati.ComuneNascita, Associati.Sesso, "
        "Associati.NumeroTessera, Associati.DataIscrizione, Associati.TipoRappresentante, "
        "Associati.IscrittoCCIA, Associati.Iscrizione_CD, Associati.Iscrizione_IAP, "
        "Associati.Iscrizione_PC_CF, Associati.DataCessazione, Associati.PosizioneArchivio375, "
        "Associati.PosizioneArchivioAltro, Associati.NomeAssociazione, Associati.NomeAssociazione2 FROM "
        "(TempAvvisiAssociati INNER JOIN Associati ON TempAvvisiAssociati.Associato_ID = Associati.Id) INNER "
        "JOIN TempAvvisi ON TempAvvisiAssociati.NomeComputer = TempAvvisi.NomeComputer") +
           Of(QStringLiteral(" WHERE TempAvvisiAssociati.NomeComputer ='"), computerName) +
           QStringLiteral(" ORDER BY Associati.NominativoDocumenti");
}

QString NoticeTextSql(const QString& computerName) {
    return Of(QStringLiteral("select top 1 * from TempAvvisi where NomeComputer ='"), computerName);
}

QString ChosenMembersSql(const QString& computerName) {
    return Of(QStringLiteral("select * from TempAvvisiAssociati where NomeComputer ='"), computerName);
}

// Returned as two statements, one per work table, since each delete names a single table.
QStringList ClearNoticeRows(const QString& computerName) {
    return {Of(QStringLiteral("delete * from TempAvvisi where NomeComputer ='"), computerName),
            Of(QStringLiteral("delete * from TempAvvisiAssociati where NomeComputer ='"), computerName)};
}
