/*
 * Builds the SQL text for members (Associati). This covers the privacy, services, labels and list
 * printouts, and the checks for another member with the same tax code or VAT number. It also
 * covers a member's files, the updates that copy a member's name into the calendar and a category
 * colour into members, the band lookup, and the deletions of a member's dependent rows. Each
 * function only returns text for the caller to run.
 */
#include "member_statements.h"

#include "helpers.h"

// The text ends open at "Associati.Id = ", and the caller appends the member id. The birthplace
// comes from Comuni through a LEFT JOIN, so its columns are null when ComuneNascita_id matches no
// town.
QString MemberPrivacyReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune AS "
        "Comune_Residenza, Associati.Cap AS Cap_Residenza, Associati.CodFiscale, Associati.Provincia, "
        "Associati.Cap, Associati.DataNascita, Comuni.Provincia AS Provincia_Nascita, Comuni.Comune AS "
        "Comune_Nascita, Associati.TipoRappresentante, Associati.NumeroTessera, Associati.DataIscrizione, "
        "Associati.IscrittoCCIA, Associati.Sesso FROM Associati LEFT JOIN Comuni ON "
        "Associati.ComuneNascita_id = Comuni.ID WHERE Associati.Id = ");
}

// Gives one row per service held by a member not cancelled, so a member with two services appears
// twice. Members without any service drop out through the INNER JOINs.
QString MemberServicesReport() {
    return QStringLiteral(
        "SELECT prezziar.Descrizione as Servizio, prezziar.Codice as CodiceServizio, "
        "Associati.NominativoDocumenti as Nominativo, Associati.Sesso, AssociatiCategoria.Descrizione AS "
        "Categoria, FasceEconomiche.Descrizione AS Parametri_Contributivi, Personale.Personale, "
        "Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, Associati.Telefono, Associati.Fax, "
        "Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, Associati.Cap, "
        "Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, Associati.NomeAssociazione, "
        "Associati.NomeAssociazione2, Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, "
        "Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, "
        "Associati.Iscrizione_IAP, Associati.Iscrizione_CD, Associati.NumeroTessera, "
        "Associati.DataIscrizione, Associati.IscrittoAssociazione, Associati.DataNascita, "
        "Associati.ComuneNascita FROM (((((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID "
        "= AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON Associati.FasciaEconomica_id = "
        "FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni "
        "ON Associati.Nazionalita_id = Nazioni.IDNazione) INNER JOIN AssociatiServizi ON Associati.Id = "
        "AssociatiServizi.Associato_ID) INNER JOIN prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id "
        "Where Associati.Annullato=false ORDER BY prezziar.Descrizione");
}

// Annullato is compared with 0 here and with False elsewhere. Jet stores False as 0, so both forms
// select the members not cancelled. There is no ORDER BY, so the row order is left to the engine.
QString MemberLabelsReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via, Associati.Comune, "
        "Associati.Provincia, Associati.Cap, Associati.Numero as NumCasa  FROM Associati WHERE "
        "(((Associati.Annullato)=0))");
}

// Joins three lookups, keeping members without them, and orders the list by the name used on
// documents.
QString MembersListReport() {
    return QStringLiteral(
        "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Sesso, AssociatiCategoria.Descrizione "
        "as Categoria, FasceEconomiche.Descrizione as Parametri_Contributivi, Personale.Personale, "
        "Nazioni.DENOMINAZ as Nazionalita, Associati.Via, Associati.Telefono, Associati.Fax, "
        "Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, Associati.Cap, "
        "Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, Associati.NomeAssociazione, "
        "Associati.NomeAssociazione2, Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, "
        "Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, "
        "Associati.Iscrizione_IAP, Associati.Iscrizione_CD, Associati.NumeroTessera, "
        "Associati.DataIscrizione, Associati.IscrittoAssociazione, Associati.DataNascita, "
        "Associati.ComuneNascita, Associati.DittaIndividuale, Associati.PosizioneArchivioPsr, "
        "Associati.PosizioneArchivioDU FROM (((Associati LEFT JOIN AssociatiCategoria ON "
        "Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON "
        "Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = "
        "Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione WHERE "
        "(((Associati.Annullato)=0)) ORDER BY Associati.NominativoDocumenti");
}

// Leaving out memberId lets a member be saved with its own tax code, and any row returned means
// another member already holds it. Cancelled members count too, since there is no Annullato
// filter.
QString OtherMembersWithTaxCodeSql(const QString& code, qint64 memberId) {
    return QStringLiteral("SELECT CodFiscale FROM Associati where CodFiscale = '") + QuoteSql(code) +
           QStringLiteral("' and Id <> ") + QString::number(memberId);
}

// Works the same way for the VAT number: any row returned belongs to another member.
QString OtherMembersWithVatSql(const QString& vat, qint64 memberId) {
    return QStringLiteral("SELECT Iva FROM Associati where Iva = '") + QuoteSql(vat) + QStringLiteral("' and Id <> ") +
           QString::number(memberId);
}

QString MemberFilesSql(qint64 memberId) {
    return QStringLiteral("select * from AssociatiFiles where Associato_ID = ") + QString::number(memberId) +
           QStringLiteral(" order by Data desc");
}

// Reads the name stored in Associati, so a rename reaches the calendar only after the member row
// has been saved. Every calendar entry of that member gets the name.
QString MemberNameToCalendarUpdate(qint64 memberId) {
    return QStringLiteral("UPDATE Calendario INNER JOIN Associati ON calendario.Associato_ID = Associati.Id "
                          "SET calendario.Associato = Associati.NominativoDocumenti where Associati.Id=") +
           QString::number(memberId);
}

// value is put into the statement as given, so it must already be an SQL literal. Every member of
// the category receives it.
QString CategoryColourUpdate(const QString& value, qint64 categoryId) {
    return QStringLiteral("UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = "
                          "AssociatiCategoria.ID SET Associati.ColoreCategoria = ") +
           value + QStringLiteral(" WHERE Associati.Categoria_ID = ") + QString::number(categoryId);
}

QString BandSql(qint64 bandId) { return QStringLiteral("SELECT * FROM FasceEconomiche where Id =") + QString::number(bandId); }

// Removes the member's files, services and deadlines. The member row itself is not among these
// statements.
QStringList MemberDeletions(qint64 memberId) {
    const QString key = QString::number(memberId);
    return {QStringLiteral("delete * FROM AssociatiFiles where Associato_ID =") + key,
            QStringLiteral("delete * FROM AssociatiServizi where Associato_ID =") + key,
            QStringLiteral("delete * FROM Scadenze where Associato_ID =") + key};
}

// Removes one member-service link by its own Id, not by member or by service.
QString DeleteMemberServiceSql(qint64 memberServiceId) {
    return QStringLiteral("delete * from AssociatiServizi WHERE Id = ") + QString::number(memberServiceId);
}
