/*
 * Checks the program's Italian-format input parsing, its technician log and the Italian messages
 * built from database errors. The number and date cases are table-driven and run through
 * ParseItalianNumber, ParseItalianInteger, ParseItalianDate and ConvertForField, which signals a
 * bad value with a DatabaseError. The log test points the process-wide Log at a temporary folder,
 * writes from several threads and checks rotation. It then restores the folder and limits so later
 * tests get the usual setup.
 */
#include "database_error.h"
#include "log.h"
#include "values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// One comma is the decimal mark, and dots before it group thousands. Without a comma, a single dot
// is read as the decimal mark, but several dots only group, so "1.234.567" is 1234567. Blanks,
// including a no-break space, are dropped. Exponents, "inf", a second comma and an empty string
// all fail.
TEST(ItalianInput, NumbersAsTheProgramShowsThem) {
    struct Case {
        const char* typed;
        bool ok;
        double value;
    } cases[] = {
        {"1.234,5", true, 1234.5},   {"1.234.567,89", true, 1234567.89}, {"12,50", true, 12.5},
        {"12.5", true, 12.5},        // a lone "." is the decimal comma (numeric keypad)
        {"1.234.567", true, 1234567}, {" 1 234,5 ", true, 1234.5},      {"-3,25", true, -3.25},
        {"\u00a01.000,00", true, 1000},  // no-break space from a paste
        {"1,234,5", false, 0},       {"abc", false, 0},                  {"12,5x", false, 0},
        {"1..2", false, 0},          {".5,1", false, 0},                 {",", false, 0},
        {"1e5", false, 0},           {"inf", false, 0},                  {"", false, 0},
    };
    for (const Case& c : cases) {
        // -1 is never an expected value. The output is compared only when parsing succeeds, so
        // what a failed parse leaves in v is not checked.
        double v = -1;
        EXPECT_EQ(ParseItalianNumber(QString::fromUtf8(c.typed), v), c.ok) << c.typed;
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
    }
    qlonglong n = 0;
    EXPECT_TRUE(ParseItalianInteger(u"1.234", n));  // no decimals in an integer: a thousands separator
    EXPECT_EQ(n, 1234);
    // A zero fraction is allowed in an integer, but "4,2" has a non-zero fraction and is refused
    // rather than rounded.
    EXPECT_TRUE(ParseItalianInteger(u" 42,0 ", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(ParseItalianInteger(u"4,2", n));

    // The dataset's setter uses the same reading and quotes what was typed.
    EXPECT_DOUBLE_EQ(ConvertForField(FieldType::Currency, "1.234,5", "Prezzo").toDouble(), 1234.5);
    // ADD_FAILURE is reached only if nothing is thrown. The message quotes the raw text and the
    // field name, and the error is classed as a conversion.
    try {
        ConvertForField(FieldType::Currency, "1,234,5", "Prezzo");
        ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.userMessage(), "Il valore '1,234,5' non è un numero valido per il campo Prezzo");
        EXPECT_EQ(e.category(), DatabaseError::Category::Conversion);
    }
}

// Window splits two-digit years at a pivot: 45 falls in the twenty-first century and 50 in the
// twentieth. NotFuture takes the latest year not after today, so next year's two digits fall back
// a century.
TEST(ItalianInput, TwoDigitYears) {
    const int thisYear = QDate::currentDate().year();
    // Computed at run time so the NotFuture case is always next year. A year ending in 99 gives 0,
    // which the arg call pads to "00".
    const int yy = (thisYear + 1) % 100;  // next year's two digits
    const QString nextYear = QStringLiteral("01/01/%1").arg(yy, 2, 10, QLatin1Char('0'));
    struct Case {
        QString typed;
        TwoDigitYear rule;
        QDate expected;
    } cases[] = {
        {"01/01/45", TwoDigitYear::Window, QDate(2045, 1, 1)},
        {"01/01/50", TwoDigitYear::Window, QDate(1950, 1, 1)},
        {"01/01/45", TwoDigitYear::NotFuture, QDate(1945, 1, 1)},  // a birth date never in the future
        {"1/1/05", TwoDigitYear::NotFuture, QDate(2005, 1, 1)},
        {nextYear, TwoDigitYear::NotFuture, QDate(thisYear + 1 - 100, 1, 1)},
        {"01/01/1945", TwoDigitYear::NotFuture, QDate(1945, 1, 1)},  // four digits are taken as typed
        {"31/12/2099", TwoDigitYear::NotFuture, QDate(2099, 12, 31)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseItalianDate(c.typed, c.rule).date(), c.expected) << c.typed.toStdString();
    // Out-of-range parts give an invalid result rather than rolling over; the month-13 case also
    // shows the day comes first.
    EXPECT_FALSE(ParseItalianDate(u"31/02/45", TwoDigitYear::NotFuture).isValid());
    EXPECT_FALSE(ParseItalianDate(u"01/13/2020").isValid());
}

TEST(TechnicianLog, WritesBesideTheArchiveAndRotates) {
    QTemporaryDir dir;
    Log::setFolder(dir.path());
    // Each file is capped at 400 bytes and two rotated copies are kept, as the file list and size
    // checks below require.
    Log::setLimits(400, 2);
    EXPECT_EQ(Log::filePath(), QDir(dir.path()).filePath("quorvix.log"));
    Log::error(DatabaseError::fromEngine(19, "NOT NULL constraint failed: Bank.Banca", "INSERT INTO [Bank] DEFAULT VALUES"),
               "AnaBanca");
    QFile log(Log::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    log.close();
    EXPECT_TRUE(text.contains("AnaBanca")) << text.toStdString();
    EXPECT_TRUE(text.contains("NOT NULL constraint failed: Bank.Banca"));
    EXPECT_TRUE(text.contains("INSERT INTO [Bank] DEFAULT VALUES"));

    // Several threads at once: every entry whole, the files never above the limit.
    std::vector<std::unique_ptr<QThread>> threads;
    // Four threads each write 50 entries of at least 30 bytes. That is many times what the three
    // 400-byte files hold, so rotation runs repeatedly while writers contend.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 50; ++i) Log::write(QStringLiteral("voce %1-%2 ").arg(t).arg(i) + QString(20, u'x'));
        }));
        threads.back()->start();
    }
    for (auto& th : threads) th->wait();
    const QStringList files = QDir(dir.path()).entryList({"quorvix.log*"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"quorvix.log", "quorvix.log.1", "quorvix.log.2"}));
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        EXPECT_LE(file.size(), 400) << f.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each non-empty line must end with the 20 x's, so no entry was cut at a rotation or
        // interleaved with another thread's.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty()) EXPECT_TRUE(line.endsWith(QByteArray(20, 'x'))) << line.constData();
    }
    // Log is process-wide, so the folder and limits are put back for the tests that follow.
    Log::setFolder({});
    Log::setLimits(1024 * 1024, 3);
}

// Each kind of error maps to an Italian sentence with a fixed opening, and the statement, here
// "...", must never show. An unrecognised engine error keeps the engine text in parentheses, and a
// DatabaseError built from a plain message shows it unchanged.
TEST(UserMessages, ShortItalianSentencesWithoutTheStatement) {
    struct Case {
        DatabaseError error;
        const char* starts;
    } cases[] = {
        {DatabaseError::fromEngine(1299, "NOT NULL constraint failed: Bank.Banca", "INSERT ..."), "Manca un valore obbligatorio"},
        {DatabaseError::fromEngine(2067, "UNIQUE constraint failed: x.y", "INSERT ..."), "Un valore che deve essere unico"},
        {DatabaseError::fromEngine(5, "database is locked", "UPDATE ..."), "L'archivio è occupato"},
        {DatabaseError::fromEngine(1, "no such column: Foo", "SELECT Foo ..."), "L'archivio ha segnalato un errore (no such column: Foo)"},
        {ConflictError(DatabaseError::ConflictKind::Changed, "x", "UPDATE ..."), "Un'altra postazione ha modificato"},
        {ConflictError(DatabaseError::ConflictKind::Deleted, "x", "UPDATE ..."), "Un'altra postazione ha eliminato"},
        {DatabaseError("Campo 'X' non trovato in T"), "Campo 'X' non trovato in T"},
    };
    for (const Case& c : cases) {
        const QString m = c.error.userMessage();
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.starts))) << m.toStdString();
        EXPECT_FALSE(m.contains("...")) << m.toStdString();
    }
}

}  // namespace
