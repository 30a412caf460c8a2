/*
 * Checks the vCard reader and writer through files on disk. ReadBytes writes raw bytes to a
 * temporary file and passes its path to ReadVCardFile, and Card wraps a body in begin, version and
 * end lines. The reader tests cover how cards are found in a file, how repeated phone and e-mail
 * lines fill the contact's fixed slots, birthday text and parsing, line endings and mixed
 * encodings, and address splitting. The writer tests check the CR LF layout and the escaping, then
 * read the written text back and compare the whole contact.
 */
#include "vcard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The temporary folder is removed only when the function returns, which is after ReadVCardFile has
// finished with the file.
QList<VCardContact> ReadBytes(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cards.vcf");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    return ReadVCardFile(path);
}

// Lines end in a bare LF here, so the body must also end in one, or its last line runs into
// END:VCARD.
QByteArray Card(const QByteArray& body) { return "BEGIN:VCARD\nVERSION:4.0\n" + body + "END:VCARD\n"; }

TEST(VCardReader, CardsAreCutOutOfTheFileInOrder) {
    // A blank line separates the first two cards and nothing separates the second and third; both
    // joins must still give three cards.
    const QByteArray three = Card("N:Uno;A\n") + "\n" + Card("N:Due;B\n") + Card("N:Tre;C\n");
    const auto cards = ReadBytes(three);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].FamilyName, "Uno");
    EXPECT_EQ(cards[2].GivenName, "C");

    // Markers in any letter case; text after the last card ignored.
    EXPECT_EQ(ReadBytes("begin:vcard\nN:Uno\nend:vcard\nrubbish").size(), 1);
    // A card that starts after 5000 characters of other text ends the reading.
    EXPECT_TRUE(ReadBytes(QByteArray(5000, 'x') + Card("N:Lontano\n")).isEmpty());
    // 4999 filler characters still let the card be found, so the limit is exactly 5000.
    EXPECT_EQ(ReadBytes(QByteArray(4999, 'x') + Card("N:Vicino\n")).size(), 1);
    // A card without its end marker is not read; a missing file gives nothing.
    EXPECT_TRUE(ReadBytes("BEGIN:VCARD\nN:Aperto\n").isEmpty());
    EXPECT_TRUE(ReadVCardFile("/nonexistent/x.vcf").isEmpty());
}

TEST(VCardReader, PhonesAndEmailsFillTheirSlotsInTurn) {
    // The first home voice number goes to HomePhone1 and the later ones share HomePhone2. A cell
    // number marked home goes to HomeMobile1; one marked neither home nor work goes to HomeMobile2
    // with its tel: prefix dropped. Five home addresses meet four e-mail slots, so e5 replaces e4,
    // and the item1. group prefix is ignored.
    const auto c = ReadBytes(Card("TEL;HOME;VOICE:1\nTEL;HOME;VOICE:2\nTEL;HOME;VOICE:3\n"
                                  "TEL;TYPE=home,cell:m1\nTEL;TYPE=WORK,VOICE:w1\nTEL;WORK;FAX:wf\n"
                                  "TEL;TYPE=cell;VALUE=uri:tel:+39333\nTEL;TYPE=HOME,FAX:hf\n"
                                  "EMAIL;HOME:e1\nEMAIL;HOME:e2\nEMAIL;HOME:e3\nEMAIL;HOME:e4\nEMAIL;HOME:e5\n"
                                  "item1.EMAIL;TYPE=WORK:w@x.it\n"))[0];
    EXPECT_EQ(c.HomePhone1, "1");
    EXPECT_EQ(c.HomePhone2, "3");  // the third overwrites the second
    EXPECT_EQ(c.HomeMobile1, "m1");
    EXPECT_EQ(c.HomeMobile2, "+39333");  // no HOME/WORK: the contact's own number
    EXPECT_EQ(c.WorkPhone1, "w1");
    EXPECT_EQ(c.WorkFax, "wf");
    EXPECT_EQ(c.HomeFax, "hf");
    EXPECT_EQ(QStringList({c.HomeEmail1, c.HomeEmail2, c.HomeEmail3, c.HomeEmail4}),
              QStringList({"e1", "e2", "e3", "e5"}));
    EXPECT_EQ(c.WorkEmail1, "w@x.it");
}

TEST(VCardReader, DatesKeepTheTextBeforeTheTime) {
    struct Case {
        const char* line;
        const char* birthday;
        QDate date;
    } cases[] = {
        {"BDAY:01/02/1970T195243Z", "01/02/1970", QDate(1970, 2, 1)},  // older files
        {"BDAY:19700201", "19700201", QDate(1970, 2, 1)},
        {"BDAY:19700201T120000Z", "19700201", QDate(1970, 2, 1)},
        {"BDAY;VALUE=date:1970-02-01", "1970-02-01", QDate(1970, 2, 1)},
        {"BDAY:--0201", "--0201", QDate()},  // no year: kept as text, no date
        {"BDAY:31/02/1970", "31/02/1970", QDate()},
    };
    // The stored text is cut at the T of a time. A slashed date reads as day, month, year. A
    // missing year or a day that does not exist gives a null QDate.
    for (const Case& k : cases) {
        const auto c = ReadBytes(Card(QByteArray(k.line) + "\n"))[0];
        EXPECT_EQ(c.Birthday, k.birthday) << k.line;
        EXPECT_EQ(ParseVCardDate(c.Birthday), k.date) << k.line;
    }
}

// The folded NOTE ends in "prima " before the CR LF, and its next line starts with one space;
// removing the break and that single space gives "prima parte".
TEST(VCardReader, LineEndsAndEncodings) {
    // CR LF files: no CR left at the end of values; folded lines joined.
    const auto crlf = ReadBytes("BEGIN:VCARD\r\nN:Rossi;Mario\r\nNOTE:prima \r\n parte\r\nEND:VCARD\r\n")[0];
    EXPECT_EQ(crlf.GivenName, "Mario");
    EXPECT_EQ(crlf.Note, "prima parte");

    // UTF-8 accents arrive intact.
    EXPECT_EQ(ReadBytes(Card("N:Niccolò;Àngela\n"))[0].FamilyName, QString::fromUtf8("Niccolò"));
    // ISO 8859-1 bytes of older files are read one character per byte, also
    // beside valid UTF-8 in the same file.
    const auto latin = ReadBytes(Card("N:Citt\xe0;Jos\xe9\nNOTE:gi\xc3\xa0\n"))[0];
    // The N line holds lone bytes that are not valid UTF-8, and each is taken as one character.
    // The NOTE line holds a valid two-byte UTF-8 sequence and is decoded as UTF-8.
    EXPECT_EQ(latin.FamilyName, QString::fromUtf8("Città"));
    EXPECT_EQ(latin.GivenName, QString::fromUtf8("José"));
    EXPECT_EQ(latin.Note, QString::fromUtf8("già"));
}

TEST(VCardReader, AddressesFromOlderAndOtherPrograms) {
    // ADR fields run post box, extended address, street, locality, region, postal code, country. A
    // trailing N° and number in the street field becomes the house number, and a street without
    // one leaves the number empty.
    const auto c = ReadBytes(Card("ADR;HOME:;;Via Roma N°12;Torino;TO;10121\n"
                                  "ADR;TYPE=work:;;Corso Italia;Milano;Lombardia;20122;Italia\n"))[0];
    EXPECT_EQ(c.HomeStreet, "Via Roma");
    EXPECT_EQ(c.HomeHouseNumber, "12");
    EXPECT_EQ(c.HomeLocality, "Torino");
    EXPECT_EQ(c.HomeRegion, "TO");
    EXPECT_EQ(c.HomePostalCode, "10121");
    EXPECT_EQ(c.WorkStreet, "Corso Italia");
    EXPECT_EQ(c.WorkHouseNumber, "");
    EXPECT_EQ(c.WorkPostalCode, "20122");
}

// With no family name, FN takes the organisation and no N line is written. Equal counts show that
// every LF and every CR belongs to a CR LF pair, and the absence of \n\r\n rules out empty lines.
TEST(VCardWriter, OrganisationWithoutFamilyName) {
    VCardContact c;
    c.Organisation = "Bar Sport";
    const QString text = WriteVCard(c);
    EXPECT_TRUE(text.contains("\r\nFN:Bar Sport\r\n"));
    EXPECT_TRUE(text.contains("\r\nORG:Bar Sport\r\n"));
    EXPECT_FALSE(text.contains("\nN:"));
    // CR LF after every line, the first line first, no empty line.
    EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_TRUE(text.endsWith("END:VCARD\r\n"));
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(u'\r'), text.count(QStringLiteral("\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\r\n")));
}

// Newlines are written as \n, and commas, semicolons and backslashes are escaped with a backslash.
// After the read-back every field must match the original except Birthday, which comes back in its
// written form 19700201.
TEST(VCardWriter, ValuesAreEscapedAndReadBackIntact) {
    VCardContact c;
    c.FamilyName = "D'Angelo; detto \"Gigi\"";
    c.GivenName = QString::fromUtf8("Luì");
    c.Note = "riga 1\nriga 2, con virgola; e punto e virgola \\ fine";
    c.Categories = "Soci, ordinari";
    c.HomeStreet = "Via dei Mille";
    c.HomeHouseNumber = "3/b";
    c.HomeLocality = "Forlì";
    c.HomeRegion = "FC";
    c.HomePostalCode = "47121";
    c.HomeUrl = "https://example.org/a?b=1,2";
    c.Birthday = "01/02/1970";
    c.Uid = "quorvixppa7";
    const QString text = WriteVCard(c);
    EXPECT_TRUE(text.contains("\r\nNOTE:riga 1\\nriga 2\\, con virgola\\; e punto e virgola \\\\ fine\r\n"));
    EXPECT_TRUE(text.contains("\r\nBDAY:19700201\r\n"));
    EXPECT_TRUE(text.contains("\r\nUID:quorvixppa7\r\n"));

    QTemporaryDir dir;
    QFile f(dir.filePath("x.vcf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    const auto back = ReadVCardFile(f.fileName());
    ASSERT_EQ(back.size(), 1);
    VCardContact expected = c;
    expected.Birthday = "19700201";
    EXPECT_EQ(back[0], expected);
}

}  // namespace
