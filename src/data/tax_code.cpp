/*
 * Checks an Italian tax code typed by the user and returns its problems as Italian sentences;
 * TaxCodeWarning joins them into one question for the user. TaxCodeProblems sends an all-digit
 * code to the 11-digit organisation check. Any other code must have 16 characters and pass
 * LayoutProblems, because the check character, date and birthplace can only be decoded from a
 * well-formed code. It then compares the decoded date, sex and birthplace with the TaxCodeHolder,
 * skipping each field left empty. CadastralCodesOf reads a municipality's codes from the Comuni
 * table, which is where the holder's birthplaceCodes can come from.
 */
#include "tax_code.h"

#include "connection.h"
#include "helpers.h"

namespace {

// Letters that stand for the digits 0-9 in the codes of namesakes.
const QString kHomocodeLetters = QStringLiteral("LMNPQRSTUV");
// Month letters, January to December.
const QString kMonthLetters = QStringLiteral("ABCDEHLMPRST");

bool IsLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsDigitOrHomocode(QChar c) { return IsDigit(c) || kHomocodeLetters.contains(c); }

// The digit a position holds, the letters of namesakes read back as digits.
int DigitAt(const QString& code, int i) {
    const QChar c = code[i];
    // A homocode letter reads as its position in kHomocodeLetters, so L is 0 and V is 9. A
    // character that is neither gives -1, which is why callers check the layout first.
    return IsDigit(c) ? c.unicode() - u'0' : int(kHomocodeLetters.indexOf(c));
}

// For example, "4L" at positions 9 and 10 gives 4*10 + 0 = 40.
int TwoDigits(const QString& code, int i) { return DigitAt(code, i) * 10 + DigitAt(code, i + 1); }

// Weights of the characters in odd places (1st, 3rd...): digits and letters
// share them (0 as A, 1 as B...).
constexpr int kOddWeights[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                                 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Adds up the first 15 characters. Those at even indexes (odd places) count through kOddWeights
// and the others by their own value: 0-9 for digits, 0-25 for A-Z. The sum modulo 26 picks the
// letter, so a sum of 53 gives 53 % 26 = 1, which is B. This needs uppercase letters and digits
// only, which LayoutProblems ensures.
QChar CheckCharacter(const QString& code) {
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = code[i];
        const int index = IsDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A';
        sum += i % 2 == 0 ? kOddWeights[index] : index;
    }
    return QChar(u'A' + sum % 26);
}

// The layout of the 16 characters, one sentence per part that is wrong.
QStringList LayoutProblems(const QString& code) {
    QStringList problems;
    // True when every character from `from` to `to`, both included, passes ok.
    const auto all = [&](int from, int to, bool (*ok)(QChar)) {
        for (int i = from; i <= to; ++i)
            if (!ok(code[i])) return false;
        return true;
    };
    const QString homocode = QStringLiteral(" (o lettere di omocodia L M N P Q R S T U V)");
    if (!all(0, 5, IsLetter)) problems << QStringLiteral("I primi 6 caratteri (cognome e nome) devono essere lettere.");
    if (!all(6, 7, IsDigitOrHomocode))
        problems << QStringLiteral("I caratteri 7 e 8 (anno di nascita) devono essere cifre") + homocode + u'.';
    if (!kMonthLetters.contains(code[8]))
        problems << QStringLiteral("Il carattere 9 (mese di nascita) deve essere una delle lettere A B C D E H L M P R S T.");
    if (!all(9, 10, IsDigitOrHomocode)) {
        problems << QStringLiteral("I caratteri 10 e 11 (giorno di nascita) devono essere cifre") + homocode + u'.';
    } else {
        const int day = TwoDigits(code, 9);
        // Men's days are 1-31 and women's are the day plus 40, so 41-71. The values 0, 32-40 and
        // above 71 fit neither.
        if (day < 1 || (day > 31 && day < 41) || day > 71)
            problems << QStringLiteral("Il giorno di nascita (caratteri 10 e 11) deve essere tra 01 e 31, o tra 41 e 71 "
                                       "per le donne: è %1.")
                            .arg(day, 2, 10, QLatin1Char('0'));
    }
    if (!IsLetter(code[11])) problems << QStringLiteral("Il carattere 12 (comune di nascita) deve essere una lettera.");
    if (!all(12, 14, IsDigitOrHomocode))
        problems << QStringLiteral("I caratteri da 13 a 15 (comune di nascita) devono essere cifre") + homocode + u'.';
    if (!IsLetter(code[15])) problems << QStringLiteral("L'ultimo carattere (di controllo) deve essere una lettera.");
    return problems;
}

}  // namespace

QStringList TaxCodeProblems(const QString& typed, const TaxCodeHolder& holder) {
    // Trimming and uppercasing let a code typed in lower case or with blanks around it be checked.
    const QString code = typed.trimmed().toUpper();
    // A blank code is not an error: there is nothing to check yet.
    if (code.isEmpty()) return {};
    bool digitsOnly = true;
    for (QChar c : code) digitsOnly = digitsOnly && IsDigit(c);
    if (digitsOnly) {
        // An organisation's code: its VAT number's digits.
        if (code.size() != 11)
            return {QStringLiteral("Il codice fiscale numerico (di un ente) deve avere 11 cifre: ne ha %1.").arg(code.size())};
        // The digits must also pass the VAT number check.
        if (!IsValidVatNumber(code))
            return {QStringLiteral("Il codice fiscale numerico %1 non è valido: l'ultima cifra (di controllo) non "
                                   "corrisponde alle altre.")
                        .arg(code)};
        return {};
    }
    if (code.size() != 16)
        return {QStringLiteral("Il codice fiscale deve avere 16 caratteri: ne ha %1.").arg(code.size())};
    QStringList problems = LayoutProblems(code);
    if (!problems.isEmpty()) return problems;  // nothing more can be read from it

    // The check character is compared even though the later checks still run, so one code can
    // collect several problems.
    const QChar expected = CheckCharacter(code);
    if (code[15] != expected)
        problems << QStringLiteral("Il carattere di controllo (l'ultimo) non corrisponde agli altri 15 caratteri: "
                                   "dovrebbe essere %1.")
                        .arg(expected);

    // Only the last two digits of the year are written. The month is the letter's position plus
    // one (A is 1, T is 12), and a day field of 45 means a woman born on the 5th. A 29 February
    // with year 00 exists only in 2000, and that is enough to pass the check below.
    const int year = TwoDigits(code, 6);
    const int month = int(kMonthLetters.indexOf(code[8])) + 1;
    const int dayField = TwoDigits(code, 9);
    const bool woman = dayField > 40;
    const int day = woman ? dayField - 40 : dayField;
    // The century is not written: the date must exist in one of the two.
    if (!QDate(1900 + year, month, day).isValid() && !QDate(2000 + year, month, day).isValid())
        problems << QStringLiteral("La data di nascita del codice fiscale (%1/%2/%3) non esiste.")
                        .arg(day, 2, 10, QLatin1Char('0'))
                        .arg(month, 2, 10, QLatin1Char('0'))
                        .arg(year, 2, 10, QLatin1Char('0'));

    const QDate born = holder.birthDate;
    // Only the last two digits of the known birth year can be compared, since that is all the code
    // holds.
    if (born.isValid() && (born.year() % 100 != year || born.month() != month || born.day() != day))
        problems << QStringLiteral("Il codice fiscale non corrisponde alla data di nascita %1.")
                        .arg(born.toString(QStringLiteral("dd/MM/yyyy")));
    // A sex other than M or F, including an empty one, is not compared.
    const QString sex = holder.sex.trimmed().toUpper();
    if (sex == u"M" && woman)
        problems << QStringLiteral("Il codice fiscale è di una donna (giorno di nascita più 40), ma il sesso indicato è M.");
    else if (sex == u"F" && !woman)
        problems << QStringLiteral("Il codice fiscale è di un uomo, ma il sesso indicato è F.");

    // Homocode letters are turned back into digits before comparing, so the characters H5PL give
    // H530.
    QString place = code.mid(11, 1);
    for (int i = 12; i < 15; ++i) place += QChar(u'0' + DigitAt(code, i));
    QStringList known;
    // Known codes are trimmed and uppercased, and blanks are dropped. When none remain, the
    // birthplace is not compared.
    for (const QString& c : holder.birthplaceCodes)
        if (!c.trimmed().isEmpty()) known << c.trimmed().toUpper();
    if (!known.isEmpty() && !known.contains(place))
        problems << QStringLiteral("Il codice fiscale non corrisponde al comune di nascita: il suo codice catastale è "
                                   "%1, nel codice fiscale c'è %2.")
                        .arg(known.join(QStringLiteral(" o ")), place);
    return problems;
}

QString TaxCodeWarning(const QString& code, const QStringList& problems) {
    QString text = QStringLiteral("Il codice fiscale %1 non sembra corretto:").arg(code.trimmed());
    for (const QString& p : problems) text += QStringLiteral("\n- ") + p;
    return text + QStringLiteral("\n\nSi vuole tenere il codice così com'è? (No: si torna a correggerlo)");
}

namespace {

QStringList Codes(const QueryResult& result) {
    QStringList codes;
    for (const QVariantList& row : result.rows) {
        const QString c = row.value(0).toString().trimmed().toUpper();
        // The first column of each row is trimmed and uppercased; empty values and repeats are
        // dropped, and the first-seen order is kept.
        if (!c.isEmpty() && !codes.contains(c)) codes << c;
    }
    return codes;
}

}  // namespace

QStringList CadastralCodesOf(Connection& connection, qint64 municipalityId) {
    // A key of zero or below returns nothing without querying.
    if (municipalityId <= 0) return {};
    return Codes(connection.query(QStringLiteral("SELECT CODICE_F FROM Comuni WHERE ID = ?"), {municipalityId}));
}

// A name can match several rows, so several codes may come back.
QStringList CadastralCodesOf(Connection& connection, const QString& municipalityName) {
    if (municipalityName.trimmed().isEmpty()) return {};
    return Codes(connection.query(QStringLiteral("SELECT CODICE_F FROM Comuni WHERE Comune = ?"),
                                  {municipalityName.trimmed()}));
}
