/*
 * Maps each printout kind to its query by calling the report builders of the statement modules
 * included above. It also builds the two report statements whose tables have no module of their
 * own. The three per-computer statements read or clear this computer's rows of TempStampa and
 * Griglie by NomeComputer, with the name passed through QuoteSql.
 */
#include "print_statements.h"

#include "calendar_statements.h"
#include "deadline_statements.h"
#include "helpers.h"
#include "labels.h"
#include "member_statements.h"
#include "notice_statements.h"
#include "staff_statements.h"

QString ServicesReport() {
    // Only services whose Annullato is 0, ordered by description.
    return QStringLiteral(
        "SELECT prezziar.Codice, prezziar.Descrizione, prezziar.Prezzo, prezziar.Reparto, "
        "prezziar.Note,prezziar.DataInserimento,  prezziar.categoria FROM prezziar WHERE "
        "(((prezziar.Annullato)=0)) Order by prezziar.Descrizione");
}

QString CompanyLabelsReport() {
    return QStringLiteral(
        "SELECT ditta.RagSoc AS Descrizione, ditta.Via, ditta.Comune AS Citta, ditta.Provincia, ditta.Cap, "
        "ditta.Numero AS NumCasa FROM ditta");
}

// Kinds 13 and 18 share the members list. Kind 16 and any unknown number fall to the empty
// default, so a caller must read an empty string as no query. Only kind 17 uses computerName.
QString ReportQuery(int kind, const QString& computerName) {
    switch (kind) {
    case 1: return DeadlineSlipReport();
    case 2: return ServicesReport();
    case 3: return ReceiptReport();
    case 4: return MemberPrivacyReport();
    case 5: return CalendarReport();
    case 6: return MemberServicesReport();
    case 7: return MemberPaymentsReport();
    case 8: return StaffPrivacyReport();
    case 9: return CompanyLabelsReport();
    case 10: return MemberLabelsReport();
    case 11: return LabelsReport();
    case 12: return StaffListReport();
    case 13:
    case 18: return MembersListReport();
    case 14: return PaymentsReport();
    case 15: return OpenDeadlinesReport();
    case 17: return NoticesReport(computerName);
    default: return {};
    }
}

QString PrintRequestSql(const QString& computerName) {
    return QStringLiteral("select * from TempStampa where NomeComputer ='") + QuoteSql(computerName) + u'\'';
}

QString ClearPrintRequestSql(const QString& computerName) {
    return QStringLiteral("delete * from TempStampa where NomeComputer ='") + QuoteSql(computerName) + u'\'';
}

QString GridLayoutsSql(const QString& computerName) {
    return QStringLiteral("select * from Griglie where NomeComputer ='") + QuoteSql(computerName) + u'\'';
}
