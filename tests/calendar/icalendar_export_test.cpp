// The calendar export read back by an independent iCalendar parser
// (python3-icalendar), as a calendar program would import it.
#include "icalendar_export.h"

#include "form_db.h"
#include "test_archive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

namespace {

// All expected UTC times follow from this zone: 09:30 local is 08:30Z in winter (UTC+1) and 07:30Z
// in summer (UTC+2).
const QTimeZone kRome("Europe/Rome");

// NaiveDateTime builds a wall-clock time; the export places it in the zone given by the options.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) { return NaiveDateTime(QDate(y, m, d), QTime(h, min)); }

// A fixed export moment keeps CREATED and DTSTAMP predictable: 08:00 UTC on 10 June is 10:00 in
// Rome, whose midnight that day is 22:00 UTC on 9 June.
ICalendarOptions Rome() {
    ICalendarOptions o;
    o.zone = kRome;
    o.exportedAt = QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC);
    return o;
}

// What the independent parser read from the file.
QJsonObject Parsed(const QString& path) {
    // Runs the ICS_READER script under python3 for up to a minute; a non-zero exit fails the test
    // showing its stderr, and stdout is read as a JSON object with keys such as version, prodid,
    // errors and events.
    QProcess p;
    p.start("/usr/bin/python3", {ICS_READER, path});
    p.waitForFinished(60000);
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject ParsedText(const QByteArray& text) {
    // The temporary folder lasts until this function returns, which is after Parsed has read the
    // file.
    QTemporaryDir dir;
    const QString path = dir.filePath("export.ics");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    return Parsed(path);
}

QStringList Uids(const QJsonObject& parsed) {
    QStringList uids;
    for (const auto& e : parsed["events"].toArray()) uids << e.toObject()["uid"].toString();
    return uids;
}

}  // namespace

// The summary joins staff, " - ", type, " / " and note; with no type the " / " is left out, so
// staff A with note x reads "A - x". A date with no time is local midnight: 1 February 00:00 in
// Rome is 23:00Z on 31 January.
TEST(ICalendarExport, ClientsReadTheRightTimeAndText) {
    const QString longNote = QString("perché è già così ").repeated(8);
    struct Case {
        const char* what;
        CalendarEvent event;
        const char* start;  // UTC
        QString summary;
    } cases[] = {
        {"winter", {1, At(2024, 1, 15, 9, 30), "Segreteria", "Visita", "controllo annuale"}, "2024-01-15T08:30:00Z",
         "Segreteria - Visita / controllo annuale"},
        {"summer", {2, At(2024, 7, 15, 9, 30), "Segreteria", "Visita", ""}, "2024-07-15T07:30:00Z",
         "Segreteria - Visita / "},
        {"date without time", {3, At(2024, 2, 1), "", "", ""}, "2024-01-31T23:00:00Z", " - "},
        // 02:30 does not exist on the night clocks go forward: the clock then reads 03:30.
        {"skipped hour", {4, At(2024, 3, 31, 2, 30), "A", "", "x"}, "2024-03-31T01:30:00Z", "A - x"},
        // 02:30 happens twice on the night clocks go back: the first one, still summer time.
        {"repeated hour", {9, At(2024, 10, 27, 2, 30), "A", "", "x"}, "2024-10-27T00:30:00Z", "A - x"},
        {"accents", {5, At(2024, 2, 1, 14, 5), "Niccolò", "Càpo", "caffè € ñ"}, "2024-02-01T13:05:00Z",
         "Niccolò - Càpo / caffè € ñ"},
        {"line breaks", {6, At(2024, 2, 1, 14, 5), "A", "", "riga uno\nriga due\r\nriga tre"}, "2024-02-01T13:05:00Z",
         "A - riga uno\nriga due\nriga tre"},
        {"comma, semicolon, backslash", {7, At(2024, 2, 1, 14, 5), "A;B", "T;1", "a, b; c\\d"},
         "2024-02-01T13:05:00Z", "A,B - T,1 / a, b, c\\d"},
        {"long folded line", {8, At(2024, 2, 1, 14, 5), "A", "", longNote}, "2024-02-01T13:05:00Z", "A - " + longNote},
    };
    std::vector<CalendarEvent> events;
    for (const Case& c : cases) events.push_back(c.event);
    const QByteArray text = ICalendarText(events, Rome());

    // The format's own rules, on the bytes.
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_TRUE(text.endsWith("END:VCALENDAR\r\n"));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].endsWith('\r'));
        // size() - 1 leaves out the CR, so each line holds at most 75 bytes of content.
        EXPECT_LE(lines[i].size() - 1, 75);
        EXPECT_FALSE(lines[i].trimmed().isEmpty());
        // Folding never cuts a character in two.
        EXPECT_EQ(QString::fromUtf8(lines[i]).toUtf8(), lines[i]);
    }

    const QJsonObject parsed = ParsedText(text);
    EXPECT_EQ(parsed["version"].toString(), "2.0");
    EXPECT_EQ(parsed["prodid"].toString(), "-//Quorvix//Calendario//IT");
    EXPECT_TRUE(parsed["errors"].toArray().isEmpty());
    const QJsonArray got = parsed["events"].toArray();
    // One event per case, in the order given.
    ASSERT_EQ(got.size(), int(std::size(cases)));
    for (int i = 0; i < got.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QJsonObject e = got[i].toObject();
        EXPECT_EQ(e["start"].toString(), c.start);
        // End equals start, so each event has no length.
        EXPECT_EQ(e["end"].toString(), c.start);
        EXPECT_EQ(e["summary"].toString(), c.summary);
        EXPECT_EQ(e["language"].toString(), "it-IT");
        // CREATED is the local midnight of the export's day, DTSTAMP its moment.
        EXPECT_EQ(e["created"].toString(), "2024-06-09T22:00:00Z");
        EXPECT_EQ(e["stamp"].toString(), "2024-06-10T08:00:00Z");
        EXPECT_EQ(e["busy"].toString(), "BUSY");
        EXPECT_EQ(e["conftype"].toString(), "0");
    }
}

TEST(ICalendarExport, SummaryRule) {
    struct Case {
        const char *staff, *type, *note, *summary;
    } cases[] = {
        {"Segreteria", "Visita", "controllo annuale", "Segreteria - Visita / controllo annuale"},
        {"", "Visita", "nota", " - Visita / nota"},
        {"Segreteria", "", "nota", "Segreteria - nota"},
        {"Segreteria", "", "", "Segreteria - "},
        {"", "", "", " - "},
        {"a;b", "c;d", "e;f, g", "a,b - c,d / e,f, g"},
    };
    // Semicolons become commas in every part while commas stay; an empty type drops " / ", and an
    // empty note still leaves the space after " - ".
    for (const Case& c : cases) EXPECT_EQ(CalendarSummary(c.staff, c.type, c.note), c.summary) << c.summary;
}

TEST(ICalendarExport, ListedRowsInTheGridsOrderWithStableUids) {
    TestArchive a;
    Connection& c = a.connection();
    // Of these five rows, one is history (Storico true) and one has no date.
    c.execute("insert into Calendario (Data, Personale, TipologiaCalendario, Note, Storico) values "
              "(#1/15/2024 09.30.00#, 'Bianchi', 'Visita', null, false), "
              "(#7/15/2024 10.00.00#, null, null, 'senza personale', false), "
              "(#3/1/2024#, 'Rossi', null, 'storico', true), "
              "(null, 'Verdi', null, 'senza data', false), "
              "(#7/15/2024 10.00.00#, 'Azzurri', 'Telefonata', 'richiamare; urgente', false)");
    Dataset calendario(c, "TableCalendario");
    calendario.setSql(Tform_DB::designSql("TableCalendario"));
    calendario.open();
    // The cursor is moved away from the first row to show that ListedCalendarEvents puts it back
    // where it was.
    calendario.last();
    const int position = calendario.recNo();

    std::vector<CalendarEvent> listed = ListedCalendarEvents(calendario);
    EXPECT_EQ(calendario.recNo(), position);
    // Four rows are listed: the history row is not among them.
    ASSERT_EQ(listed.size(), 4u);
    // Data desc, then Personale: the entry without staff (Null) comes first
    // among those at the same time; the one without date sorts last.
    QStringList notes;
    for (const CalendarEvent& e : listed) notes << e.note;
    // A null note is read as an empty text.
    EXPECT_EQ(notes, QStringList({"senza personale", "richiamare; urgente", "", "senza data"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("agenda.ics");
    QString error;
    ICalendarResult result;
    ASSERT_TRUE(WriteICalendarFile(path, listed, &error, &result, Rome())) << error.toStdString();
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.skipped, 1);
    const QStringList first = Uids(Parsed(path));
    ASSERT_EQ(first.size(), 3);
    // Three UIDs, all different.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 3);

    // Under a filter only the listed rows; a later export of the same rows,
    // after a new entry and on another day, gives the same UIDs again.
    c.execute("insert into Calendario (Data, Personale) values (#8/1/2024 08.00.00#, 'Neri')");
    calendario.requery();
    calendario.setFilter("Personale like 'Bianchi*' or Personale like 'Azz*'");
    ICalendarOptions later = Rome();
    // Thirty days later the export moment changes, but the UIDs must not.
    later.exportedAt = later.exportedAt.addDays(30);
    ASSERT_TRUE(WriteICalendarFile(path, ListedCalendarEvents(calendario), &error, nullptr, later));
    const QStringList second = Uids(Parsed(path));
    ASSERT_EQ(second.size(), 2);
    // The filtered list keeps the grid's order, and its two rows carry the same UIDs as in the
    // first export, so a UID follows the row, not its position, the new entry or the export date.
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1], first[2]);
}

TEST(ICalendarExport, EmptyListStillAValidCalendar) {
    const QJsonObject parsed = ParsedText(ICalendarText({}, Rome()));
    EXPECT_EQ(parsed["prodid"].toString(), "-//Quorvix//Calendario//IT");
    EXPECT_TRUE(parsed["events"].toArray().isEmpty());
}

// A name with no extension or only a trailing dot gets ".ics"; any other extension is kept, and a
// dot inside a folder name does not count.
TEST(ICalendarExport, FileNameRule) {
    struct Case {
        const char *chosen, *written;
    } cases[] = {
        {"/tmp/agenda", "/tmp/agenda.ics"},
        {"/tmp/agenda.txt", "/tmp/agenda.txt"},
        {"/tmp/agenda.ics", "/tmp/agenda.ics"},
        {"/tmp/agenda.", "/tmp/agenda.ics"},
        {"/home/m.rossi/agenda", "/home/m.rossi/agenda.ics"},
    };
    for (const Case& c : cases) EXPECT_EQ(ICalendarFileName(c.chosen), c.written) << c.chosen;
}

TEST(ICalendarExport, FailedWriteKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    QString error;
    // The parent folder does not exist; the message names only the file, not its path.
    EXPECT_FALSE(WriteICalendarFile(dir.filePath("manca/agenda.ics"), {}, &error));
    EXPECT_EQ(error, "Impossibile scrivere il file agenda.ics.");

    // A folder in the way of the file: nothing is replaced.
    const QString path = dir.filePath("agenda.ics");
    // A folder already stands where the file should go, so the write fails and the folder is left
    // in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("agenda.ics"));
    EXPECT_FALSE(WriteICalendarFile(path, {{1, At(2024, 1, 1, 9), "A", "", ""}}, &error));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(ICalendarExport, ToolWritesTheCurrentEntries) {
    TestArchive a;
    a.connection().execute("insert into Calendario (Data, Personale, Note, Storico) values "
                           "(#1/15/2024 09.30.00#, 'Bianchi', 'inverno', false), "
                           "(#7/15/2024 09.30.00#, 'Bianchi', 'estate', false), "
                           "(#3/1/2023#, 'Rossi', 'storico', true)");
    a.connection().close();
    QTemporaryDir dir;
    const QString path = dir.filePath("agenda.ics");
    QProcess p;
    // TZ is set so the tool, run as a separate process, reads the stored times as Rome local time.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "Europe/Rome");
    p.setProcessEnvironment(env);
    p.start(QUORVIX_DB_EXE, {"export-ics", a.path(), path});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The history row is left out, so two events are written.
    EXPECT_EQ(p.readAllStandardOutput(), "eventi scritti: 2\n");

    const QJsonArray events = Parsed(path)["events"].toArray();
    ASSERT_EQ(events.size(), 2);
    // Newest first: the July entry comes before the January one.
    EXPECT_EQ(events[0].toObject()["summary"].toString(), "Bianchi - estate");
    EXPECT_EQ(events[0].toObject()["start"].toString(), "2024-07-15T07:30:00Z");
    EXPECT_EQ(events[1].toObject()["start"].toString(), "2024-01-15T08:30:00Z");

    // An archive path that does not exist makes the tool exit with a non-zero code.
    p.start(QUORVIX_DB_EXE, {"export-ics", dir.filePath("manca.db"), path});
    p.waitForFinished(60000);
    EXPECT_NE(p.exitCode(), 0);
}
