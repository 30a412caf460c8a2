/*
 * Builds the SQL text for deadlines (Scadenze) and payments: printouts, the payments chart,
 * lookups of one deadline or of a member's deadlines, the due list, deletion, and the updates that
 * keep Pagato in step. Whether a deadline is paid is not decided here. The paid and unpaid filters
 * come from PaidCondition and UnpaidCondition applied to a payment-date column, so a change to
 * that rule reaches every query that embeds it. The slip and receipt texts end at "Scadenze.Id = "
 * and can only be used once the caller appends a deadline id.
 */
#include "deadline_statements.h"

#include "helpers.h"
#include "payments.h"

// Because of the INNER JOIN, a deadline whose member row is missing gives no row at all.
QString DeadlineSlipReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, "
        "Associati.CodFiscale, Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, "
        "Scadenze.Dettagli, Scadenze.Importo, Scadenze.Anno FROM Scadenze INNER JOIN Associati ON "
        "Scadenze.Associato_id = Associati.Id where Scadenze.Id = ");
}

// Birthplace and payment method come through LEFT JOINs, so a receipt still has its row when the
// member has no birthplace or the deadline has no payment method; those columns are then null. Jet
// needs the nested parentheses to join more than two tables.
QString ReceiptReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, "
        "Associati.CodFiscale, Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, "
        "Scadenze.Dettagli, Scadenze.Importo, Scadenze.Anno, Scadenze.Numero AS NumeroProgressivo, "
        "Scadenze.DataPagamento, Comuni.Comune AS Comune_Nascita, Comuni.Provincia AS Provincia_Nascita, "
        "Associati.DataNascita, ModPagamento.Descrizione as ModPagamento, Associati.DittaIndividuale, "
        "Associati.Iva FROM ((Scadenze INNER JOIN Associati ON Scadenze.Associato_id = Associati.Id) LEFT "
        "JOIN Comuni ON Associati.ComuneNascita_id = Comuni.ID) LEFT JOIN ModPagamento ON "
        "Scadenze.ModPagamento_Id = ModPagamento.id where Scadenze.Id = ");
}

// Lists every deadline of members not cancelled, paid or not, with Pagato as a column. Sorting by
// member and then by payment date keeps each member's payments together.
QString MemberPaymentsReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, AssociatiCategoria.Descrizione AS "
        "CategoriaAssociato, ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Importo AS "
        "ImportoPagamento, Scadenze.Dettagli AS DettagliPagamento, Scadenze.DataPagamento, Scadenze.Pagato,  "
        "Associati.Via AS AssociatoIndirizzo, Associati.Telefono AS AssociatoTelefono, Associati.Cellulare "
        "AS AssociatoCellulare, Associati.Comune AS AssociatoComune, Associati.Provincia AS "
        "AssociatoProvincia, Associati.Cap AS AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, "
        "Associati.Numero AS AssociatoCivico, Scadenze.Anno, Scadenze.Servizio FROM ((Scadenze INNER JOIN "
        "Associati ON Scadenze.Associato_ID = Associati.Id) LEFT JOIN AssociatiCategoria ON "
        "Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id "
        "= ModPagamento.id where Associati.Annullato=False ORDER BY Associati.NominativoDocumenti, "
        "Scadenze.DataPagamento");
}

// Only the paid deadlines of members not cancelled, ordered by payment date. The lookup tables are
// LEFT JOINed, so a missing category, band, staff member or nationality keeps the row. Scadenze is
// INNER JOINed, so members without deadlines drop out.
QString PaymentsReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, Scadenze.DataScadenza,Scadenze.DataPagamento, "
        "ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Importo, Scadenze.Servizio, "
        "Associati.Sesso, AssociatiCategoria.Descrizione AS Categoria, FasceEconomiche.Descrizione AS "
        "Parametri_Contributivi, Personale.Personale, Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, "
        "Associati.Telefono, Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, "
        "Associati.Provincia, Associati.Cap, Associati.CodFiscale, Associati.Numero, "
        "Associati.SaldoIniziale, Associati.NomeAssociazione, Associati.NomeAssociazione2, "
        "Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, Associati.DataCessazione, "
        "Associati.SedeComunale, Associati.Iscrizione_PC_CF, Associati.Iscrizione_IAP, "
        "Associati.Iscrizione_CD, Associati.NumeroTessera, Associati.DataIscrizione, "
        "Associati.IscrittoAssociazione, Associati.DataNascita, Associati.ComuneNascita, Scadenze.Dettagli "
        "FROM (((((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) "
        "LEFT JOIN FasceEconomiche ON Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale "
        "ON Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = "
        "Nazioni.IDNazione) INNER JOIN Scadenze ON Associati.Id = Scadenze.Associato_ID) LEFT JOIN "
        "ModPagamento ON Scadenze.ModPagamento_Id = ModPagamento.id where Associati.Annullato=False and ") +
           PaidCondition(QStringLiteral("Scadenze.DataPagamento")) + QStringLiteral(" ORDER BY Scadenze.DataPagamento");
}

// Uses the same joins as PaymentsReport, but it filters with UnpaidCondition, leaves out the
// payment date column and orders by due date.
QString OpenDeadlinesReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, Scadenze.DataScadenza, ModPagamento.Descrizione "
        "AS ModalitaPagamento, Scadenze.Importo, Scadenze.Servizio, Associati.Sesso, "
        "AssociatiCategoria.Descrizione AS Categoria, FasceEconomiche.Descrizione AS Parametri_Contributivi, "
        "Personale.Personale, Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, Associati.Telefono, "
        "Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, "
        "Associati.Cap, Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, "
        "Associati.NomeAssociazione, Associati.NomeAssociazione2, Associati.PosizioneArchivio375, "
        "Associati.PosizioneArchivioAltro, Associati.DataCessazione, Associati.SedeComunale, "
        "Associati.Iscrizione_PC_CF, Associati.Iscrizione_IAP, Associati.Iscrizione_CD, "
        "Associati.NumeroTessera, Associati.DataIscrizione, Associati.IscrittoAssociazione, "
        "Associati.DataNascita, Associati.ComuneNascita, Scadenze.Dettagli FROM (((((Associati LEFT JOIN "
        "AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON "
        "Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = "
        "Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione) INNER JOIN "
        "Scadenze ON Associati.Id = Scadenze.Associato_ID) LEFT JOIN ModPagamento ON "
        "Scadenze.ModPagamento_Id = ModPagamento.id where Associati.Annullato=False and ") +
           UnpaidCondition(QStringLiteral("Scadenze.DataPagamento")) + QStringLiteral(" ORDER BY Scadenze.DataScadenza");
}

// Keeps only deadlines whose payment date is not null and falls in the period. For example, with
// from and to on the same day, the range covers that day from its start through 23.59.59. Sorting
// by service keeps each service's amounts next to each other.
QString PaymentsChartSql(const QDate& from, const QDate& to) {
    // conditions starts with " and " because it is appended after the not-null test.
    const QString conditions = QStringLiteral(" and Scadenze.DataPagamento") + QStringLiteral(" >= #") + JetDate(from) +
                               u'#' + QStringLiteral(" AND Scadenze.DataPagamento") + QStringLiteral(" <=#") +
                               JetDate(to) + QStringLiteral(" 23.59.59#");
    return QStringLiteral(
               "SELECT Scadenze.Servizio, Scadenze.Importo, Scadenze.DataPagamento FROM Scadenze INNER JOIN Associati ON "
               "Scadenze.Associato_ID = Associati.Id WHERE Associati.Annullato=False and Scadenze.DataPagamento is not "
               "null") +
           conditions + QStringLiteral(" ORDER BY Scadenze.Servizio");
}

// Returns at most one row, since Id is the key.
QString DeadlineSql(qint64 deadlineId) { return QStringLiteral("select * from Scadenze where ID = ") + QString::number(deadlineId); }

// A descending payment date puts the newest payments first. Rows with a null payment date sort
// after them in Jet's ordering.
QString MemberDeadlinesSql(qint64 memberId) {
    return QStringLiteral("select * from Scadenze where Associato_ID = ") + QString::number(memberId) +
           QStringLiteral(" order by DataPagamento desc");
}

// The due date is compared strictly, so a deadline due on the day given as before itself is not
// listed. The LEFT JOINs keep a deadline whose member or payment method is missing, with a null
// name or method.
QString DueDeadlinesSql(const QDate& before) {
    // Unpaid by the one rule of payment; a deadline without a due date is
    // overdue, as the schedule paints it. The member's display name, since
    // the company name is empty for persons.
    return QStringLiteral("SELECT Scadenze.Servizio,Scadenze.Tipo, Scadenze.DataScadenza, Scadenze.Id as IdeScadenza, "
                          "Scadenze.Importo, Scadenze.Note, ModPagamento.Descrizione as ModoPagamento, "
                          "Associati.NominativoVisualizzato as Nominativo FROM (Scadenze LEFT JOIN ModPagamento ON "
                          "Scadenze.ModPagamento_Id = ModPagamento.id) LEFT JOIN Associati ON Scadenze.Associato_id = "
                          "Associati.Id Where ") +
           UnpaidCondition(QStringLiteral("Scadenze.DataPagamento")) +
           QStringLiteral(" and (Scadenze.DataScadenza is null or Scadenze.DataScadenza <#") + JetDate(before) +
           QStringLiteral("#) ORDER BY Scadenze.DataScadenza, Scadenze.Servizio");
}

// The first statement sets Pagato where the date counts as paid, and the second clears it where
// the date counts as unpaid. Each one touches only rows whose flag disagrees with the rule, so
// running both a second time changes nothing.
QStringList PaidFlagUpdates() {
    // A "zero" date is no payment.
    return {QStringLiteral("UPDATE Scadenze SET Pagato = true where Pagato = false and ") +
                PaidCondition(QStringLiteral("DataPagamento")),
            QStringLiteral("UPDATE Scadenze SET Pagato = false where Pagato = true and ") +
                UnpaidCondition(QStringLiteral("DataPagamento"))};
}

// Uses Jet's "delete *" form. At most one row goes, because Id is the key.
QString DeleteDeadlineSql(qint64 deadlineId) { return QStringLiteral("delete * FROM Scadenze WHERE Id = ") + QString::number(deadlineId); }
