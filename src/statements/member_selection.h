#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The filters of the notices wizard that choose the members a notice is
// printed for. Keys count as chosen only when greater than 0.
struct MemberFilters {
    qint64 service = -1;        // prezziar
    qint64 category = -1;       // AssociatiCategoria
    qint64 band = -1;           // FasceEconomiche
    qint64 province = -1;       // Province.CODPROV
    QString provinceText;       // the abbreviation the province lookup shows
    bool paid = false;          // "Pagamento effettuato"
    QDate from;                 // deadline dates; invalid when not typed
    QDate to;
    QString sex;                // "", "Maschio" or "Femmina"
    QString note;               // "*" is a wildcard
};

// The member query of the filters: name, birth date, key and VAT number of
// every member not cancelled that passes them. Every typed text is quoted.
QString MemberSelectionSql(const MemberFilters& filters);

class Connection;

// Replaces the computer's chosen members (TempAvvisiAssociati) by these,
// in one transaction: another computer's rows are never touched, and a
// failure leaves the previous choice whole. Throws DatabaseError.
void StoreChosenMembers(Connection& connection, const QString& computerName, const QList<qint64>& memberIds);
