// The report runner as users get it: the program writes a request with its
// own request writer, the built Stampa renders it, poppler reads it back.
#include "deadline_statements.h"
#include "form_db.h"
#include "print_requests.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name the runner finds its request by.
QString ThisComputer() { return WorkstationName(QSysInfo::machineHostName()); }

// The company name written in SetUp. Every report but the label sheets prints it as a heading
// line.
const QString kCompany = QStringLiteral("Associazione Amici del Borgo");
// A note long enough to wrap over several lines. It ends in a marker, so finding the marker shows
// the whole note was printed, not cut.
const QString kLongNote = QStringLiteral(
    "Pagamento ricevuto allo sportello dopo il sollecito telefonico; il socio chiede che le prossime comunicazioni "
    "siano spedite all'indirizzo di lavoro e non a quello di residenza, come indicato nella domanda di iscrizione "
    "rinnovata quest'anno presso la sede FINE-NOTA");

// exitCode stays -1 on a timeout and becomes -2 when the process did not exit normally. error
// holds standard error, or "timeout".
struct RunResult {
    int exitCode = -1;
    QString error;
};

// Runs a Stampa executable with a 60-second limit. On timeout it kills the process and waits
// again, so no child outlives the test. The default program is the one built with the tests, its
// path taken from STAMPA_EXE.
RunResult RunStampa(const QStringList& args, const QString& program = QStringLiteral(STAMPA_EXE)) {
    QProcess process;
    process.start(program, args);
    RunResult run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("timeout");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Returns the tool's standard output. A tool that fails or is missing yields whatever it wrote,
// often nothing, so callers fail on their content checks instead.
QString Tool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF, or of one of its pages, as poppler reads it.
QString PdfText(const QString& pdf, int page = 0) {
    // -layout keeps the text in its printed columns. -f and -l limit the output to one 1-based
    // page, and the trailing "-" sends it to standard output.
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return Tool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

QString PdfInfo(const QString& pdf, const QString& key) {
    // Matches "Key: value" at the start of any line of pdfinfo's output. A missing key gives an
    // empty string.
    const QRegularExpression line(u'^' + key + QStringLiteral(R"(:\s*(.*)$)"), QRegularExpression::MultilineOption);
    return line.match(Tool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Gives 0 when pdfinfo cannot read the file, which fails every page-count check.
int PdfPages(const QString& pdf) { return PdfInfo(pdf, QStringLiteral("Pages")).toInt(); }

// The words of a PDF as poppler places them: a word drawn over its
// neighbour runs into it, and a word cut at the margin runs past it.
struct PdfWord {
    // Coordinates are in PDF points as pdftotext -bbox reports them. left and right are the word's
    // horizontal extent, top is its upper edge, and pageWidth is the width of the first page.
    QString text;
    double left, right, top, pageWidth;
};
QVector<PdfWord> PdfWords(const QString& pdf) {
    const QString xml = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Only the first page's width is read, so every word is measured against it.
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)")re"));
    static const QRegularExpression word(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    QVector<PdfWord> words;
    const double width = page.match(xml).captured(1).toDouble();
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(4);
        // The XML entities that pdftotext writes are turned back into characters, so words compare
        // equal to the database values.
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
        // The members are filled in PdfWord order: xMin as left, xMax as right, yMin as top.
        words.append({text, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(), width});
    }
    return words;
}

// Each test gets a fresh TestProgram for this computer, the data SetUp writes, and an output
// folder for its PDFs.
class Stampa : public ::testing::Test {
protected:
    Stampa() : t(ThisComputer()) {}

    void SetUp() override {
        // Fails at once when the Stampa executable is missing, rather than through puzzling exit
        // codes later.
        ASSERT_TRUE(QFileInfo(QStringLiteral(STAMPA_EXE)).isExecutable());
        Connection& c = t.connection();
        const QString me = ThisComputer();
        // Company details for the heading and for the company labels of kind 9; that kind must
        // leave out the VAT number.
        c.execute("update ditta set RagSoc = ?, Via = 'Via Verdi', Numero = '1', Cap = '06100', Comune = 'Perugia', "
                  "Provincia = 'PG', PIva = '01234567890'",
                  {kCompany});
        c.execute("insert into ModPagamento (Id, Descrizione) values (50, 'Bonifico bancario')");
        c.execute("insert into AssociatiCategoria (ID, Descrizione) values (40, 'Ordinari')");
        // Member 1 has every field the forms print, with apostrophes and accents. Member 2 has a
        // few fields. Member 3 is cancelled and must appear on no list.
        c.execute("insert into Associati (Id, NominativoDocumenti, Nominativo, Via, Numero, Cap, Comune, Provincia, "
                  "CodFiscale, Telefono, Categoria_ID, NumeroTessera, PosizioneArchivio375, DataNascita) values (1, "
                  "'D''Angelo Nicolò', 'D''Angelo Nicolò', 'Via dell''Orto', '5', '06012', 'Città di Castello', 'PG', "
                  "'DNGNCL70A01C745Z', '075 123456', 40, 'T-001', 'Scaffale A-12', '1970-01-01 00:00:00')");
        c.execute("insert into Associati (Id, NominativoDocumenti, Nominativo, Via, Comune) values (2, 'Rossi Anna', "
                  "'Rossi Anna', 'Via Roma', 'Assisi')");
        c.execute("insert into Associati (Id, NominativoDocumenti, Nominativo, Annullato) values (3, 'Zanetti Annullato', "
                  "'Zanetti Annullato', 1)");
        // 200 active members numbered with three digits, so no name is a prefix of another and
        // each can be counted. With members 1 and 2 that makes 202 active members, with Ids 101 to
        // 300.
        c.transaction([&] {
            for (int i = 1; i <= 200; ++i) {
                const QString name = QStringLiteral("Socio %1").arg(i, 3, 10, QLatin1Char('0'));
                c.execute("insert into Associati (Id, NominativoDocumenti, Nominativo, Via, Comune) values (?, ?, ?, 'Via "
                          "Nuova', 'Foligno')",
                          {100 + i, name, name});
            }
        });
        // Price-list entry 10 is active. Entry 11 is cancelled and must stay off the service list.
        c.execute("insert into prezziar (Id, Codice, Descrizione, Prezzo, Reparto, categoria) values (10, 'VS01', "
                  "'Visita specialistica', 45, 'Ambulatorio', 'Sanità')");
        c.execute("insert into prezziar (Id, Codice, Descrizione, Prezzo, Annullato) values (11, 'X', 'Servizio soppresso', 9, 1)");
        c.execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (1, 10), (2, 10)");
        // Deadline 9 is paid 1234.50 by bank transfer and carries the long note. Deadline 10 is an
        // unpaid 45 for member 2, and 11 a paid 80 for member 2. Paid: 1234.50 + 80 = 1314.50;
        // member 2: 45 + 80 = 125; all: 1359.50.
        c.execute("insert into Scadenze (Id, Numero, Anno, Associato_ID, Servizio, Importo, DataScadenza, DataPagamento, "
                  "Pagato, ModPagamento_Id, Dettagli) values (9, 17, 2024, 1, 'Quota annuale', 1234.5, '2024-03-01 00:00:00', "
                  "'2024-03-05 00:00:00', 1, 50, ?)",
                  {kLongNote});
        c.execute("insert into Scadenze (Id, Anno, Associato_ID, Servizio, Importo, DataScadenza) values (10, 2024, 2, "
                  "'Visita specialistica', 45, '2024-04-10 00:00:00')");
        c.execute("insert into Scadenze (Id, Anno, Associato_ID, Servizio, Importo, DataScadenza, DataPagamento, Pagato) "
                  "values (11, 2024, 2, 'Quota annuale', 80, '2024-03-01 00:00:00', '2024-03-20 00:00:00', 1)");
        c.execute("insert into Personale (Id, Personale, CodFisc, Indirizzo, Numero) values (4, 'Bianchi Luca', "
                  "'BNCLCU75B02G478K', 'Corso Vannucci', '10')");
        c.execute("insert into Calendario (Data, Associato_ID, Associato, Personale, TipologiaCalendario, Note) values "
                  "('2024-03-05 10:30:00', 1, 'D''Angelo Nicolò', 'Bianchi Luca', 'Colloquio', ?)",
                  {kLongNote});
        // Notices and labels prepared on this computer and on another one.
        c.execute("delete from TempAvvisi");
        // Rows of another computer are put beside this computer's, so the reports must select by
        // computer name.
        c.execute("insert into TempAvvisi (NomeComputer, Testo) values (?, ?), ('ALTRO-PC', 'Testo dell''altro computer')",
                  {me, QStringLiteral("Cari soci,\nl'assemblea si terrà il 10 aprile.")});
        // This computer picks members 1, 2 and 105 (Socio 005) for notices; member 150 belongs to
        // the other computer.
        c.execute("insert into TempAvvisiAssociati (NomeComputer, Associato_ID) values (?, 1), (?, 2), (?, 105), ('ALTRO-PC', 150)",
                  {me, me, me});
        // Thirty static labels for this computer; with the 40 added in the labels test there are
        // 70.
        for (int i = 0; i < 30; ++i)
            c.execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, Codice, Descrizione, Prezzo) values "
                      "(?, 10, 'VS01', 'Visita specialistica', 45)",
                      {me});
        c.execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, Descrizione, Prezzo) values ('ALTRO-PC', "
                  "10, 'Etichetta altrui', 1)");
        // The deadline record works on its one deadline.
        t.db().TableScadenze->setSql("select * from Scadenze where Id = 9");
        for (Dataset* d : {t.db().TableScadenze, t.db().TableAssociati, t.db().TablePersonale, t.db().TableOpzioni}) d->requery();
        ASSERT_TRUE(t.db().TableScadenze->locate("Id", 9));
        ASSERT_TRUE(t.db().TableAssociati->locate("Id", 1));
        ASSERT_TRUE(t.db().TablePersonale->locate("Id", 4));
        // SharedQueryText and ReportParameter are globals. Clearing them here and in TearDown
        // keeps one test's chart query and caption out of the next test.
        SharedQueryText.clear();
        ReportParameter.clear();
    }
    void TearDown() override {
        SharedQueryText.clear();
        ReportParameter.clear();
    }

    // The request of a kind as the program writes it, rendered by Stampa.
    QString print(int kind, const QStringList& extra = {}) {
        // Writes the request for the kind and runs Stampa on the test archive, with any extra
        // arguments such as --orizzontale. Failures are recorded with EXPECT, so the caller still
        // gets the path and its own checks show what is missing.
        EXPECT_TRUE(RequestPrint(kind));
        const QString pdf = out.filePath(QStringLiteral("stampa%1.pdf").arg(kind));
        // A PDF left by an earlier run is removed, so a stale file cannot pass the checks.
        QFile::remove(pdf);
        const RunResult run = RunStampa(QStringList{"--pdf", pdf, "--archive", t.archivePath()} << extra);
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        return pdf;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
    // Each test's PDFs go here and are deleted with the folder.
    QTemporaryDir out;
};

TEST_F(Stampa, EveryKindPrintsItsRowsWithTitlesTotalsAndHeading) {
    // The chart of kind 16 prints this March 2024 range and its caption.
    SharedQueryText = PaymentsChartSql(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ReportParameter = "Dalla Data :01/03/2024  Fino alla Data : 31/03/2024";
    // present strings must appear in poppler's text and absent ones must not; a pages value of 0
    // skips the page count. Worked totals: kind 7 gives 1.234,50 and 125,00 for 1.359,50; kinds 14
    // and 16 count paid deadlines only, 1.234,50 + 80,00 = 1.314,50; kind 15 lists only the unpaid
    // 45,00.
    struct Case {
        int kind;
        QStringList present;
        QStringList absent;
        int pages;  // 0: not checked
    } cases[] = {
        {1, {"CONTI CORRENTI POSTALI", "D'Angelo Nicolò", "€ 1.234,50", "milleduecentotrentaquattro/50", "Quota annuale 2024"}, {}, 1},
        {2, {"Elenco Servizi", "Visita specialistica", "€ 45,00", "Ambulatorio", "Numero di righe: 1"}, {"Servizio soppresso"}, 1},
        {3,
         {"RICEVUTA N. 17", "del 05/03/2024", "D'Angelo Nicolò", "DNGNCL70A01C745Z", "milleduecentotrentaquattro/50",
          "Bonifico bancario", "FINE-NOTA"},
         {"Rossi Anna"},
         1},
        {4, {"INFORMATIVA SUL TRATTAMENTO", "D'Angelo Nicolò", "Città di Castello", "01/01/1970"}, {"Rossi Anna"}, 0},
        {5, {"Calendario Appuntamenti", "Giorno 05/03/2024", "10:30", "D'Angelo Nicolò", "Colloquio", "FINE-NOTA"}, {}, 1},
        {6, {"Servizi Associati", "Servizio: Visita specialistica", "D'Angelo Nicolò", "Rossi Anna"}, {"Socio 001"}, 1},
        {7,
         {"Situazione Associati", "Associato: D'Angelo Nicolò", "Totale D'Angelo Nicolò", "Totale Rossi Anna", "€ 125,00",
          "Totale generale", "€ 1.359,50", "FINE-NOTA"},
         {},
         0},
        {8, {"INFORMATIVA SUL TRATTAMENTO", "Bianchi Luca", "BNCLCU75B02G478K"}, {}, 0},
        {9, {kCompany, "Via Verdi 1", "06100 Perugia (PG)"}, {"P. IVA"}, 1},
        {11, {"Visita specialistica", "€ 45,00"}, {"Etichetta altrui", kCompany}, 2},
        {12, {"Elenco Personale", "Bianchi Luca", "BNCLCU75B02G478K", "Corso Vannucci 10"}, {}, 1},
        {14,
         {"Pagamenti Associati", "05/03/2024", "20/03/2024", "Totale generale", "€ 1.314,50", "FINE-NOTA"},
         {"Visita specialistica"},
         0},
        {15, {"Scadenziario Associati", "10/04/2024", "Visita specialistica", "Totale generale", "€ 45,00"}, {"05/03/2024"}, 1},
        {16,
         {"Grafico dei Pagamenti", "Dalla Data :01/03/2024", "Fino alla Data : 31/03/2024", "Totale per servizio",
          "Quota annuale", "Totale complessivo", "€ 1.314,50"},
         {},
         1},
        {18, {"Elenco Fascicoli", "D'Angelo Nicolò", "T-001", "Scaffale A-12"}, {"Zanetti"}, 0},
    };
    for (const Case& c : cases) {
        // The kind is traced, so any failure names its report.
        SCOPED_TRACE(c.kind);
        const QString pdf = print(c.kind);
        const QString text = PdfText(pdf);
        for (const QString& s : c.present) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString();
        // The company heading comes with every kind but the labels.
        if (c.kind != 9 && c.kind != 11) EXPECT_TRUE(text.contains(kCompany + "\n")) << "heading";
        if (c.pages) EXPECT_EQ(PdfPages(pdf), c.pages);
    }
}

TEST_F(Stampa, LongListsRunOverPagesNumberedWithTheHeadingOnEach) {
    const QString pdf = print(13);
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 4);  // 202 active members
    const QString last = PdfText(pdf, pages);
    // The %1 used twice gives "Pagina N di N" on the last page.
    EXPECT_TRUE(last.contains(QString("Pagina %1 di %1").arg(pages)));
    EXPECT_TRUE(last.contains("Socio 200"));
    // The row count at the end leaves out the cancelled member.
    EXPECT_TRUE(last.contains("Numero di righe: 202"));
    EXPECT_TRUE(PdfText(pdf, 1).contains(QString("Pagina 1 di %1").arg(pages)));
    EXPECT_TRUE(PdfText(pdf, 1).contains("D'Angelo Nicolò"));
    const QString all = PdfText(pdf);
    EXPECT_FALSE(all.contains("Zanetti"));
    // Every member once, none lost at a page break.
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(all.count(QString("Socio %1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    // Every page repeats the company heading and the column headings.
    for (int p = 1; p <= pages; ++p) {
        const QString page = PdfText(pdf, p);
        EXPECT_TRUE(page.contains(kCompany)) << p;
        EXPECT_TRUE(page.contains("Codice fiscale")) << p;
    }
}

TEST_F(Stampa, LabelsFillSheetsOfTheirSizeWithoutHeading) {
    // 202 members on sheets of 24; then the small labels, 65 a sheet.
    const QString members = print(10);
    // 202 labels at 24 a sheet: eight full sheets hold 192, and the ninth holds the last 10.
    EXPECT_EQ(PdfPages(members), 9);
    EXPECT_FALSE(PdfText(members).contains(kCompany));
    EXPECT_TRUE(PdfText(members, 9).contains("Socio 200"));

    // The small-labels option makes kind 11 use its 65-a-sheet layout. The requery lets the
    // dataset see the change.
    t.connection().execute("update opzioni set EtichettePiccole = 1");
    t.db().TableOpzioni->requery();
    for (int i = 0; i < 40; ++i)
        t.connection().execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, Descrizione, Prezzo) values "
                               "(?, 10, 'Visita specialistica', 45)",
                               {ThisComputer()});
    const QString small = print(11);
    EXPECT_EQ(PdfPages(small), 2);  // 70 labels
    // The first sheet is full with 65 prices; the other 5 go on sheet two.
    EXPECT_EQ(PdfText(small, 1).count("€ 45,00"), 65);
}

TEST_F(Stampa, NoticesGiveOnePagePerMemberChosenOnThisComputer) {
    const QString pdf = print(17);
    // Three members were chosen on this computer, one page each.
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString text = PdfText(pdf);
    EXPECT_EQ(text.count("l'assemblea si terrà il 10 aprile."), 3);
    EXPECT_TRUE(PdfText(pdf, 1).contains("D'Angelo Nicolò"));
    // The third page is member 105's, named Socio 005.
    EXPECT_TRUE(PdfText(pdf, 3).contains("Socio 005"));
    EXPECT_FALSE(text.contains("Socio 150"));
    EXPECT_FALSE(text.contains("altro computer"));
}

TEST_F(Stampa, HeadingFollowsTheRequestAndLandscapeUsesItsLayout) {
    EXPECT_TRUE(RequestPrint(12));
    // Clearing PresenzaTestata in the request just written turns the heading off for this run
    // only.
    t.connection().execute("update TempStampa set PresenzaTestata = 0");
    const QString pdf = out.filePath("senza.pdf");
    ASSERT_EQ(RunStampa({"--pdf", pdf, "--archive", t.archivePath()}).exitCode, 0);
    EXPECT_FALSE(PdfText(pdf).contains(kCompany));
    EXPECT_TRUE(PdfText(pdf).contains("Bianchi Luca"));
    // Portrait A4 by default.
    EXPECT_EQ(PdfInfo(pdf, "Page size"), "595 x 842 pts (A4)");

    const QString landscape = print(12, {"--orizzontale"});
    // Only the leading size in points is compared.
    EXPECT_EQ(PdfInfo(landscape, "Page size").left(13), "842 x 595 pts");
    EXPECT_TRUE(PdfText(landscape).contains("Cellulare"));  // a column of the landscape layout only
}

TEST_F(Stampa, ARenderedPageIsNeitherBlankNorClipped) {
    const QString pdf = print(13);
    const QString prefix = out.filePath("pagina");
    // Renders page one at 40 dpi into one PNG. -singlefile leaves the page number out of the file
    // name, so the prefix plus ".png" finds it.
    Tool("pdftoppm", {"-r", "40", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    // Counts the pixels darker than grey level 200 inside the rectangle, both edges included.
    auto inked = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(page.pixel(x, y)) < 200) ++n;
        return n;
    };
    const int w = page.width(), h = page.height();
    // w / 210 pixels make one millimetre of an A4 page. At 40 dpi w is about 330, so the strip is
    // 330 * 8 / 210 = 12 pixels.
    const int margin = w * 8 / 210;  // 8 mm of the 12 mm margin
    // The top third holds the heading and the first rows, so it must carry ink.
    EXPECT_GT(inked(QRect(0, 0, w, h / 3)), 500);
    EXPECT_EQ(inked(QRect(0, 0, margin, h)), 0);
    EXPECT_EQ(inked(QRect(w - margin, 0, margin, h)), 0);
    // The bottom 6 mm, h * 6 / 297 pixels, must be blank, so nothing is printed at the paper's
    // edge.
    EXPECT_EQ(inked(QRect(0, h - h * 6 / 297, w, h * 6 / 297)), 0);
}

// Every column of every layout holds the longest value it can get: a whole
// tax code, VAT number, e-mail address, telephone number and amount, and the
// totals they add up to, in portrait and in landscape.
TEST_F(Stampa, EveryLayoutShowsTheLongestValuesWhole) {
    const QString cf = "WMMMWN80M48H501X";                          // 16 characters, the widest letters
    const QString vat = "01234567897";                              // 11 digits
    const QString mail = "wilhelmina.mmwmmwmm-mmwmw@posta-wmmw.com";  // 40 characters
    const QString phone = "+393331234567";
    ASSERT_EQ(mail.size(), 40);
    Connection& c = t.connection();
    // Members 1 and 2 and the staff member get the longest values, and their mobile numbers are
    // cleared.
    c.execute("update Associati set CodFiscale = ?, Iva = ?, EMail = ?, Telefono = ?, Cellulare = null where Id in (1, 2)",
              {cf, vat, mail, phone});
    c.execute("update Personale set CodFisc = ?, Iva = ?, Email = ?, Tel = ?, Cell = null where Id = 4", {cf, vat, mail, phone});
    // Worked sums: member 2 now owes 999999.99 + 80 = 1.000.079,99, and the same figure is the
    // paid total. All deadlines add up to 999999.99 + 999999.99 + 80 = 2.000.079,98.
    c.execute("update Scadenze set Importo = 999999.99 where Id in (9, 10)");
    c.execute("update prezziar set Prezzo = 999999.99 where Id = 10");
    // A second appointment, with member 2, so the calendar lists two members.
    c.execute("insert into Calendario (Data, Associato_ID, Associato, Personale, TipologiaCalendario) values "
              "('2024-03-06 09:00:00', 2, 'Rossi Anna', 'Bianchi Luca', 'Visita')");
    const QString amount = "999.999,99";
    struct Case {
        int kind;
        bool landscape;
        QStringList whole;
    } cases[] = {
        {1, false, {cf, amount}},  // the payment form
        {2, false, {amount}},
        {2, true, {amount}},
        {3, false, {cf, vat, amount}},  // the receipt
        {5, true, {phone}},
        {6, false, {cf, phone}},
        {6, true, {cf, phone, mail}},
        {7, false, {amount, "1.000.079,99", "2.000.079,98"}},
        {7, true, {amount, phone, "1.000.079,99", "2.000.079,98"}},
        {8, false, {cf, vat, mail, phone}},  // the staff privacy form
        {12, false, {cf, vat, phone}},
        {12, true, {cf, vat, phone}},
        {13, false, {cf, phone}},
        {13, true, {cf, phone, mail}},
        {14, false, {amount, "1.000.079,99"}},
        {14, true, {amount, cf, "1.000.079,99"}},
        {15, false, {amount}},
        {15, true, {amount, cf, phone}},
        {18, true, {cf}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QString("kind %1%2").arg(k.kind).arg(k.landscape ? " landscape" : "").toStdString());
        // Each case prints in the orientation it names, then checks every listed value.
        const QString pdf = print(k.kind, k.landscape ? QStringList{"--orizzontale"} : QStringList{});
        const QVector<PdfWord> words = PdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        // Whole: one word of its own, inside the 12 mm margins.
        const double margin = 12 / 25.4 * 72 - 1;
        for (const QString& value : k.whole) {
            // The value must be exactly one word. A value that ran into a neighbour, or was split,
            // would not compare equal.
            const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == value; });
            if (found == words.end()) {
                QStringList near;
                for (const PdfWord& w : words)
                    if (w.text.contains(value.left(6))) near << w.text;
                ADD_FAILURE() << value.toStdString() << " is not a word of its own: " << near.join(" | ").toStdString();
                continue;
            }
            EXPECT_GE(found->left, margin) << value.toStdString();
            EXPECT_LE(found->right, found->pageWidth - margin) << value.toStdString();
            // Any other word on the same line (tops within one point) whose horizontal extent
            // overlaps the value counts as drawn over it.
            for (const PdfWord& w : words)
                if (&w != &*found && std::abs(w.top - found->top) < 1 && w.left < found->right && found->left < w.right)
                    ADD_FAILURE() << value.toStdString() << " is drawn over by " << w.text.toStdString();
        }
    }
}

TEST_F(Stampa, WhatCannotBePrintedIsOneItalianMessageAndAFailure) {
    const QString pdf = out.filePath("errore.pdf");
    // 4096 bytes of 'x': a file that exists but is no database.
    const QString garbage = out.filePath("rotto.db");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // Each case first writes a good request for kind 13, then spoils it or points at a bad
    // archive. Stampa must then exit with 1, print the message on standard error and leave no PDF.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString archive;
        QString message;
    } cases[] = {
        {"no request of this computer",
         [&] { t.connection().execute("update TempStampa set NomeComputer = 'ALTRO-PC'"); },
         t.archivePath(),
         "Nessuna richiesta di stampa per questo computer"},
        {"missing archive", [] {}, out.filePath("manca.db"), "Archivio non trovato"},
        {"unreadable archive", [] {}, garbage, "non si può leggere"},
        {"failing query",
         [&] { t.connection().execute("update TempStampa set Query = 'SELECT Nessuna FROM TabellaCheNonCe'"); },
         t.archivePath(),
         "I dati della stampa non si possono leggere dall'archivio."},
        {"no layout named",
         [&] { t.connection().execute("update TempStampa set NomeReport = null"); },
         t.archivePath(),
         "La richiesta di stampa non indica il modello da usare."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RequestPrint(13));
        c.prepare();
        QFile::remove(pdf);
        const RunResult run = RunStampa({"--pdf", pdf, "--archive", c.archive});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.error.contains(c.message)) << run.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // The detail goes to the log beside the archive.
    QFile log(QFileInfo(t.archivePath()).absoluteDir().filePath("quorvix.log"));
    // The failing query's detail must reach the log, along with the program and computer name
    // separated by a tab.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("TabellaCheNonCe")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("Stampa\t" + ThisComputer()));
}

// What the request or its rows hold cannot make Stampa invent words, open
// files outside the layouts, or run for ever.
TEST_F(Stampa, HostileRequestsFailWithAMessageOrStayInsideTheLayouts) {
    const QString pdf = out.filePath("ostile.pdf");
    // An amount no receipt can hold in words.
    t.connection().execute("update Scadenze set Importo = 2e13 where Id = 9");
    ASSERT_TRUE(RequestPrint(3));
    RunResult run = RunStampa({"--pdf", pdf, "--archive", t.archivePath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.error.contains("troppo grande per essere scritto in lettere")) << run.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A printout that outlives its time limit.
    ASSERT_TRUE(RequestPrint(13));
    // A time limit of zero makes any printout exceed it.
    run = RunStampa({"--pdf", pdf, "--archive", t.archivePath(), "--tempo-massimo", "0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.error.contains("ha superato il tempo massimo")) << run.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A layout name that points elsewhere is looked up among the layouts only:
    // the file is not opened, its content never shown.
    QFile intruder(out.filePath("Intruso.rpt"));
    ASSERT_TRUE(intruder.open(QIODevice::WriteOnly));
    // The file holds text that must never reach the PDF.
    intruder.write("segretissimo:x:0:0:root\n");
    intruder.close();
    // The name is tried once as an absolute path and once through parent steps. Both reduce to a
    // file name that no layout has, so kind 12 prints as a plain list of its query.
    for (const QString& named : {intruder.fileName(), QStringLiteral("../../../../../../..") + intruder.fileName()}) {
        ASSERT_TRUE(RequestPrint(12));
        t.connection().execute("update TempStampa set NomeReport = ?", {named});
        QFile::remove(pdf);
        run = RunStampa({"--pdf", pdf, "--archive", t.archivePath()});
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_FALSE(PdfText(pdf).contains("segretissimo"));
        EXPECT_TRUE(PdfText(pdf).contains("Bianchi Luca"));  // printed as a plain list
    }
}

TEST_F(Stampa, AnUnknownLayoutListsTheQueryColumns) {
    ASSERT_TRUE(RequestPrint(12));
    // A layout name that no file matches is printed as a list of the query's columns, with its
    // base name shown.
    t.connection().execute("update TempStampa set NomeReport = '/altrove/StampaNuova.rpt'");
    const QString pdf = out.filePath("nuova.pdf");
    ASSERT_EQ(RunStampa({"--pdf", pdf, "--archive", t.archivePath()}).exitCode, 0);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("StampaNuova"));
    EXPECT_TRUE(text.contains("CodiceFiscale"));
    EXPECT_TRUE(text.contains("Bianchi Luca"));
}

TEST_F(Stampa, ALayoutBesideTheProgramTakesThePlaceOfTheBuiltInOne) {
    // A copy of the runner in a program folder of its own, finding the
    // archive through percorso.txt as the program does.
    QTemporaryDir folder;
    // The copy runs from its own folder, so the layouts folder and percorso.txt there are the ones
    // it uses.
    const QString runner = folder.filePath("Stampa");
    ASSERT_TRUE(QFile::copy(STAMPA_EXE, runner));
    ASSERT_TRUE(QDir(folder.path()).mkpath("layouts"));
    QFile pathFile(folder.filePath("percorso.txt"));
    ASSERT_TRUE(pathFile.open(QIODevice::WriteOnly));
    pathFile.write((t.archivePath() + "\n").toUtf8());
    pathFile.close();
    QFile layout(folder.filePath("layouts/Personale.rpt"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // An overriding layout with the built-in one's file name. The upper-cased name in the output
    // shows it was used.
    layout.write("tipo: elenco\ntitolo: Rubrica del personale\ncolonna: Chi | {Personale|maiuscolo} | 1\n");
    layout.close();

    ASSERT_TRUE(RequestPrint(12));
    const QString pdf = out.filePath("rubrica.pdf");
    // No --archive argument is given, so the archive comes from percorso.txt.
    const RunResult run = RunStampa({"--pdf", pdf}, runner);
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Rubrica del personale"));
    EXPECT_TRUE(text.contains("BIANCHI LUCA"));

    // A layout that cannot be read is reported, not guessed at.
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
    layout.write("tipo: tabella\n");
    layout.close();
    const RunResult broken = RunStampa({"--pdf", pdf}, runner);
    EXPECT_EQ(broken.exitCode, 1);
    // The file beside the program is reported by name; the built-in layout is not used in its
    // place.
    EXPECT_TRUE(broken.error.contains("Il modello di stampa \"Personale.rpt\" non è valido")) << broken.error.toStdString();

    // Layouts users edit that would hang the printout or never end.
    const QString tables = QString("<table><tr><td>").repeated(30) + "{Personale}" + QString("</td></tr></table>").repeated(30);
    struct Hostile {
        QByteArray text;
        const char* why;
    } hostile[] = {
        {"tipo: documento\n--- corpo\n" + tables.toUtf8() + "\n", "riga 3: tabelle annidate oltre"},
        {"come: Personale.rpt\n", "include se stesso"},
    };
    for (const Hostile& h : hostile) {
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
        layout.write(h.text);
        layout.close();
        const RunResult refused = RunStampa({"--pdf", pdf}, runner);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.error.contains("non è valido")) << refused.error.toStdString();
        EXPECT_TRUE(refused.error.contains(h.why)) << refused.error.toStdString();
    }
}

}  // namespace
