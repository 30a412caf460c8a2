/*
 * Unit tests for the text, file and record helpers. Pure string functions are checked against
 * fixed inputs, and file functions against files made in a temporary folder. The record functions
 * run against a Dataset over a TestArchive, and each test checks the cursor, state and error that
 * a helper leaves behind. The RecordHelpers fixture seeds three payment rows before each test, so
 * every record test starts from A, B and C with Ids 1, 2 and 3 in that order.
 */
#include "database_error.h"
#include "helpers.h"
#include "test_archive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, QuotingAndDates) {
    // Each single quote is doubled, so an already doubled pair becomes four quotes. QuoteLike also
    // turns each * wildcard into %.
    EXPECT_EQ(QuoteSql("D'Angelo"), "D''Angelo");
    EXPECT_EQ(QuoteSql("l''a"), "l''''a");
    EXPECT_EQ(QuoteLike("Ros*"), "Ros%");
    EXPECT_EQ(QuoteLike("D'A*b*"), "D''A%b%");
    // JetDate reads day/month/year and writes month/day/year without leading zeros, so 05/03/2024
    // gives 3/5/2024. An impossible day such as 31 February, or a blank date mask, gives an empty
    // string.
    EXPECT_EQ(JetDate("05/03/2024"), "3/5/2024");
    EXPECT_EQ(JetDate("31/12/2025"), "12/31/2025");
    EXPECT_EQ(JetDate("31/02/2025"), "");
    EXPECT_EQ(JetDate("  /  /    "), "");
    // ConvertiMemo caps the text: 500 characters come back as 400.
    EXPECT_EQ(ConvertiMemo(QString(500, u'x')).size(), 400);
    EXPECT_EQ(SemicolonsToCommas("a;b;"), "a,b,");
    // StripSeparators drops both semicolons and commas.
    EXPECT_EQ(StripSeparators("a;b,c"), "abc");
}

// CountFields ignores one trailing separator but counts empty fields between separators. FieldAt
// numbers fields from 1. For example, "a||c|" has 3 fields with the second one empty, and "|b" has
// 2 fields with the first one empty.
TEST(TextHelpers, SeparatedFields) {
    struct Case {
        const char* text;
        int count;
        const char* second;
    } cases[] = {
        {"64|120|", 2, "120"}, {"64|120", 2, "120"}, {"", 0, ""}, {"solo", 1, ""}, {"a||c|", 3, ""}, {"|b", 2, "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountFields(c.text, u'|'), c.count) << c.text;
        EXPECT_EQ(FieldAt(c.text, u'|', 2), c.second) << c.text;
    }
    EXPECT_EQ(FieldAt("a|b|c|", u'|', 1), "a");
    EXPECT_EQ(FieldAt("a|b|c|", u'|', 3), "c");
    // Asking past the last field gives an empty string, not an error.
    EXPECT_EQ(FieldAt("a|b|c|", u'|', 4), "");
    // Fields come back untrimmed, so the line break after the semicolon stays.
    EXPECT_EQ(FieldAt("select 1;\nselect 2", u';', 2), "\nselect 2");
}

// A valid number is exactly eleven digits whose last digit matches the check digit computed from
// the first ten. Changing the last digit of 00743110157 to 8 fails. Ten or twelve digits, a
// letter, a space or an empty text also fail.
TEST(TextHelpers, VatNumbers) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"00743110157", true},  {"01234567897", true},  {"00000000000", true}, {"00743110158", false},
        {"0074311015", false},  {"007431101570", false}, {"0074311015A", false}, {"", false}, {"0074311015 ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidVatNumber(c.text), c.valid) << c.text;
}

TEST(TextHelpers, CutBetween) {
    QString source = "BEGIN:VCARD\nFN:Mario\nEND:VCARD\nBEGIN:VCARD\nFN:Anna\nEND:VCARD\n";
    // The start marker is found without regard to case, and the returned text lies between the two
    // markers. The source loses everything up to and including the end marker, so the second card
    // comes next.
    EXPECT_EQ(CutBetween("begin:vcard", "END:VCARD", source), "\nFN:Mario\n");
    EXPECT_TRUE(source.startsWith("\nBEGIN:VCARD\nFN:Anna"));
    QString unchanged = source;
    // When the end marker is missing, nothing is returned and the source is left as it was.
    EXPECT_EQ(CutBetween("FN:", "MISSING", source), "");
    EXPECT_EQ(source, unchanged);
    EXPECT_EQ(CutBetween("FN:", "\n", source, 5), "");  // the start lies beyond the limit
    EXPECT_EQ(source, unchanged);
    // The limit bounds where the start marker may be found. After the first cut, "FN:" begins at
    // index 13, so a limit of 5 refuses it while 20 lets it through.
    EXPECT_EQ(CutBetween("FN:", "\n", source, 20), "Anna");
}

TEST(FileHelpers, ReadWriteAndPaths) {
    QTemporaryDir dir;
    const QString path = dir.filePath("percorso.txt");
    // A missing file reads as an empty string rather than failing.
    EXPECT_EQ(ReadTextFile(path), "");
    ASSERT_TRUE(WriteTextFile(path, "/home/città/archivio.db\r\n"));
    EXPECT_EQ(ReadTextFile(path), "/home/città/archivio.db\r\n");
    // The second argument drops the trailing line break, here the \r\n.
    EXPECT_EQ(ReadTextFile(path, true), "/home/città/archivio.db");
    // A file written by an 8-bit tool still reads.
    QFile f(dir.filePath("latin1.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("citt\xe0");
    f.close();
    // The lone high byte is not valid UTF-8, so ReadTextFile falls back to an 8-bit reading that
    // yields città.
    EXPECT_EQ(ReadTextFile(f.fileName()), "città");
    // Sizes round down to whole kilobytes. The short path file gives 0, and 3*1024+1023 = 4095
    // bytes still gives 3.
    EXPECT_EQ(FileSizeKb(path), 0);
    QFile big(dir.filePath("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(3 * 1024 + 1023, 'x'));
    big.close();
    EXPECT_EQ(FileSizeKb(big.fileName()), 3);
    // A missing file throws FileError instead of returning a size.
    EXPECT_THROW(FileSizeKb(dir.filePath("missing")), FileError);
    // Only the text after the last dot counts, with its case kept. A name with no dot gives an
    // empty extension.
    EXPECT_EQ(FileExtension("foto.tar.JPG"), "JPG");
    EXPECT_EQ(FileExtension("senza"), "");
    // A save path gets the default extension only when its file name has none.
    const char* saved[][2] = {
        {"/tmp/agenda", "/tmp/agenda.ics"},
        {"/tmp/agenda.txt", "/tmp/agenda.txt"},
        {"/tmp/agenda.", "/tmp/agenda.ics"},
        {"/home/m.rossi/agenda", "/home/m.rossi/agenda.ics"},
        {"agenda.ICS", "agenda.ICS"},
    };
    // A dot in a folder name is not an extension. A trailing dot alone counts as no extension, and
    // the dot is not doubled.
    for (const auto& s : saved) EXPECT_EQ(WithDefaultExtension(s[0], "ics"), s[1]) << s[0];
    // The separator added matches the one already in the path. An empty path, or one with no
    // separator, is returned unchanged.
    EXPECT_EQ(WithTrailingSeparator("/home/a"), "/home/a/");
    EXPECT_EQ(WithTrailingSeparator("C:\\dati"), "C:\\dati\\");
    EXPECT_EQ(WithTrailingSeparator("/home/a/"), "/home/a/");
    EXPECT_EQ(WithTrailingSeparator(""), "");
    EXPECT_EQ(WithTrailingSeparator("dati"), "dati");
}

// Each test gets its own TestArchive as a member, so rows inserted or deleted in one test do not
// reach the others.
class RecordHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows go into the table before the dataset opens, so its first read already sees all
        // three.
        archive.connection().execute("insert into ModPagamento (Id, Descrizione) values (1, 'A'), (2, 'B'), (3, 'C')");
        ds = std::make_unique<Dataset>(archive.connection(), "TableModPaga");
        ds->setSql("select * from ModPagamento order by descrizione");
        ds->open();
    }
    TestArchive archive;
    std::unique_ptr<Dataset> ds;
};

// The deleted row's predecessor becomes current, so deleting B leaves A. The first row has no
// predecessor, so after deleting it the next row, C, becomes current. The key given as "ID" still
// finds the Id column.
TEST_F(RecordHelpers, DeleteAndStepBackLandsOnThePreviousRow) {
    ds->locate("Id", 2);
    DeleteAndStepBack(*ds, "Id");
    EXPECT_EQ(ds->field("Id").toInt(), 1);
    ds->first();
    DeleteAndStepBack(*ds, "ID");  // the first row: the new first row is current
    EXPECT_EQ(ds->field("Id").toInt(), 3);
    DeleteAndStepBack(*ds, "Id");
    EXPECT_TRUE(ds->isEmpty());
    DeleteAndStepBack(*ds, "Id");  // nothing to delete: nothing happens
    // The table itself is empty too, so the deletes reached the database and not just the dataset.
    EXPECT_EQ(archive.connection().query("select count(*) as n from ModPagamento").value(0, "n").toInt(), 0);
}

// After an insert the cursor ends on the new row, whose Id 4 comes from the table, and the dataset
// is back in Browse state.
TEST_F(RecordHelpers, SaveAndRelocateEndsOnTheNewRow) {
    ds->append();
    ds->setField("Descrizione", "Bonifico");
    ASSERT_TRUE(SaveAndRelocate(*ds, "Id"));
    EXPECT_EQ(ds->field("Descrizione").toString(), "Bonifico");
    EXPECT_EQ(ds->field("Id").toInt(), 4);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    // An existing row saved keeps the cursor on it.
    ds->locate("Id", 2);
    ds->edit();
    ds->setField("Descrizione", "Z");
    ASSERT_TRUE(SaveAndRelocate(*ds, "Id"));
    EXPECT_EQ(ds->field("Id").toInt(), 2);
    // With descriptions A, Bonifico, C and Z, the edited row is fourth. The expected 3 therefore
    // implies that the rows were re-read in order and that recNo counts from zero.
    EXPECT_EQ(ds->recNo(), 3);
}

// The two triggers refuse only X on insert and Y on update. Each case therefore fails through a
// database rule, with the raise message as the error text.
TEST_F(RecordHelpers, FailedSavesKeepWhatWasTypedAndReportTheError) {
    Connection& c = archive.connection();
    c.execute("create trigger no_x before insert on ModPagamento when new.Descrizione = 'X' "
              "begin select raise(abort, 'vietato'); end");
    c.execute("create trigger no_y before update on ModPagamento when new.Descrizione = 'Y' "
              "begin select raise(abort, 'vietato'); end");
    struct Case {
        const char* what;
        bool useSave;
        bool insert;
        DatabaseError::Category category;
    } cases[] = {
        {"update refused by a rule, post", false, false, DatabaseError::Category::Constraint},
        {"update refused by a rule, save", true, false, DatabaseError::Category::Constraint},
        {"insert refused by a rule, save", true, true, DatabaseError::Category::Constraint},
        {"insert refused by a rule, post", false, true, DatabaseError::Category::Constraint},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ds->locate("Id", 2);
        if (k.insert) {
            ds->append();
            ds->setField("Descrizione", "X");
        } else {
            ds->edit();
            ds->setField("Descrizione", "Y");
        }
        DatabaseError error;
        // Both SaveAndRelocate and PostAndRelocate fill the DatabaseError passed in and return
        // false instead of throwing.
        const bool ok = k.useSave ? SaveAndRelocate(*ds, "Id", &error) : PostAndRelocate(*ds, "Id", &error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.message(), "vietato");
        EXPECT_EQ(error.category(), k.category);
        EXPECT_TRUE(error.userMessage().contains("vietato")) << error.userMessage().toStdString();
        // Still editing, with the typed value: nothing was thrown away.
        EXPECT_EQ(ds->state(), k.insert ? Dataset::State::Insert : Dataset::State::Edit);
        EXPECT_EQ(ds->field("Descrizione").toString(), k.insert ? "X" : "Y");
        // Cancel discards the pending change, so the next case starts in Browse on the same rows.
        ds->cancel();
    }
    // Nothing from the four failures reached the table: there are still three rows, and Id 2 is
    // still B.
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(c.query("select Descrizione from ModPagamento where Id = 2").value(0, "Descrizione").toString(), "B");

    // A row deleted meanwhile: a conflict, the typed value still there.
    ds->locate("Id", 2);
    ds->edit();
    ds->setField("Descrizione", "Perso?");
    // The row is deleted through the connection, outside the dataset, while the edit is still
    // pending.
    c.execute("delete * from ModPagamento where Id = 2");
    DatabaseError error;
    EXPECT_FALSE(PostAndRelocate(*ds, "Id", &error));
    EXPECT_EQ(error.category(), DatabaseError::Category::Conflict);
    EXPECT_EQ(error.conflict(), DatabaseError::ConflictKind::Deleted);
    EXPECT_EQ(ds->field("Descrizione").toString(), "Perso?");
}

// A new row whose description sorts first shifts every position. The cursor still stays on Id 3,
// because relocation goes by key.
TEST_F(RecordHelpers, RequeryAndRelocateAndDefaults) {
    ds->locate("Id", 3);
    archive.connection().execute("insert into ModPagamento (Id, Descrizione) values (9, '0 primo')");
    RequeryAndRelocate(*ds, "Id");
    EXPECT_EQ(ds->field("Id").toInt(), 3);
    EXPECT_EQ(ds->recordCount(), 4);

    Connection& c = archive.connection();
    // Only rows for Bank apply to banks. Type t sets text, f sets a number and n sets a value that
    // reads back as "12". The unknown type z leaves Banca null.
    c.execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
              "('Bank', 'Comune', 't', 'Roma'), ('Bank', 'SaldoInizioAnno', 'f', '10.5'), ('prezziar', 'Codice', 't', 'X'), "
              "('Bank', 'Numero', 'n', '12'), ('Bank', 'Sparito', 't', 'x'), ('Bank', 'Banca', 'z', 'ignorato')");
    Dataset custom(c, "TablePersonalizzazioni");
    custom.setSql("select * from Personalizzazioni order by NomeTabella, NomeCampo");
    custom.open();
    Dataset banks(c, "Table5");
    banks.setSql("select * from Bank");
    banks.open();
    banks.append();
    ApplyTableDefaults("Bank", banks, custom);
    EXPECT_EQ(banks.field("Comune").toString(), "Roma");
    EXPECT_DOUBLE_EQ(banks.field("SaldoInizioAnno").toDouble(), 10.5);
    EXPECT_EQ(banks.field("Numero").toString(), "12");
    EXPECT_TRUE(banks.isNull("Banca"));
    // ApplyTableDefaults must leave the settings dataset unfiltered, with all six rows visible.
    EXPECT_EQ(custom.filter(), "");
    EXPECT_EQ(custom.recordCount(), 6);
}

}  // namespace
