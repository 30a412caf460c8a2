/*
 * Converts values between Italian-style user text, the Qt values the program works with, the form
 * stored in the database and the text shown to the user. It also provides case folding, sort keys
 * and LIKE matching. Dates are QDateTime values tagged UTC so that their clock reading never
 * shifts; they are stored as "yyyy-MM-dd hh:mm:ss" text and shown as dd/MM/yyyy.
 * FieldTypeFromDeclared turns a declared column type into a FieldType. ConvertForField makes a
 * value of that type, throwing a conversion DatabaseError on bad input; StorageValue gives what is
 * bound for storage and DisplayText what is shown. The parsers are small readers that advance a
 * shared position index.
 */
#include "values.h"

#include "database_error.h"

#include <QLocale>
#include <cmath>

namespace {

// Built once on the first call and reused afterwards.
const QLocale& ItalianLocale() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

bool ReadNumber(QStringView text, int& pos, int maxDigits, int& value) {
    int start = pos;
    value = 0;
    // Reads at most maxDigits digits starting at pos and advances pos past them. It is true only
    // if at least one digit was read. For "2024x" with maxDigits 2, the result is 20 and pos ends
    // at 2.
    while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit()) {
        value = value * 10 + text[pos].digitValue();
        ++pos;
    }
    return pos > start;
}

void SkipBlanks(QStringView text, int& pos) {
    while (pos < text.size() && text[pos].isSpace()) ++pos;
}

// Reads "h[.:]mm[[.:]ss]" with an optional AM/PM; returns false on junk.
bool ReadTime(QStringView text, int& pos, QTime& time) {
    // "9.30" gives 09:30:00. A missing seconds part stays 0, and a separator with no digits after
    // it rejects the text.
    int h = 0, m = 0, s = 0;
    if (!ReadNumber(text, pos, 2, h)) return false;
    if (pos >= text.size() || (text[pos] != u':' && text[pos] != u'.')) return false;
    ++pos;
    if (!ReadNumber(text, pos, 2, m)) return false;
    if (pos < text.size() && (text[pos] == u':' || text[pos] == u'.')) {
        ++pos;
        if (!ReadNumber(text, pos, 2, s)) return false;
    }
    SkipBlanks(text, pos);
    // An AM/PM suffix allows only hours 1-12: "12:05 AM" becomes 00:05 and "1:05 PM" becomes
    // 13:05. Any other two characters are left unread for the caller to judge. Without a suffix,
    // QTime's validity rejects an hour above 23 or a minute or second above 59.
    if (pos + 2 <= text.size()) {
        QString suffix = text.mid(pos, 2).toString().toUpper();
        if (suffix == QLatin1String("AM") || suffix == QLatin1String("PM")) {
            if (h < 1 || h > 12) return false;
            if (suffix == QLatin1String("AM") && h == 12) h = 0;
            if (suffix == QLatin1String("PM") && h != 12) h += 12;
            pos += 2;
        }
    }
    time = QTime(h, m, s);
    return time.isValid();
}

int ExpandYear(int year, int digits) {
    // Years of up to two digits use a window: 0-49 become 20xx and 50-99 become 19xx, so "49" is
    // 2049 and "50" is 1950. Longer years are kept as written.
    if (digits <= 2) return year < 50 ? 2000 + year : 1900 + year;
    return year;
}

// "a/b/yyyy[ time]" where dayFirst tells the order of a and b.
QDateTime ParseSlashedDate(QStringView raw, bool dayFirst, TwoDigitYear years = TwoDigitYear::Window) {
    QStringView text = raw.trimmed();
    int pos = 0, a = 0, b = 0, y = 0;
    if (!ReadNumber(text, pos, 2, a) || pos >= text.size() || (text[pos] != u'/' && text[pos] != u'-' && text[pos] != u'.'))
        return {};
    QChar sep = text[pos++];
    // The second separator must equal the first, so "1/2-2024" is rejected.
    if (!ReadNumber(text, pos, 2, b) || pos >= text.size() || text[pos] != sep) return {};
    ++pos;
    int yearStart = pos;
    if (!ReadNumber(text, pos, 4, y)) return {};
    // "Short" is judged by the number of digits written, so "05" is short but "2005" is not.
    const bool shortYear = pos - yearStart <= 2;
    y = ExpandYear(y, pos - yearStart);
    QDate date = dayFirst ? QDate(y, b, a) : QDate(y, a, b);
    if (shortYear && years == TwoDigitYear::NotFuture) {
        // The century of today, or the one before when that is still to come.
        const QDate today = QDate::currentDate();
        // yy is taken from the already expanded year, which gives back the two digits written.
        // With today in the 2000s and yy 30, the year becomes 2030 if that date has already passed
        // and 1930 otherwise.
        const int yy = y % 100;
        int year = today.year() - today.year() % 100 + yy;
        QDate candidate = dayFirst ? QDate(year, b, a) : QDate(year, a, b);
        if (candidate.isValid() && candidate > today) {
            year -= 100;
            candidate = dayFirst ? QDate(year, b, a) : QDate(year, a, b);
        }
        // 29 February of a year without it falls back to the window rule's answer.
        if (candidate.isValid()) date = candidate;
    }
    if (!date.isValid()) return {};
    // A date with no time is midnight. After a time, only blanks may follow, or the whole text is
    // rejected.
    QTime time(0, 0);
    SkipBlanks(text, pos);
    if (pos < text.size()) {
        if (!ReadTime(text, pos, time)) return {};
        SkipBlanks(text, pos);
        if (pos != text.size()) return {};
    }
    return NaiveDateTime(date, time);
}

}  // namespace

// The checks run in order: prefixes first, then substrings. "TIMESTAMP" is DateTime, "BIGINT" is
// Integer, "VARCHAR(20)" is Text and "NUMERIC(10,2)" is Float. A name that matches no check is
// Unknown.
FieldType FieldTypeFromDeclared(const QString& declaredType) {
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty()) return FieldType::Unknown;
    if (t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t == QLatin1String("YESNO"))
        return FieldType::Boolean;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIME"))) return FieldType::DateTime;
    if (t.startsWith(QLatin1String("CURRENCY")) || t.startsWith(QLatin1String("MONEY"))) return FieldType::Currency;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("COUNTER"))
        return FieldType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) ||
        t == QLatin1String("MEMO"))
        return FieldType::Text;
    if (t.contains(QLatin1String("BLOB")) || t == QLatin1String("IMAGE") || t == QLatin1String("BINARY"))
        return FieldType::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return FieldType::Float;
    return FieldType::Unknown;
}

const char* FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer: return "integer";
    case FieldType::Float: return "float";
    case FieldType::Currency: return "currency";
    case FieldType::Boolean: return "boolean";
    case FieldType::Text: return "text";
    case FieldType::DateTime: return "datetime";
    case FieldType::Blob: return "blob";
    case FieldType::Unknown: break;
    }
    // Unknown ends here, and so does any value outside the listed cases.
    return "unknown";
}

QDateTime NaiveDateTime(const QDate& date, const QTime& time) {
    // The UTC tag keeps the date and time exactly as given: no time-zone conversion ever moves
    // them.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime Now() {
    // Local wall-clock time with the milliseconds dropped, matching the whole seconds that
    // CanonicalDateText writes.
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    return NaiveDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime Today() { return NaiveDateTime(QDate::currentDate()); }

QString CanonicalDateText(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    // Zero-padded fields let stored texts sort in time order for four-digit years.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

QDateTime ParseCanonicalDate(QStringView text) {
    // Fast path for the stored form.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        // Only dashes at indexes 4 and 7 are accepted, with exactly four, two and two digits. A
        // month like 13 fails QDate's validity and gives an invalid result. Ten characters mean a
        // date alone; otherwise a space or "T" must come before the time.
        int pos = 0, y = 0, m = 0, d = 0;
        if (!ReadNumber(text, pos, 4, y) || pos != 4) return {};
        pos = 5;
        if (!ReadNumber(text, pos, 2, m) || pos != 7) return {};
        pos = 8;
        if (!ReadNumber(text, pos, 2, d) || pos != 10) return {};
        QDate date(y, m, d);
        if (!date.isValid()) return {};
        if (text.size() == 10) return NaiveDateTime(date);
        if (text[10] != u' ' && text[10] != u'T') return {};
        pos = 11;
        QTime time;
        if (!ReadTime(text, pos, time)) return {};
        // Tolerate fractional seconds written by other tools.
        if (pos < text.size() && text[pos] == u'.') {
            // Fractional digits are skipped without being kept, so the time keeps whole seconds
            // only.
            ++pos;
            while (pos < text.size() && text[pos].isDigit()) ++pos;
        }
        if (pos != text.size()) return {};
        return NaiveDateTime(date, time);
    }
    return {};
}

// Day first, as in 25/12/2024.
QDateTime ParseItalianDate(QStringView text, TwoDigitYear years) { return ParseSlashedDate(text, true, years); }

namespace {

// The text without blanks, split into sign, digits and at most one decimal
// separator already turned into "."; empty when it is not a number.
QString NormalizedNumber(QStringView text, bool integer) {
    // Blanks are removed first, so "1 234,5" reads like "1234,5".
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0x202F)) t += c;  // also the narrow no-break space
    if (t.isEmpty()) return {};
    const qsizetype commas = t.count(u',');
    const qsizetype dots = t.count(u'.');
    if (commas > 1) return {};
    // A comma is always the decimal point. Dots are treated as thousands separators when a comma
    // is present, when there is more than one dot, or when an integer is wanted: "1.234,5" gives
    // 1234.5, and as an integer "1.500" gives 1500. A lone dot in a non-integer stays the decimal
    // point, so "12.5" stays 12.5.
    if (commas == 1 || integer || dots > 1) {
        // Thousands separators stand between digits only.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == u'.' && (i == 0 || !t[i - 1].isDigit() || i + 1 >= t.size() || !t[i + 1].isDigit())) return {};
        // Every dot has already been checked to stand between two digits, so "1..5" or ".5," is
        // rejected.
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    // A sign is allowed only in front. At least one digit is required, so "-" or "." alone is not
    // a number.
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        // Only ASCII digits pass, so the C-locale conversions after this can read every digit.
        if (t[i].isDigit() && t[i].unicode() < 128) digit = true;
        else if (t[i] == u'.' && !point) point = true;
        else return {};
    }
    return digit ? t : QString();
}

}  // namespace

bool ParseItalianNumber(QStringView text, double& value) {
    const QString t = NormalizedNumber(text, false);
    if (t.isEmpty()) return false;
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the system locale is. Infinite or NaN
    // results are rejected.
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d)) return false;
    value = d;
    return true;
}

bool ParseItalianInteger(QStringView text, qlonglong& value) {
    const QString t = NormalizedNumber(text, true);
    if (t.isEmpty()) return false;
    bool ok = false;
    qlonglong n = t.toLongLong(&ok);
    // A value such as "12,0" normalises to "12.0", which toLongLong refuses, so it is read as a
    // double instead. So is a value too large for qlonglong.
    if (!ok) {
        // "12,0" is still a whole number.
        const double d = QLocale::c().toDouble(t, &ok);
        // The result is accepted only if it is whole and within 9e15, below 2^53, where doubles
        // still hold every whole number exactly.
        if (!ok || d != std::trunc(d) || std::fabs(d) > 9.0e15) return false;
        n = qlonglong(d);
    }
    value = n;
    return true;
}

QDateTime ParseJetDateLiteral(QStringView text) {
    // Tries month first (a is the month) with windowed two-digit years, then the canonical form.
    QDateTime value = ParseSlashedDate(text, false);
    if (!value.isValid()) value = ParseCanonicalDate(text.trimmed());
    return value;
}

// Keeps four decimal places: 1.23456 becomes 12345.6, rounds to 12346 and gives 1.2346.
double RoundCurrency(double value) { return std::round(value * 10000.0) / 10000.0; }

QVariant ConvertForField(FieldType type, const QVariant& value, const QString& fieldName) {
    // Null and invalid values stay null for every type except Boolean.
    if (!value.isValid() || value.isNull()) {
        // Yes/no columns never hold null.
        return type == FieldType::Boolean ? QVariant(false) : QVariant();
    }
    const int id = value.metaType().id();
    const bool isText = id == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    // Builds the error without throwing it; each failing branch throws the result.
    auto invalid = [&](const char* what) -> DatabaseError {
        return DatabaseError(QStringLiteral("Il valore '%1' non è %2 valido per il campo %3")
                                 .arg(value.toString(), QString::fromUtf8(what), fieldName),
                             {}, DatabaseError::Category::Conversion);
    };

    switch (type) {
    case FieldType::Text:
        if (isText) return text;
        // A date goes through the DateTime conversion first, so its text is "dd/MM/yyyy" with the
        // time only when it is not midnight.
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            return DisplayText(FieldType::DateTime, ConvertForField(FieldType::DateTime, value, fieldName));
        if (id == QMetaType::Double || id == QMetaType::Float) return DisplayText(FieldType::Float, value);
        if (id == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toString();
    case FieldType::Integer: {
        if (id == QMetaType::Bool) return QVariant(qlonglong(value.toBool() ? 1 : 0));
        // Doubles round half away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (id == QMetaType::Double || id == QMetaType::Float) return QVariant(qlonglong(std::llround(value.toDouble())));
        if (!isText) {
            bool ok = false;
            qlonglong n = value.toLongLong(&ok);
            if (!ok) throw invalid("un numero intero");
            return n;
        }
        // Blank text becomes null rather than an error; the same holds for Float and Currency
        // below.
        if (text.trimmed().isEmpty()) return QVariant();
        qlonglong n = 0;
        if (!ParseItalianInteger(text, n)) throw invalid("un numero intero");
        return n;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        double d = 0;
        if (isText) {
            if (text.trimmed().isEmpty()) return QVariant();
            if (!ParseItalianNumber(text, d)) throw invalid("un numero");
        } else if (id == QMetaType::Bool) {
            d = value.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok) throw invalid("un numero");
        }
        if (!std::isfinite(d)) throw invalid("un numero");
        // Non-finite doubles are refused, and Currency is rounded to four decimals here as it is
        // in StorageValue.
        return type == FieldType::Currency ? RoundCurrency(d) : d;
    }
    case FieldType::Boolean: {
        if (id == QMetaType::Bool) return value.toBool();
        // For a non-text value, any non-zero number is true.
        if (!isText) return value.toDouble() != 0;
        const QString t = text.trimmed().toLower();
        if (t.isEmpty() || t == QLatin1String("false") || t == QLatin1String("falso") || t == QLatin1String("no") ||
            t == QLatin1String("0"))
            return false;
        // "-1" counts as true as well as "1". Matching is case-insensitive after trimming; any
        // other word throws.
        if (t == QLatin1String("true") || t == QLatin1String("vero") || t == QLatin1String("si") ||
            t == QStringLiteral("sì") || t == QLatin1String("1") || t == QLatin1String("-1"))
            return true;
        throw invalid("un valore sì/no");
    }
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid()) return QVariant();
            // The clock reading is kept, the original time spec is replaced with UTC, and
            // milliseconds are dropped.
            return NaiveDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
        }
        if (id == QMetaType::QDate) {
            const QDate d = value.toDate();
            return d.isValid() ? QVariant(NaiveDateTime(d)) : QVariant();
        }
        const QString t = isText ? text.trimmed() : value.toString().trimmed();
        if (t.isEmpty()) return QVariant();
        // Day-first Italian text is tried first and the canonical stored form second, so
        // "2024-03-05" still parses.
        QDateTime dt = ParseItalianDate(t);
        if (!dt.isValid()) dt = ParseCanonicalDate(t);
        if (!dt.isValid()) throw DatabaseError(QStringLiteral("La data '%1' non è valida per il campo %2").arg(t, fieldName), {},
                                               DatabaseError::Category::Conversion);
        return dt;
    }
    case FieldType::Blob:
        if (id == QMetaType::QByteArray) return value;
        // Text becomes its UTF-8 bytes.
        if (isText) return text.toUtf8();
        return value.toByteArray();
    case FieldType::Unknown:
        break;
    }
    // Unknown types pass through unchanged.
    return value;
}

QVariant StorageValue(FieldType type, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (type) {
    // Booleans are stored as 1 or 0 integers, and currency is rounded again to four decimals.
    case FieldType::Boolean: return qlonglong(value.toBool() ? 1 : 0);
    case FieldType::Currency: return RoundCurrency(value.toDouble());
    case FieldType::DateTime:
        if (value.metaType().id() == QMetaType::QDateTime) return CanonicalDateText(value.toDateTime());
        return value;
    default: break;
    }
    // For any other field type, a bool or QDateTime value is still turned into 1/0 or canonical
    // text.
    if (value.metaType().id() == QMetaType::Bool) return qlonglong(value.toBool() ? 1 : 0);
    if (value.metaType().id() == QMetaType::QDateTime) return CanonicalDateText(value.toDateTime());
    return value;
}

QString DisplayText(FieldType type, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (type) {
    case FieldType::DateTime: {
        if (value.metaType().id() != QMetaType::QDateTime) return value.toString();
        const QDateTime dt = value.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        QString s = QString::asprintf("%02d/%02d/%04d", d.day(), d.month(), d.year());
        // The time is shown only when it is not midnight, so plain dates stay "dd/MM/yyyy".
        if (t != QTime(0, 0)) s += QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
        return s;
    }
    // Italian separators: 1234.5 is shown as "1.234,50".
    case FieldType::Currency: return ItalianLocale().toString(value.toDouble(), 'f', 2);
    case FieldType::Float: {
        // Six decimals at most: 0.0000001 gives "0,000000", which is trimmed to "0," and then to
        // "0".
        QString s = ItalianLocale().toString(value.toDouble(), 'f', 6);
        // Drop trailing zeros: 12,500000 -> 12,5
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u',')) s.chop(1);
        return s;
    }
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    default: break;
    }
    // Types without their own case are shown by what the value holds: a QDateTime as a date and a
    // double as a float.
    if (value.metaType().id() == QMetaType::QDateTime) return DisplayText(FieldType::DateTime, value);
    if (value.metaType().id() == QMetaType::Double) return DisplayText(FieldType::Float, value);
    return value.toString();
}

QString FoldCase(const QString& text) {
    for (QChar c : text) {
        // Text that is all ASCII without uppercase letters is already folded and is returned as it
        // is. Anything else gets the full Unicode case fold.
        if (c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z')) return text.toCaseFolded();
    }
    return text;
}

QString SortKey(const QString& text) {
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return text.toLower();
    // Accented text is decomposed and its non-spacing marks are dropped, so "È" sorts with "e"
    // after folding.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) key.append(c);
    }
    return key.toCaseFolded();
}

bool LikeMatch(QStringView text, QStringView pattern, QStringView anyRun, QChar anyOne, QChar escape) {
    int t = 0, p = 0;
    // starP and starT record the last run marker and the text position it began at; they are what
    // lets a failed match backtrack.
    int starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            // The escape character followed by another character matches that character literally.
            // An escape as the last pattern character is compared as an ordinary character. A null
            // anyOne or escape turns that feature off.
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (anyRun.contains(pc)) {
                // Any character in anyRun first matches an empty run; later mismatches grow the
                // run one character at a time.
                starP = p++;
                starT = t;
                continue;
            } else if ((!anyOne.isNull() && pc == anyOne) || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        // On a mismatch, the match restarts just after the last run marker with the run swallowing
        // one more character. For text "abc" and pattern "a%c", 'c' fails against 'b', the run
        // takes "b", and 'c' then matches. With no run marker seen, the match fails.
        if (starP < 0) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && anyRun.contains(pattern[p])) ++p;
    // Any run markers left at the end of the pattern match the empty rest of the text.
    return p == pattern.size();
}

QString BindableDateText(const QVariant& value) {
    // A QDate is made into a date-time with NaiveDateTime's default time; other values go through
    // toDateTime. Either way the result is canonical text.
    const QDateTime dt = value.metaType().id() == QMetaType::QDate ? NaiveDateTime(value.toDate()) : value.toDateTime();
    return CanonicalDateText(dt);
}
