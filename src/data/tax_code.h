#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Connection;

// What is known of the person a tax code (codice fiscale) belongs to; what
// is empty or invalid is not compared.
struct TaxCodeHolder {
    QDate birthDate;
    QString sex;                  // "M" or "F"
    QStringList birthplaceCodes;  // Comuni.CODICE_F of the birthplace (several when a name is shared)
};

// The one check of a tax code: a person's 16 characters (layout, the
// letters that stand for digits in codes of namesakes, the check
// character, then the holder's birth date, sex and birthplace), or an
// organisation's 11 digits checked as a VAT number. Each problem is an
// Italian sentence for the user; none for a sound or a blank code. A
// problem is a warning: the code may still be kept (foreign members, data
// not yet known).
QStringList TaxCodeProblems(const QString& code, const TaxCodeHolder& holder = {});

// The problems as one message, with the question whether to keep the code.
QString TaxCodeWarning(const QString& code, const QStringList& problems);

// The cadastral codes of a municipality, by its key or by its name (every
// municipality of that name); empty when none is known.
QStringList CadastralCodesOf(Connection& connection, qint64 municipalityId);
QStringList CadastralCodesOf(Connection& connection, const QString& municipalityName);
