/*
 * Tests vCard export and import of members and staff. It covers round trips between archives, the
 * written bytes as read by an outside Python parser, duplicate handling by UID or by name, older
 * file layouts, file errors, a large import and the command-line tool. Each test gets a fresh
 * archive and a temporary folder holding one contatti.vcf that is exported to, written and
 * imported from. Helpers insert members with bound values and read single values back.
 * ImportVCards returns counts of added, updated and skipped cards, which the tests check together
 * with the rows left in the tables.
 */
#include "database_error.h"
#include "helpers.h"
#include "test_archive.h"
#include "values.h"
#include "vcard_exchange.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the first column of the first row, or a null QVariant when the query returns no rows.
QVariant Scalar(Connection& c, const QString& sql) {
    const QueryResult r = c.query(sql);
    return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
}

// Builds one placeholder per value and binds the values, e.g. three values give "?, ?, ?", so
// apostrophes need no escaping. The caller's column list must have as many names as there are
// values. Returns the new row's id.
qint64 AddMember(Connection& c, const QString& columns, const QVariantList& values) {
    QString marks;
    for (int i = 0; i < values.size(); ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    c.execute(QStringLiteral("INSERT INTO Associati (%1) VALUES (%2)").arg(columns, marks), values);
    return c.lastInsertId();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT here only returns from this helper. The calling test keeps running, with the
    // failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Members are built in the order declared, so archive comes before db and dir before file, which
// reads dir's path.
struct VCardExchange : ::testing::Test {
    TestArchive archive;
    Connection& db = archive.connection();
    QTemporaryDir dir;
    QString file = dir.filePath("contatti.vcf");

    // The category name and the note contain semicolons, and the note also has a line break and
    // accented letters. The round trip checks that all of these come back intact. The display name
    // "x" is never exported as such: the import builds its own.
    qint64 rossi() {
        db.execute("INSERT INTO AssociatiCategoria (Descrizione, ColoreCategoria) VALUES ('Soci; sostenitori', 255)");
        const qint64 category = db.lastInsertId();
        return AddMember(db,
                         "Cognome, Nome, NominativoVisualizzato, DataNascita, Categoria_ID, Telefono, Cellulare, "
                         "EMail, Comune, Via, Numero, Cap, Provincia, Internet, Fax, Note",
                         {QString::fromUtf8("Niccolò"), QString::fromUtf8("Àngela"), "x", QDate(1970, 2, 1), category,
                          "011 123", "333 456", "angela@example.it", "Samone", "Via Roma", "12", "38059", "TN",
                          "www.example.it", "011 999", QString::fromUtf8("riga uno\nriga due; con à")});
    }
};

// A member goes out and comes back into another archive with every mapped column.
TEST_F(VCardExchange, MemberRoundTripIntoAnotherArchive) {
    const qint64 id = rossi();
    ASSERT_EQ(ExportVCards(db, VCardTarget::Members, {id}, file), 1);
    const QString text = ReadTextFile(file);
    // The UID is a fixed prefix followed by the row's id.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nUID:quorvixppa%1\r\n").arg(id)));

    TestArchive other;
    Connection& o = other.connection();
    // Ask is given with no question callback; the other archive has no duplicate, so nothing is
    // asked.
    const VCardImportResult r = ImportVCards(o, file, VCardTarget::Members, VCardDuplicateAction::Ask);
    EXPECT_EQ(r.added, 1);
    const QueryResult row = o.query(
        "SELECT a.Cognome, a.Nome, a.NominativoDocumenti, a.NominativoVisualizzato, a.DataNascita, c.Descrizione, "
        "a.Telefono, a.Cellulare, a.EMail, a.Comune, a.Comune_id, a.Via, a.Numero, a.Cap, a.Provincia, a.Internet, "
        "a.Fax, a.Note, a.Annullato FROM Associati a LEFT JOIN AssociatiCategoria c ON a.Categoria_ID = c.ID");
    ASSERT_EQ(row.rows.size(), 1);
    const QVariantList& v = row.rows[0];
    // The import builds the names itself: the documents name is surname then given name, and the
    // display name adds " - " and the birth date as dd/MM/yyyy. The category is created from its
    // text, and the municipality key is found using the card's province.
    const QVariantList expected = {QString::fromUtf8("Niccolò"), QString::fromUtf8("Àngela"),
                                   QString::fromUtf8("Niccolò Àngela"), QString::fromUtf8("Niccolò Àngela - 01/02/1970"),
                                   NaiveDateTime(QDate(1970, 2, 1)), "Soci; sostenitori",
                                   "011 123", "333 456", "angela@example.it", "Samone",
                                   22165,  // the Samone of the card's province, not its namesake in TO
                                   "Via Roma", "12", "38059", "TN", "www.example.it", "011 999",
                                   QString::fromUtf8("riga uno\nriga due; con à"), false};
    // Values are compared as text so dates, integers and booleans need no matching types.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(v[i].toString(), expected[i].toString()) << row.columns[i].name.toStdString();

    // A member that is a company keeps its company name and the names of its
    // representative; the company names it, as in the member record.
    const qint64 company = AddMember(db, "Nominativo, Cognome, Nome", {"Rossi & C. snc", "Rossi", "Mario"});
    ExportVCards(db, VCardTarget::Members, {company}, file);
    EXPECT_EQ(ImportVCards(o, file, VCardTarget::Members, VCardDuplicateAction::Ask).added, 1);
    EXPECT_EQ(o.query("SELECT Nominativo, Cognome, Nome, NominativoDocumenti, NominativoVisualizzato FROM Associati "
                      "WHERE Cognome = 'Rossi'")
                  .rows,
              QVector<QVariantList>({{"Rossi & C. snc", "Rossi", "Mario", "Rossi & C. snc", "Rossi & C. snc"}}));
}

TEST_F(VCardExchange, StaffRoundTripIntoAnotherArchive) {
    db.execute("INSERT INTO Personale (Personale, Tel, Cell, Email, Indirizzo, Numero, Comune_Id, Fax, Note) "
               "VALUES ('Bianchi Carla', '06 1', '347 2', 'carla@example.it', 'Via Po', '4', 1272, '06 3', 'turno; sera')");
    const qint64 id = db.lastInsertId();
    ASSERT_EQ(ExportVCards(db, VCardTarget::Staff, {id}, file), 1);
    // Staff UIDs use a different prefix from members.
    EXPECT_TRUE(ReadTextFile(file).contains(QStringLiteral("\r\nUID:quorvixp%1\r\n").arg(id)));

    TestArchive other;
    Connection& o = other.connection();
    EXPECT_EQ(ImportVCards(o, file, VCardTarget::Staff, VCardDuplicateAction::Ask).added, 1);
    const QueryResult row = o.query("SELECT Personale, Tel, Cell, Email, Indirizzo, Numero, Comune_Id, Fax, Note FROM Personale");
    ASSERT_EQ(row.rows.size(), 1);
    // Comune_Id comes back as a 64-bit integer, so the expected value is qlonglong for the
    // QVariant compare.
    EXPECT_EQ(row.rows[0], QVariantList({"Bianchi Carla", "06 1", "347 2", "carla@example.it", "Via Po", "4",
                                         qlonglong(1272), "06 3", "turno; sera"}));
}

// An independent reader sees names, phones, e-mail, address and birthday, in
// a file of CR LF lines without an empty one.
TEST_F(VCardExchange, ExportedFileReadByAnIndependentParser) {
    const qint64 id = rossi();
    // The same id twice gives two cards, so the test can check the join between them.
    ExportVCards(db, VCardTarget::Members, {id, id}, file);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_TRUE(bytes.contains("END:VCARD\r\nBEGIN:VCARD\r\n"));
    EXPECT_TRUE(bytes.endsWith("END:VCARD\r\n"));
    // Every LF has a CR before it and every CR has an LF after it, so all line ends are CR LF. The
    // check below then rules out an empty line between cards.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\r\n"));
    const char* script = R"(
import sys, vobject
cards = list(vobject.readComponents(open(sys.argv[1], encoding='utf-8', newline='').read()))
c = cards[0]
adr = c.adr.value
tels = sorted((t.params.get('TYPE', []) and ','.join(t.params['TYPE']).upper(), t.value) for t in c.tel_list)
print(len(cards))
print(c.fn.value)
print(c.n.value.family + '|' + c.n.value.given)
print(tels)
print(c.email.value)
print(adr.street + '|' + adr.city + '|' + adr.region + '|' + adr.code)
print(c.bday.value)
print(c.note.value.replace('\n', '/'))
print(c.categories.value)
)";
    QProcess py;
    // Runs the system python3 with the vobject module; the script prints one value per line, read
    // by position below.
    py.start("/usr/bin/python3", {"-c", script, file});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    EXPECT_EQ(lines.value(0), "2");
    // FN is the given name then the family name, while N holds family;given.
    EXPECT_EQ(lines.value(1), QString::fromUtf8("Àngela Niccolò"));
    EXPECT_EQ(lines.value(2), QString::fromUtf8("Niccolò|Àngela"));
    // Each phone carries HOME plus CELL, FAX or VOICE, sorted by type.
    EXPECT_EQ(lines.value(3), "[('HOME,CELL', '333 456'), ('HOME,FAX', '011 999'), ('HOME,VOICE', '011 123')]");
    EXPECT_EQ(lines.value(4), "angela@example.it");
    // The street joins Via and Numero with " N°".
    EXPECT_EQ(lines.value(5), QString::fromUtf8("Via Roma N°12|Samone|TN|38059"));
    EXPECT_EQ(lines.value(6), "19700201");
    EXPECT_EQ(lines.value(7), QString::fromUtf8("riga uno/riga due; con à"));
    EXPECT_EQ(lines.value(8), "['Soci; sostenitori']");
}

// The three answers to a duplicate, by our UID and by name.
TEST_F(VCardExchange, DuplicatesAreAskedSkippedOrOverwritten) {
    // Both members start with phone "1". The file's first card carries this member's UID in
    // different letter case, and the second card matches the company by name alone, also in
    // different case.
    const qint64 id = AddMember(db, "Cognome, Nome, Telefono, NominativoVisualizzato", {"Verdi", "Gino", "1", "Verdi Gino"});
    const qint64 org = AddMember(db, "Nominativo, Telefono, NominativoVisualizzato", {"Bar Sport", "1", "Bar Sport"});
    WriteFile(file, QStringLiteral("BEGIN:VCARD\nUID:QuorvixPPA%1\nN:Verdi;Gino\nTEL;HOME:2\nEND:VCARD\n"
                                   "BEGIN:VCARD\nFN:Bar Sport\nORG:bar sport\nTEL;HOME:2\nEND:VCARD\n")
                        .arg(id)
                        .toUtf8());
    const QString phones = "SELECT Telefono FROM Associati ORDER BY Id";
    auto phonesNow = [&] {
        QStringList out;
        for (const auto& r : db.query(phones).rows) out << r[0].toString();
        return out;
    };

    // Option 1 is Skip: both cards are found as duplicates and nothing changes.
    VCardImportResult r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateActionFromOption(1));
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(phonesNow(), QStringList({"1", "1"}));

    QStringList asked;
    r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateActionFromOption(0), [&](const QString& q) {
        asked << q;
        // Option 0 asks each time. The callback returns true, meaning skip, for the first card and
        // false, meaning overwrite, for the second, so only the company's phone changes.
        return asked.size() == 1;  // Yes (skip) for the first, No (overwrite) for the second
    });
    EXPECT_EQ(asked, QStringList({"L' Associato :Verdi Gino e' già presente in archivio: Come si vuole procedere ? "
                                  "Salto l' Associato ?",
                                  "L' Associato :bar sport e' già presente in archivio: Come si vuole procedere ? "
                                  "Salto l' Associato ?"}));
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(phonesNow(), QStringList({"1", "2"}));

    r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateActionFromOption(2));
    EXPECT_EQ(r.updated, 2);
    EXPECT_EQ(phonesNow(), QStringList({"2", "2"}));
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM Associati").toInt(), 2);
    // Overwriting also copies the card's name, so the company name now has the card's letter case.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Nominativo FROM Associati WHERE Id = %1").arg(org)).toString(), "bar sport");
}

// Cards that carry no UID of ours: matched by name, never by a broken key.
TEST_F(VCardExchange, ForeignUidsAndNamesMatchByName) {
    AddMember(db, "Cognome, Nome, Telefono", {"D'Amico", "Rita", "1"});
    AddMember(db, "Cognome, Nome, Telefono", {"Neri", "Ugo", "1"});
    WriteFile(file,
              "BEGIN:VCARD\nUID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\nN:d'amico;RITA\nORG:Ditta X\nTEL;HOME:2\nEND:VCARD\n"
              "BEGIN:VCARD\nUID:quorvixppa999\nN:Neri;Ugo\nTEL;HOME:3\nEND:VCARD\n"     // ours, no such row: a new member
              "BEGIN:VCARD\nUID:quorvixp1\nN:Neri;Ugo\nTEL;HOME:4\nEND:VCARD\n"         // a staff UID: by name
              "BEGIN:VCARD\nN:Solo\nTEL;HOME:5\nEND:VCARD\n"                            // surname only: new
              "BEGIN:VCARD\nN:Solo\nTEL;HOME:6\nEND:VCARD\n"                            // ... then matched
              "BEGIN:VCARD\nNOTE:nessun nome\nEND:VCARD\n");                            // nothing to name it: skipped
    // The trace gives 2 added, 3 updated and 1 skipped. The uuid card matches D'Amico by name
    // regardless of case and takes the card's surname. The unknown own UID adds a second Neri row.
    // The staff UID falls back to the name and updates the first Neri row, the lower Id. The first
    // Solo card is added and the second updates it. The card with only a note is skipped.
    const VCardImportResult r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateAction::Overwrite);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.updated, 3);
    EXPECT_EQ(r.skipped, 1);
    QStringList rows;
    for (const auto& row : db.query("SELECT Cognome, Telefono FROM Associati ORDER BY Id").rows)
        rows << row[0].toString() + ":" + row[1].toString();
    EXPECT_EQ(rows, QStringList({"d'amico:2", "Neri:4", "Neri:3", "Solo:6"}));
}

// Old files put the postal code in the region slot; categories are created
// once; municipalities found by name set their key and province.
TEST_F(VCardExchange, OlderFilesCategoriesAndMunicipalities) {
    // The first card uses the old layout: the postal code sits in the region slot, the street
    // holds the house number after a non-UTF-8 byte, and the birthday is day/month with a time.
    // The second card names a municipality not in the archive.
    WriteFile(file, "BEGIN:VCARD\nN:Gialli;Pia\nCATEGORIES:Nuova\nADR;HOME:;;Via Po N\xb0" "3;Torino;10121;\n"
                    "BDAY:05/06/1980T195243Z\nEND:VCARD\n"
                    "BEGIN:VCARD\nN:Blu;Leo\nCATEGORIES:nuova\nADR;HOME:;;Via Dante;Atlantide;Lazio;00100\nEND:VCARD\n");
    EXPECT_EQ(ImportVCards(db, file, VCardTarget::Members, VCardDuplicateAction::Ask).added, 2);
    const QueryResult r = db.query("SELECT Via, Numero, Cap, Comune, Comune_id, Provincia, DataNascita, Categoria_ID "
                                   "FROM Associati ORDER BY Id");
    ASSERT_EQ(r.rows.size(), 2);
    // The number is split from the street, and Torino, found by name, sets its key and province.
    EXPECT_EQ(r.rows[0].mid(0, 6), QVariantList({"Via Po", "3", "10121", "Torino", qlonglong(1272), "TO"}));
    EXPECT_EQ(r.rows[0][6].toDateTime().date(), QDate(1980, 6, 5));
    // An unknown municipality keeps its name with no key, and the region text goes into Provincia.
    EXPECT_EQ(r.rows[1].mid(0, 6), QVariantList({"Via Dante", QVariant(), "00100", "Atlantide", QVariant(), "Lazio"}));
    // "Nuova" and "nuova" share one category, created once, as the count below confirms.
    EXPECT_EQ(r.rows[0][7], r.rows[1][7]);
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM AssociatiCategoria WHERE Descrizione = 'Nuova'").toInt(), 1);
}

// The first card matches Rosa Anna by staff UID and the second matches Viola Bice by full name
// regardless of case. The third carries a member UID, which is no staff key, so it is new. With
// Skip that gives 2 skipped and 1 added. With Overwrite all three now match, and the names take
// the card's case.
TEST_F(VCardExchange, StaffMatchesByKeyOrFullName) {
    db.execute("INSERT INTO Personale (Personale, Tel) VALUES ('Rosa Anna', '1')");
    const qint64 anna = db.lastInsertId();
    db.execute("INSERT INTO Personale (Personale, Tel) VALUES ('Viola Bice', '1')");
    WriteFile(file, QStringLiteral("BEGIN:VCARD\nUID:quorvixp%1\nN:Rosa;Anna\nTEL;HOME:2\nEND:VCARD\n"
                                   "BEGIN:VCARD\nN:viola;bice\nTEL;HOME:2\nEND:VCARD\n"
                                   "BEGIN:VCARD\nUID:quorvixppa%1\nN:Nuovo\nTEL;HOME:3\nEND:VCARD\n")
                        .arg(anna)
                        .toUtf8());
    const VCardImportResult skip = ImportVCards(db, file, VCardTarget::Staff, VCardDuplicateAction::Skip);
    EXPECT_EQ(skip.skipped, 2);
    EXPECT_EQ(skip.added, 1);
    const VCardImportResult over = ImportVCards(db, file, VCardTarget::Staff, VCardDuplicateAction::Overwrite);
    EXPECT_EQ(over.updated, 3);
    QStringList rows;
    for (const auto& row : db.query("SELECT Personale, Tel FROM Personale ORDER BY Id").rows)
        rows << row[0].toString() + ":" + row[1].toString();
    EXPECT_EQ(rows, QStringList({"Rosa Anna:2", "viola bice:2", "Nuovo:3"}));
}

TEST_F(VCardExchange, FileErrorsAreReportedNotSilent) {
    // A missing input file and an output folder that does not exist both throw; the export throws
    // even with no ids to write.
    EXPECT_THROW(ImportVCards(db, dir.filePath("manca.vcf"), VCardTarget::Members, VCardDuplicateAction::Skip), FileError);
    EXPECT_THROW(ExportVCards(db, VCardTarget::Members, {}, dir.filePath("no/such/folder/x.vcf")), FileError);
    // An empty file imports nothing and is no error.
    WriteFile(file, "");
    const VCardImportResult r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateAction::Skip);
    EXPECT_EQ(r.added + r.updated + r.skipped, 0);
}

TEST_F(VCardExchange, TenThousandCardsImported) {
    QByteArray bytes;
    // Ten thousand cards in seven categories, Cat0 to Cat6, from i % 7, all in the same
    // municipality and province.
    for (int i = 0; i < 10000; ++i)
        bytes += QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nN:Cognome%1;Nome\nTEL;TYPE=HOME:%1\nADR;TYPE=HOME:;;Via %1;Milano;MI;20121;\n"
                                "CATEGORIES:Cat%2\nEND:VCARD\n")
                     .arg(i)
                     .arg(i % 7)
                     .toUtf8();
    WriteFile(file, bytes);
    const VCardImportResult r = ImportVCards(db, file, VCardTarget::Members, VCardDuplicateAction::Ask);
    EXPECT_EQ(r.added, 10000);
    // Every card found the same municipality key and was stored as not cancelled.
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM Associati WHERE Comune_id = 15146 AND Annullato = 0").toInt(), 10000);
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM AssociatiCategoria WHERE Descrizione LIKE 'Cat%'").toInt(), 7);
    EXPECT_EQ(Scalar(db, "SELECT Telefono FROM Associati WHERE Cognome = 'Cognome9999'").toString(), "9999");
}

// quorvix-db: every member not cancelled out, cards in with counts printed.
TEST_F(VCardExchange, ArchiveToolExportsAndImports) {
    rossi();
    AddMember(db, "Cognome, Nome, Annullato", {"Cancellato", "X", 1});
    db.execute("INSERT INTO Personale (Personale) VALUES ('Solo Staff')");
    // Waits up to a minute, and joins stdout and stderr into the output so error text can be
    // checked too.
    auto run = [](const QStringList& args, QString* output = nullptr) {
        QProcess p;
        p.start(QUORVIX_DB_EXE, args);
        p.waitForFinished(60000);
        if (output) *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString output;
    // The cancelled member is left out, so one card is written; the staff row is not exported in
    // member mode.
    ASSERT_EQ(run({"export-vcard", archive.path(), file}, &output), 0) << output.toStdString();
    EXPECT_EQ(output, "cards: 1\n");
    EXPECT_FALSE(ReadTextFile(file).contains("Cancellato"));

    // Without --on-duplicate the tool skips the card, which matches the member it came from.
    ASSERT_EQ(run({"import-vcard", archive.path(), file}, &output), 0);
    EXPECT_EQ(output, "added: 0\nupdated: 0\nskipped: 1\n");
    // As staff, the card's member UID is no staff key and its name matches no staff row, so it is
    // added. The export then has two staff cards.
    ASSERT_EQ(run({"import-vcard", archive.path(), file, "--staff", "--on-duplicate", "overwrite"}, &output), 0);
    EXPECT_EQ(output, "added: 1\nupdated: 0\nskipped: 0\n");
    ASSERT_EQ(run({"export-vcard", archive.path(), file, "--staff"}, &output), 0);
    EXPECT_EQ(output, "cards: 2\n");

    // An unknown duplicate option and a missing file both end with a non-zero code, and the second
    // names the file in its output.
    EXPECT_NE(run({"import-vcard", archive.path(), file, "--on-duplicate", "maybe"}, &output), 0);
    EXPECT_NE(run({"import-vcard", archive.path(), dir.filePath("manca.vcf")}, &output), 0);
    EXPECT_TRUE(output.contains("manca.vcf")) << output.toStdString();
}

}  // namespace
