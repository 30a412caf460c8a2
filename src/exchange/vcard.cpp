/*
 * Converts between a VCardContact and vCard text. WriteVCard emits one 4.0 card with CR LF lines,
 * escaping text values and joining street and house number with a marker. Reading starts from raw
 * bytes: DecodeVCardBytes accepts UTF-8 or falls back byte by byte to Latin-1, and ReadVCardText
 * cuts out each BEGIN:VCARD to END:VCARD block. ReadCard then unfolds the block's lines, ParseLine
 * splits each into name, type list and raw value, and ReadLine stores the value in the matching
 * contact field. Home or work slots are chosen by TYPE values, and the street is split back at the
 * same marker the writer used.
 */
#include "vcard.h"

#include "helpers.h"
#include "values.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Joins street and house number in one ADR component; SplitStreet looks for the last occurrence of
// the same text, so writing and reading match.
const QString kStreetNumberMark = QStringLiteral(" N°");
// A card whose start lies further than this into what is left of the file
// ends the reading: the rest is not a card file's content.
constexpr int kCardSearchLimit = 5000;

// Backslash, line breaks, commas and semicolons escaped as text values need.
QString Escape(const QString& value) {
    // CR is dropped and LF is written as \n, so a Windows line break in "a\r\nb" becomes a\nb on
    // one line; Unescape turns it back into a single LF.
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': break;
        case ',': out += QLatin1String("\\,"); break;
        case ';': out += QLatin1String("\\;"); break;
        default: out += c;
        }
    }
    return out;
}

// URI values are not escaped; only what would break the line goes.
QString UriValue(const QString& value) {
    // CR is removed and LF becomes a space, so a value never spans content lines; commas and
    // semicolons stay as they are.
    QString out = value;
    out.remove(u'\r').replace(u'\n', u' ');
    return out;
}

QString Unescape(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[i + 1];
            if (n == u'n' || n == u'N') { out += u'\n'; ++i; continue; }
            if (n == u',' || n == u';' || n == u'\\') { out += n; ++i; continue; }
        }
        out += c;
    }
    return out;
}

// Components of a structured value (N, ADR, ORG): split on the semicolons
// that are not escaped, each component unescaped.
QStringList Components(const QString& value) {
    // A backslash skips the next character, so "Rossi\;Bianchi;Mario" gives "Rossi;Bianchi" and
    // "Mario". The part after the last semicolon is always added, so an empty value gives one
    // empty component and "a;" gives two.
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') { ++i; continue; }
        if (value[i] == u';') {
            parts << Unescape(QStringView(value).mid(start, i - start));
            start = i + 1;
        }
    }
    parts << Unescape(QStringView(value).mid(start));
    return parts;
}

// The first of a list of values separated by unescaped commas.
QString FirstListValue(const QString& value) {
    // Used for CATEGORIES: "Clienti,Fornitori" gives "Clienti". An escaped comma does not split,
    // and a value without commas is returned whole, unescaped.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') { ++i; continue; }
        if (value[i] == u',') return Unescape(QStringView(value).left(i));
    }
    return Unescape(value);
}

// Numbers components from 1; a missing component reads as empty, so asking a three-component value
// for number 6 gives "". Callers pass numbers of 1 or more.
QString Part(const QStringList& parts, int number) { return number <= parts.size() ? parts.at(number - 1) : QString(); }

const QLatin1String kLineEnd("\r\n");  // content lines end with CR LF, as the format asks

// Writes the value as given; callers escape text values themselves or pass URI values through
// UriValue.
void Line(QString& out, QLatin1String name, const QString& value) {
    out += name;
    out += u':';
    out += value;
    out += kLineEnd;
}

// An empty field produces no line at all; any other value is escaped before writing.
void LineIf(QString& out, QLatin1String name, const QString& slot) {
    if (!slot.isEmpty()) Line(out, name, Escape(slot));
}

// "Corso Italia" with "5A" gives "Corso Italia N°5A"; an empty number leaves the street alone.
QString StreetWithNumber(const QString& street, const QString& number) {
    return number.isEmpty() ? street : street + kStreetNumberMark + number;
}

// "Via Roma N°12" back into street and number, as the writer joined them.
void SplitStreet(const QString& text, QString& street, QString& number) {
    // lastIndexOf takes the final marker, so a street whose own name contains the marker keeps it,
    // and only the text after the last one becomes the number. Without a marker the whole text is
    // the street and the number is cleared.
    const qsizetype at = text.lastIndexOf(kStreetNumberMark);
    if (at < 0) {
        street = text;
        number.clear();
        return;
    }
    street = text.left(at);
    number = text.mid(at + kStreetNumberMark.size());
}

// A date that ParseVCardDate understands is written in the basic yyyyMMdd form, e.g. "2026-12-13"
// becomes "20261213"; anything else is kept as escaped text.
QString DateValue(const QString& slot) {
    const QDate date = ParseVCardDate(slot);
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : Escape(slot);
}

// One content line: [group.]NAME[;param...]:value.
struct ContentLine {
    QString name;        // upper case, without group
    QStringList types;   // upper case TYPE values and bare parameters
    QString value;       // raw, still escaped
};

// Returns false when the line has no colon outside quotes, and ReadCard then ignores the line.
// Quotes toggle a flag, so in X;LABEL="a:b":value the colon inside the quotes is passed over and
// the value starts after the one that follows them.
bool ParseLine(QStringView line, ContentLine& out) {
    // The first colon outside a quoted parameter value ends the name part.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"') quoted = !quoted;
        else if (line[i] == u':' && !quoted) { colon = i; break; }
    }
    if (colon < 0) return false;
    out.value = line.mid(colon + 1).toString();
    const QStringView head = line.left(colon);
    // Everything before the first semicolon is the name; a group prefix such as item1.TEL is cut
    // at the last dot, leaving TEL.
    const qsizetype semicolon = head.indexOf(u';');
    QStringView name = (semicolon < 0 ? head : head.left(semicolon)).trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name = name.mid(dot + 1);
    out.name = name.toString().toUpper();
    out.types.clear();
    if (semicolon < 0) return true;
    // Only TYPE parameters and bare ones count: TYPE=work,voice and ;HOME;VOICE both add their
    // values, while PREF=1 is skipped. A quoted list such as TYPE="work,voice" is split at the
    // comma first and the stray quotes trimmed afterwards, giving WORK and VOICE.
    for (QStringView param : head.mid(semicolon + 1).tokenize(u';')) {
        param = param.trimmed();
        const qsizetype eq = param.indexOf(u'=');
        QStringView values = param;
        if (eq >= 0) {
            if (param.left(eq).trimmed().compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0) continue;
            values = param.mid(eq + 1);
        }
        for (QStringView v : values.tokenize(u',', Qt::SkipEmptyParts)) {
            v = v.trimmed();
            if (v.startsWith(u'"')) v = v.mid(1);
            if (v.endsWith(u'"')) v.chop(1);
            if (!v.isEmpty()) out.types << v.toString().toUpper();
        }
    }
    return true;
}

// The first empty slot of a pair, else the second (which is overwritten).
void FillPair(QString& first, QString& second, const QString& value) {
    (first.isEmpty() ? first : second) = value;
}

// Fills the first empty slot among the first three addresses. Once those are taken, every further
// address overwrites the fourth, so with six addresses the fourth slot ends holding the sixth.
void FillEmails(QString* targets[4], const QString& value) {
    for (int i = 0; i < 3; ++i)
        if (targets[i]->isEmpty()) { *targets[i] = value; return; }
    *targets[3] = value;
}

// A line counts as work only when it has WORK and not HOME; anything else, including a line with
// no type, fills the home slots. Later lines overwrite single-value fields such as N, TITLE or
// NOTE, so the last one in the card wins.
void ReadLine(const ContentLine& line, VCardContact& c) {
    const QString& name = line.name;
    const bool work = line.types.contains(QStringLiteral("WORK")) && !line.types.contains(QStringLiteral("HOME"));
    if (name == u"BEGIN" || name == u"END") return;
    if (name == u"N" || name == u"NAME") {
        const QStringList p = Components(line.value);
        c.FamilyName = Part(p, 1);
        c.GivenName = Part(p, 2);
        c.AdditionalNames = Part(p, 3);
        c.HonorificPrefix = Part(p, 4);
        c.HonorificSuffix = Part(p, 5);
    } else if (name == u"UID") {
        c.Uid = Unescape(line.value);
    } else if (name == u"ORG") {
        c.Organisation = Part(Components(line.value), 1);
    } else if (name == u"TITLE") {
        c.Title = Unescape(line.value);
    } else if (name == u"PHOTO") {
        // PHOTO and URL keep the raw value without unescaping, which matches the writer passing
        // them through UriValue instead of Escape.
        c.Photo = line.value;
    } else if (name == u"TEL") {
        QString number = Unescape(line.value);
        // A tel: URI form of the number is reduced to the bare number, with the prefix matched in
        // any letter case.
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
        // FAX is tested before CELL, so a line typed as both is stored as the fax. A second fax
        // overwrites the first, and a third phone or mobile overwrites the second slot.
        const bool fax = line.types.contains(QStringLiteral("FAX"));
        const bool cell = line.types.contains(QStringLiteral("CELL"));
        // A number without HOME or WORK is the contact's own: kept with the home numbers.
        if (!work) {
            if (fax) c.HomeFax = number;
            else if (cell) FillPair(c.HomeMobile1, c.HomeMobile2, number);
            else FillPair(c.HomePhone1, c.HomePhone2, number);
        } else {
            if (fax) c.WorkFax = number;
            else if (cell) FillPair(c.WorkMobile1, c.WorkMobile2, number);
            else FillPair(c.WorkPhone1, c.WorkPhone2, number);
        }
    } else if (name == u"EMAIL") {
        QString* home[4] = {&c.HomeEmail1, &c.HomeEmail2, &c.HomeEmail3, &c.HomeEmail4};
        QString* office[4] = {&c.WorkEmail1, &c.WorkEmail2, &c.WorkEmail3, &c.WorkEmail4};
        FillEmails(work ? office : home, Unescape(line.value));
    } else if (name == u"URL") {
        (work ? c.WorkUrl : c.HomeUrl) = line.value;
    } else if (name == u"ADR") {
        // Components 1 and 2 and anything past 6 are ignored. Component 3 is street plus number,
        // and 4 to 6 are locality, region and postal code, the layout WriteVCard produces.
        const QStringList p = Components(line.value);
        if (work) {
            SplitStreet(Part(p, 3), c.WorkStreet, c.WorkHouseNumber);
            c.WorkLocality = Part(p, 4);
            c.WorkRegion = Part(p, 5);
            c.WorkPostalCode = Part(p, 6);
        } else {
            SplitStreet(Part(p, 3), c.HomeStreet, c.HomeHouseNumber);
            c.HomeLocality = Part(p, 4);
            c.HomeRegion = Part(p, 5);
            c.HomePostalCode = Part(p, 6);
        }
    } else if (name == u"LABEL") {
        c.Label = Unescape(line.value);
    } else if (name == u"NOTE") {
        c.Note = Unescape(line.value);
    } else if (name == u"ROLE") {
        c.Role = Unescape(line.value);
    } else if (name == u"GEO") {
        // A geo: prefix is removed in any letter case; the writer adds it back.
        c.Geo = line.value.startsWith(QLatin1String("geo:"), Qt::CaseInsensitive) ? line.value.mid(4) : line.value;
    } else if (name == u"KEY") {
        c.Key = Unescape(line.value);
    } else if (name == u"CATEGORIES") {
        c.Categories = FirstListValue(line.value);
    } else if (name == u"REV" || name == u"BDAY") {
        // Only the date part before T is kept, e.g. 20261213T103000Z is stored as 20261213.
        const QString value = Unescape(line.value);
        const qsizetype t = value.indexOf(u'T');
        (name == u"REV" ? c.Revision : c.Birthday) = t < 0 ? value : value.left(t);
    }
}

// parsed is reused for every line: a successful ParseLine sets its name and value and resets its
// types, so nothing carries over from the previous line.
VCardContact ReadCard(QStringView card) {
    // Lines split at LF; a CR before it dropped; a line starting with a blank
    // or a tab continues the previous one (folded by the writer of the file).
    VCardContact contact;
    ContentLine parsed;
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty() && ParseLine(pending, parsed)) ReadLine(parsed, contact);
        pending.clear();
    };
    // Each piece is a view into card. A line is copied into pending only when a new line starts,
    // and the final flush after the loop handles the last line.
    for (QStringView line : card.tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        // Exactly one leading blank or tab is removed from a continuation before it is appended to
        // the line it continues.
        if (line.startsWith(u' ') || line.startsWith(u'\t')) {
            pending += line.mid(1);
            continue;
        }
        flush();
        pending = line.toString();
    }
    flush();
    return contact;
}

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
int Utf8SequenceLength(const QByteArray& bytes, qsizetype i) {
    // Validates one sequence: the lead byte gives the length and its payload bits, and each
    // following byte must be 10xxxxxx and adds six bits. C0 and C1 are refused as leads because
    // they only start overlong two-byte forms, and F5 and above because they go past U+10FFFF. For
    // example, C3 A9 gives length 2 and code E9.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = byte(i);
    int length = 0;
    unsigned int code = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) { length = 2; code = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { length = 3; code = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { length = 4; code = b & 0x07; }
    else return 0;
    // A sequence cut off by the end of the data is invalid, so the fallback reads its lead byte as
    // Latin-1.
    if (i + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) return 0;
        code = (code << 6) | (cont & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return length;
}

}  // namespace

// Tries strict UTF-8 on the whole data first; only when that reports an error is the text rebuilt
// piece by piece, so a file mixing UTF-8 and Latin-1 keeps both. For example, "caf" with byte E9
// and then CR LF gives "café", because E9 starts a three-byte form whose next bytes are not
// continuation bytes.
QString DecodeVCardBytes(const QByteArray& bytes) {
    QByteArray data = bytes;
    // A leading UTF-8 byte order mark is dropped so it does not end up as a U+FEFF character in
    // front of the first line.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    // Stateless decoding followed by hasError lets one pass tell whether every byte was valid
    // UTF-8.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (!decoder.hasError()) return text;
    text.clear();
    text.reserve(data.size());
    qsizetype i = 0;
    while (i < data.size()) {
        const int length = Utf8SequenceLength(data, i);
        if (length == 0) {
            text += QChar(static_cast<unsigned char>(data[i]));  // ISO 8859-1: the byte is the code
            ++i;
        } else {
            text += QString::fromUtf8(data.constData() + i, length);
            i += length;
        }
    }
    return text;
}

// Any time part after T is dropped first. Eight characters are tried as yyyyMMdd, ten with a
// hyphen at index 4 as yyyy-MM-dd, and text containing a slash goes to ParseItalianDate; anything
// else, including an empty string, gives an invalid QDate. An eight-character slash date such as
// 1/2/2026 fails the first format and reaches the slash case.
QDate ParseVCardDate(const QString& text) {
    QString value = text.trimmed();
    const qsizetype t = value.indexOf(u'T');
    if (t >= 0) value = value.left(t);
    if (value.size() == 8) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        if (date.isValid()) return date;
    }
    if (value.size() == 10 && value[4] == u'-') return QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    if (value.contains(u'/')) return ParseItalianDate(value).date();
    return {};
}

// Fields are written only when not empty, and the card always has BEGIN, VERSION:4.0 and END
// lines, so an empty contact gives just those three.
QString WriteVCard(const VCardContact& c) {
    QString out;
    out.reserve(512);
    out += QLatin1String("BEGIN:VCARD\r\nVERSION:4.0\r\n");
    // FN is the organisation when there is one, else given and family name with the surrounding
    // blank trimmed; a contact with neither gets no FN.
    if (!c.Organisation.isEmpty())
        Line(out, QLatin1String("FN"), Escape(c.Organisation));
    else if (!c.FamilyName.isEmpty())
        Line(out, QLatin1String("FN"), Escape((c.GivenName + u' ' + c.FamilyName).trimmed()));
    // N is written only with a family name and always has five components, empty ones left between
    // bare semicolons, in the order ReadLine reads them back.
    if (!c.FamilyName.isEmpty())
        Line(out, QLatin1String("N"),
             Escape(c.FamilyName) + u';' + Escape(c.GivenName) + u';' + Escape(c.AdditionalNames) + u';' +
                 Escape(c.HonorificPrefix) + u';' + Escape(c.HonorificSuffix));
    LineIf(out, QLatin1String("CATEGORIES"), c.Categories);
    if (!c.HomeUrl.isEmpty()) Line(out, QLatin1String("URL;TYPE=HOME"), UriValue(c.HomeUrl));
    if (!c.WorkUrl.isEmpty()) Line(out, QLatin1String("URL;TYPE=WORK"), UriValue(c.WorkUrl));
    LineIf(out, QLatin1String("ORG"), c.Organisation);
    LineIf(out, QLatin1String("TITLE"), c.Title);
    // The media type is image/ followed by the lower-cased FileExtension of the photo value.
    if (!c.Photo.isEmpty()) {
        const QString type = FileExtension(c.Photo).toLower();
        out += QLatin1String("PHOTO;MEDIATYPE=image/") + type + u':' + UriValue(c.Photo) + kLineEnd;
    }
    LineIf(out, QLatin1String("TEL;TYPE=HOME,VOICE"), c.HomePhone1);
    LineIf(out, QLatin1String("TEL;TYPE=HOME,VOICE"), c.HomePhone2);
    LineIf(out, QLatin1String("TEL;TYPE=WORK,VOICE"), c.WorkPhone1);
    LineIf(out, QLatin1String("TEL;TYPE=WORK,VOICE"), c.WorkPhone2);
    LineIf(out, QLatin1String("TEL;TYPE=HOME,FAX"), c.HomeFax);
    LineIf(out, QLatin1String("TEL;TYPE=WORK,FAX"), c.WorkFax);
    LineIf(out, QLatin1String("TEL;TYPE=HOME,CELL"), c.HomeMobile1);
    LineIf(out, QLatin1String("TEL;TYPE=HOME,CELL"), c.HomeMobile2);
    LineIf(out, QLatin1String("TEL;TYPE=WORK,CELL"), c.WorkMobile1);
    LineIf(out, QLatin1String("TEL;TYPE=WORK,CELL"), c.WorkMobile2);
    for (const QString* e : {&c.HomeEmail1, &c.HomeEmail2, &c.HomeEmail3, &c.HomeEmail4})
        LineIf(out, QLatin1String("EMAIL;TYPE=HOME,INTERNET"), *e);
    for (const QString* e : {&c.WorkEmail1, &c.WorkEmail2, &c.WorkEmail3, &c.WorkEmail4})
        LineIf(out, QLatin1String("EMAIL;TYPE=WORK,INTERNET"), *e);
    // An address is written only when its street is set. The value starts with two empty
    // components and ends with an empty one after the postal code, giving the seven-component
    // layout that ReadLine's component numbers expect.
    if (!c.HomeStreet.isEmpty())
        Line(out, QLatin1String("ADR;TYPE=HOME"),
             QLatin1String(";;") + Escape(StreetWithNumber(c.HomeStreet, c.HomeHouseNumber)) + u';' +
                 Escape(c.HomeLocality) + u';' + Escape(c.HomeRegion) + u';' + Escape(c.HomePostalCode) + u';');
    if (!c.WorkStreet.isEmpty())
        Line(out, QLatin1String("ADR;TYPE=WORK"),
             QLatin1String(";;") + Escape(StreetWithNumber(c.WorkStreet, c.WorkHouseNumber)) + u';' +
                 Escape(c.WorkLocality) + u';' + Escape(c.WorkRegion) + u';' + Escape(c.WorkPostalCode) + u';');
    // UidLead and Uid are written joined as one UID; reading puts the whole value back into Uid
    // alone.
    LineIf(out, QLatin1String("UID"), c.UidLead + c.Uid);
    LineIf(out, QLatin1String("NOTE"), c.Note);
    LineIf(out, QLatin1String("ROLE"), c.Role);
    if (!c.Geo.isEmpty()) Line(out, QLatin1String("GEO"), QLatin1String("geo:") + UriValue(c.Geo));
    LineIf(out, QLatin1String("KEY"), c.Key);
    if (!c.Revision.isEmpty()) Line(out, QLatin1String("REV"), DateValue(c.Revision));
    if (!c.Birthday.isEmpty()) Line(out, QLatin1String("BDAY"), DateValue(c.Birthday));
    LineIf(out, QLatin1String("LABEL"), c.Label);
    out += QLatin1String("END:VCARD\r\n");
    return out;
}

// The loop stops as soon as from is left unchanged, so it cannot return the same card over and
// over; text with no card gives an empty list.
QList<VCardContact> ReadVCardText(const QString& text) {
    QList<VCardContact> contacts;
    qsizetype from = 0;
    const QString begin = QStringLiteral("BEGIN:VCARD");
    const QString end = QStringLiteral("END:VCARD");
    while (true) {
        const qsizetype before = from;
        const QString card = CutBetween(begin, end, text, from, kCardSearchLimit);
        if (from == before) break;  // a marker missing, or the next card too far on
        contacts << ReadCard(card);
    }
    return contacts;
}

// A file that cannot be opened gives an empty list, the same as a file without cards, so callers
// cannot tell the two apart by the result.
QList<VCardContact> ReadVCardFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ReadVCardText(DecodeVCardBytes(file.readAll()));
}
