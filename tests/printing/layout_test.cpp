/*
 * Unit tests for the printing layer's self-contained parts. AmountInWords turns a euro amount into
 * Italian words with the cents after a slash. Template matches its field names to query columns,
 * then fills one row plus context values, applying formats and conditional sections. Layout parses
 * .rpt text into settings, follows "come" inheritance, and reports any setting it cannot read as a
 * LayoutError naming the file and line. FindLayoutFile resolves a requested name to a layout by
 * file name alone. Every failure is checked through its Italian message, so changing a message
 * means changing these expectations.
 */
#include "layout.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Each case pairs an amount with its expected words and cents. The table covers the vowel elisions
// (ventuno, ventotto, centotto), the un- forms and plurals of milione and miliardo, and negatives
// written with a "meno " prefix. It also covers both ends of the range, up to 999999999999.99.
TEST(AmountInWords, ItalianNumbersWithTheirElisionsAndAccents) {
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {0, "zero/00"},
        {1, "uno/00"},
        {21, "ventuno/00"},
        {23.5, "ventitré/50"},
        {28, "ventotto/00"},
        {103, "centotré/00"},
        {180, "centottanta/00"},
        {108, "centotto/00"},
        {1000, "mille/00"},
        {1234.5, "milleduecentotrentaquattro/50"},
        {2001.99, "duemilauno/99"},
        {21000, "ventunomila/00"},
        {1000000, "unmilione/00"},
        {2500000.1, "duemilionicinquecentomila/10"},
        {0.995, "uno/00"},  // rounded to the cent, carried into the units
        {-12, "meno dodici/00"},
        {23000, "ventitremila/00"},  // the accent only at the very end
        {3003003, "tremilionitremilatré/00"},
        {1000000000, "unmiliardo/00"},
        {21000000000, "ventunomiliardi/00"},
        {123456789012.34, "centoventitremiliardiquattrocentocinquantaseimilionisettecentottantanovemiladodici/34"},
        {999999999999.99, "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila"
                          "novecentonovantanove/99"},
        {-999999999999.99, "meno novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila"
                           "novecentonovantanove/99"},
    };
    // The amount is streamed with each failure so a broken case is identified without its index.
    // The literal goes through fromUtf8 because of the accented letters.
    for (const Case& c : cases) EXPECT_EQ(AmountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

// What a receipt cannot hold is an error, never invented words.
TEST(AmountInWords, BeyondTheBillionsIsAnError) {
    // Every value here is at or past one thousand billion once rounded to the cent.
    // 999999999999.996 rounds up to 1e12, so the limit applies to the rounded amount. The
    // infinities and NaN must give the same message as the large finite values.
    const double beyond[] = {1e12, 999999999999.996, 1e15, 9.3e16, -1e18, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e300};
    for (double amount : beyond) {
        try {
            const QString words = AmountInWords(amount);
            // Reached only if nothing was thrown; the returned words are printed to show what was
            // produced.
            ADD_FAILURE() << amount << ": " << words.toStdString();
        } catch (const LayoutError& e) {
            // Only the "troppo grande" fragment is checked, so the rest of the message may change
            // without breaking this test.
            EXPECT_TRUE(e.message().contains("troppo grande")) << e.message().toStdString();
        }
    }
}

TEST(Template, FillsColumnsContextConditionsAndFormats) {
    // Five columns, one for each FieldType the cases format. Only the first, fourth and fifth
    // members of each ColumnInfo are set.
    const QVector<ColumnInfo> columns = {
        {"Nome", "", "", "TEXT", FieldType::Text},
        {"Importo", "", "", "CURRENCY", FieldType::Currency},
        {"Data", "", "", "DATETIME", FieldType::DateTime},
        {"Pagato", "", "", "BOOLEAN", FieldType::Boolean},
        {"Note", "", "", "TEXT", FieldType::Text},
    };
    // The values follow the column order. The name carries an apostrophe and angle brackets to
    // exercise HTML escaping. Note is a null QVariant, so any {?Note} section must come out empty.
    const QVariantList row = {QString("D'Angelo <Nicolò>"), 1234.5, QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC),
                              true, QVariant()};
    // Context values are found by key. The {ditta.RagSoc} case shows the lookup ignores case, as
    // {nome} and {IMPORTO} do for columns.
    const TemplateContext context = {{"ditta.ragsoc", "Amici"}, {"oggi", "01/01/2025"}};
    // Each case fills one template, and html selects whether values are escaped. Traced:
    // {Importo|valuta} gives "€ 1.234,50" while a bare currency field gives "1.234,50"; a bare
    // date-time field prints date and time; an unknown name becomes empty. A brace group that is
    // not a field, as in the style rule, is kept verbatim.
    struct Case {
        const char* text;
        bool html;
        const char* filled;
    } cases[] = {
        {"{nome} - {Importo|valuta} - {IMPORTO}", false, "D'Angelo <Nicolò> - € 1.234,50 - 1.234,50"},
        {"{Data} {Data|data} {Data|ora} {Data|mese}", false, "05/03/2024 10:30 05/03/2024 10:30 marzo 2024"},
        {"{Pagato} {Importo|lettere}", false, "Sì milleduecentotrentaquattro/50"},
        {"{?Note}Note: {Note}{/Note}fine", false, "fine"},
        {"{?Nome}<b>{Nome}</b>{/Nome}", true, "<b>D&#x27;Angelo &lt;Nicolò&gt;</b>"},
        {"{ditta.RagSoc|maiuscolo}, {oggi}, {Sconosciuto}.", false, "AMICI, 01/01/2025, ."},
        {"<style>td { border: 1px }</style>{Nome|maiuscolo}", false, "<style>td { border: 1px }</style>D'ANGELO <NICOLÒ>"},
    };
    for (const Case& c : cases) {
        // Each template is bound to the columns before it is filled, as every use in these tests
        // does.
        Template t(QString::fromUtf8(c.text));
        t.bind(columns);
        const QString filled = t.fill(row, context, c.html);
        // Qt may escape the apostrophe or leave it.
        QString expected = QString::fromUtf8(c.filled);
        // When the output keeps a literal apostrophe, the expectation is changed to match, so
        // either escaping passes.
        if (!filled.contains("&#x27;")) expected.replace("&#x27;", "'");
        EXPECT_EQ(filled, expected) << c.text;
    }
    // In HTML mode a newline inside a value must become <br>, so multi-line values keep their
    // breaks.
    Template multiline("{Nome}");
    multiline.bind({{"Nome", "", "", "TEXT", FieldType::Text}});
    EXPECT_EQ(multiline.fill({QString("riga uno\nriga due")}, {}, true), "riga uno<br>riga due");
}

TEST(Layout, ReadsItsSettingsInheritsAndReportsWhatItCannotRead) {
    // This list layout uses each kind of line: a # comment, a comma as the decimal separator
    // (7,5), and a group given as template | heading. It also has totals as a comma-separated
    // list, and columns as heading | template | width with an optional alignment.
    const Layout list = Layout::parse("# commento\ntipo: elenco\ntitolo: Prova\norientamento: orizzontale\ncarattere: 7,5\n"
                                      "gruppo: {Servizio} | Servizio:\ntotali: Importo, Altro\n"
                                      "colonna: Chi | Nominativo | 30\ncolonna: Quanto | {Importo|valuta} | 10 | destra\n",
                                      "Prova.rpt");
    EXPECT_EQ(list.title, "Prova");
    EXPECT_TRUE(list.landscape);
    EXPECT_DOUBLE_EQ(list.fontSize, 7.5);
    ASSERT_EQ(list.columns.size(), 2);
    EXPECT_EQ(list.columns[1].heading, "Quanto");
    EXPECT_DOUBLE_EQ(list.columns[1].width, 10);
    EXPECT_TRUE(list.columns[1].alignRight);
    EXPECT_EQ(list.groupHeading, "Servizio:");
    EXPECT_EQ(list.totals, QStringList({"Importo", "Altro"}));

    // A label layout: "5 x 13" gives columns and rows, "38 x 21,2" the label size, and everything
    // after "--- corpo" becomes the body.
    const Layout labels = Layout::parse("tipo: etichette\netichette: 5 x 13\nmisura: 38 x 21,2\n--- corpo\n<b>{Nome}</b>\n", "E.rpt");
    EXPECT_EQ(labels.labelColumns, 5);
    EXPECT_EQ(labels.labelRows, 13);
    EXPECT_DOUBLE_EQ(labels.labelHeightMm, 21.2);
    EXPECT_EQ(labels.body.trimmed(), "<b>{Nome}</b>");

    // "come": the base's settings, then this file's; its first column replaces the base's columns.
    const Layout landscape = Layout::load(":/quorvix/layouts/AssociatiLan.rpt");
    // The layout comes from the Qt resource, yet fileName keeps only the last path component.
    EXPECT_EQ(landscape.title, "Elenco Associati / Assistiti");
    EXPECT_TRUE(landscape.landscape);
    EXPECT_EQ(landscape.columns.size(), 10);
    EXPECT_EQ(landscape.fileName, "AssociatiLan.rpt");

    // Each text must throw with the common prefix naming the file, plus its own reason. Reasons
    // tied to one line carry that 1-based line number. Whole-file checks, such as a missing column
    // or body, carry none.
    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {
        {"tipo: tabella\n", "riga 1: tipo sconosciuto"},
        {"tipo: elenco\n", "nessuna colonna"},
        {"tipo: elenco\ncolonna: solo titolo\n", "riga 2: la colonna vuole titolo | campo"},
        {"tipo: elenco\ncarattere: grande\ncolonna: A | B\n", "riga 2: valore non valido"},
        {"tipo: documento\n", "manca la sezione \"--- corpo\""},
        {"tipo: grafico\nvalore: Importo\n", "il grafico vuole \"periodo\" e \"valore\""},
        {"colore: rosso\n", "riga 1: voce sconosciuta"},  // content of a file that is no layout is not shown
        {"come: Manca.rpt\n", "modello \"Manca.rpt\" non trovato"},
        {"senza due punti\n", "manca \":\""},
        // Numbers beyond any sheet, never converted (a fuzzer's finding).
        {"tipo: etichette\netichette: 1e300 x 8\n--- corpo\nx\n", "riga 2: valore non valido"},
        {"tipo: etichette\nmisura: inf x 21\n--- corpo\nx\n", "riga 2: valore non valido"},
        {"tipo: elenco\ncolonna: A | B | 1e300\n", "riga 2: valore non valido"},
    };
    for (const Bad& b : bad) {
        try {
            Layout::parse(b.text, "X.rpt");
            ADD_FAILURE() << b.text;
        } catch (const LayoutError& e) {
            EXPECT_TRUE(e.message().startsWith("Il modello di stampa \"X.rpt\" non è valido")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.why))) << e.message().toStdString();
        }
    }
}

// Every layout name the program can request must be found and must parse, both portrait and the
// landscape variant. The folder in the requested path belongs to no one here, so only its file
// name can find the layout.
TEST(Layout, EveryShippedLayoutReads) {
    const char* names[] = {"Bollettino", "Servizi", "Ricevuta", "PrivacyAssociati", "Calendario", "ElencoServiziAssociati",
                           "SituazioneAssociati", "PrivacyPersonale", "EtichetteAzienda", "EtichetteAssociati", "Etichette",
                           "EtichettePiccole", "Personale", "Associati", "Pagamenti", "Scadenziario", "GraficoScadenziario",
                           "Avvisi", "ElencoFascicoli"};
    for (const char* name : names) {
        for (const QString& file : {QString("%1.rpt").arg(name), QString("%1Lan.rpt").arg(name)}) {
            const QString path = FindLayoutFile("/cartella/di/un/altro/computer/" + file, "/nessuna");
            // Landscape variants exist for the kinds that name one.
            if (file.contains("Lan") && (QString(name).startsWith("Etichette") || QString(name) == "Bollettino")) continue;
            ASSERT_FALSE(path.isEmpty()) << file.toStdString();
            EXPECT_NO_THROW(Layout::load(path)) << file.toStdString();
        }
    }
    // A Windows path also reduces to its file name.
    EXPECT_TRUE(FindLayoutFile("C:\\Quorvix\\Ricevuta.rpt", "/nessuna").endsWith("/Ricevuta.rpt"));
    // An empty or unknown name gives an empty path rather than any fallback.
    EXPECT_TRUE(FindLayoutFile("", "/nessuna").isEmpty());
    EXPECT_TRUE(FindLayoutFile("/x/Sconosciuto.rpt", "/nessuna").isEmpty());
}

// Layouts are files users edit: what would hang or loop is refused with
// the reason, and a name never leads out of the layouts' folders.
TEST(Layout, HostileLayoutsAreRefusedWithTheirReason) {
    // The layouts are written side by side in a temporary folder, so each "come" name is looked up
    // among its siblings there.
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Eight tables nested around the field, the deepest level still accepted. Nove.rpt wraps them
    // once more with an upper-case TABLE tag, so the depth count must ignore tag case.
    const QByteArray nested8 = QByteArray("<table><tr><td>").repeated(8) + "{Nome}" + QByteArray("</td></tr></table>").repeated(8);
    const QByteArray nested9 = "<TABLE border=1><tr><td>" + nested8 + "</td></tr></TABLE>";
    // Otto.rpt puts a separate one-level table before the eight-level one, and must still load.
    write("Otto.rpt", "tipo: documento\n--- corpo\n<table><tr><td>a</td></tr></table>\n" + nested8 + "\n");
    write("Nove.rpt", "tipo: documento\n--- corpo\n<p>x</p>\n" + nested9 + "\n");
    // Se.rpt names itself with different case, so the self-inclusion check must compare names
    // without case. A, B and C form a three-step cycle.
    write("Se.rpt", "tipo: elenco\ncome: se.RPT\n");
    write("A.rpt", "come: B.rpt\ncolonna: A | A\n");
    write("B.rpt", "come: C.rpt\n");
    write("C.rpt", "come: A.rpt\n");
    // The relative path reduces to its file name, so only "passwd" is looked for among the
    // layouts, and it is not found.
    write("Fuori.rpt", "come: ../../../../etc/passwd\n");
    EXPECT_NO_THROW(Layout::load(dir.filePath("Otto.rpt")));  // sibling tables do not add up
    // Each message gives the line of the offending tag or include. For cycles it also gives the
    // whole chain, in the order followed.
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {
        {"Nove.rpt", "\"Nove.rpt\" non è valido (riga 4: tabelle annidate oltre 8 livelli)"},
        {"Se.rpt", "\"Se.rpt\" non è valido (riga 2: il modello \"se.RPT\" include se stesso (Se.rpt → se.RPT))"},
        {"A.rpt", "include se stesso (A.rpt → B.rpt → C.rpt → A.rpt)"},
        {"Fuori.rpt", "modello \"passwd\" non trovato"},
    };
    for (const Case& c : cases) {
        try {
            Layout::load(dir.filePath(c.file));
            ADD_FAILURE() << c.file;
        } catch (const LayoutError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << e.message().toStdString();
        }
    }
    // A request's name: its file name among the layouts, never the path.
    EXPECT_TRUE(FindLayoutFile(dir.filePath("Otto.rpt"), "/nessuna").isEmpty());
    EXPECT_TRUE(FindLayoutFile("../../../../etc/passwd", "/nessuna").isEmpty());
    // A name made of parent-directory steps alone gives nothing.
    EXPECT_TRUE(FindLayoutFile("..", "/nessuna").isEmpty());
}

}  // namespace
