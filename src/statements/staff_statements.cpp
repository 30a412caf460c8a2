/*
 * Builds the statements of the staff table: two printout queries, a lookup by key and the updates
 * that copy a staff member's name into the tables holding it.
 */
#include "staff_statements.h"

QString StaffPrivacyReport() {
    // The text ends in "Personale.Id = " so the caller appends the id. The LEFT JOIN keeps staff
    // with no town, whose Comuni columns come back null.
    return QStringLiteral(
        "SELECT Personale.Personale, Personale.Iva, Personale.CodFisc, Personale.Tel, Personale.Fax, "
        "Personale.Cell, Personale.Indirizzo, Personale.Numero, Personale.Email, Personale.Codice, "
        "Comuni.Comune, Comuni.Provincia, Comuni.CAP FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id "
        "= Comuni.ID WHERE Personale.Id = ");
}

// Lists only staff whose Annullato is false, with some columns renamed for the printout.
QString StaffListReport() {
    return QStringLiteral(
        "SELECT Personale.Personale, Personale.Iva AS PartitaIva, Personale.CodFisc AS CodiceFiscale, "
        "Personale.Tel AS telefono, Personale.Fax, Personale.Cell AS Cellulare, Personale.Indirizzo, "
        "Personale.Numero, Comuni.Comune, Comuni.Provincia, Comuni.Cap FROM Personale LEFT JOIN Comuni ON "
        "Personale.Comune_Id = Comuni.Id WHERE Annullato = false");
}

QString StaffMemberSql(qint64 staffId) { return QStringLiteral("SELECT * FROM Personale where Id=") + QString::number(staffId); }

// Both updates join on the staff key and copy the current Personale name into the calendar and
// member rows pointing at this id. Each statement changes one table, so they are returned
// separately.
QStringList StaffNameUpdates(qint64 staffId) {
    const QString id = QString::number(staffId);
    return {QStringLiteral("UPDATE Calendario INNER JOIN Personale ON calendario.Personale_Id = Personale.Id SET "
                           "calendario.Personale = [Personale].[Personale] where Personale.Id=") + id,
            QStringLiteral("UPDATE Associati INNER JOIN Personale ON Associati.Personale_id = Personale.Id SET "
                           "Associati.Personale = [Personale].[Personale] where Personale.Id=") + id};
}
