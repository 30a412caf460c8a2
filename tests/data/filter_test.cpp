/*
 * Tests Dataset::setFilter, which narrows an open dataset to the rows that match a filter
 * expression. The syntax has quoted text with doubled quotes, like with * or % wildcards,
 * #day/month/year# dates, comma decimals, and/or/not and is null. The fixture fills prezziar with
 * quotes inside codes, mixed case and accents, a null price, and dates with and without a time. It
 * then sorts by Id so results read in Id order. Other tests filter joins and reference tables and
 * check bad filters: each throws a DatabaseError and the previous filter stays in force.
 */
#include "database_error.h"
#include "dataset.h"
#include "test_archive.h"

#include <gtest/gtest.h>

namespace {

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Connection& c = archive.connection();
        // The doubled quote stores codes such as A'1x. The SQL date literals here are month/day
        // with dots in the time, unlike the day/month used in the filters.
        c.execute("insert into prezziar (Id, Codice, Descrizione, Annullato, Prezzo, DataInserimento) values "
                  "(1, 'A''1x', 'Visita medica', 0, 50, #3/15/2024 10.00.00#), "
                  "(2, 'A''1y', 'VISITA domiciliare', 1, 80, #3/15/2024#), "
                  "(3, 'B2', 'Visita', 0, 30.5, #3/16/2024#), "
                  "(4, 'A''1z', 'Consulenza', 0, null, null), "
                  "(5, 'A''10', 'Èsame', 0, 12, #12/31/2024 23.59.59#)");
        c.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Contanti')");
        c.execute("insert into Scadenze (Id, DataScadenza, ModPagamento_Id, Importo) values "
                  "(1, #1/1/2024#, 1, 10), (2, #12/31/2024 18.00.00#, 1, 20), (3, #6/1/2024#, 2, 30), (4, #1/1/2025#, 1, 40)");
        services = std::make_unique<Dataset>(c, "Table1");
        services->setSql("select * from prezziar order by Descrizione");
        services->open();
        // Sorting by Id replaces the query's order by Descrizione, so each expected list is in Id
        // order.
        services->setSort("Id");
    }

    TestArchive archive;
    std::unique_ptr<Dataset> services;
};

TEST_F(FilterTest, FiltersOfTheWindowsSelectTheRightRows) {
    struct Case {
        const char* filter;
        QStringList ids;
    } cases[] = {
        {"annullato = false and Descrizione like 'vis*' and Codice like 'A''1*' and annullato = false", {"1"}},
        {"Annullato = 0", {"1", "3", "4", "5"}},
        {"Annullato = false", {"1", "3", "4", "5"}},
        {"Id = 3", {"3"}},
        {"Descrizione like 'VIS%'", {"1", "2", "3"}},
        {"Descrizione like '*sita*'", {"1", "2", "3"}},
        {"Descrizione = 'visita'", {"3"}},
        {"Descrizione like 'ès*'", {"5"}},  // accented capital matches its small letter
        {"Descrizione like 'esame'", {"5"}},  // accents are ignored, as by the sort
        {"Descrizione like 'ÉSAME'", {"5"}},
        {"Prezzo like '30,5*'", {"3"}},        // numbers by their plain digits
        {"Id like '5*'", {"5"}},
        {"DataInserimento >= #15/03/2024# and DataInserimento <#16/03/2024#", {"1", "2"}},
        {"DataInserimento <= #31/12/2024 23.59.59#", {"1", "2", "3", "5"}},
        {"Prezzo > 30 and Prezzo <= 50", {"1", "3"}},
        {"Prezzo >= 30,5 and Prezzo < 31", {"3"}},
        {"(Id = 1 or Id = 2) and not Annullato = true", {"1"}},
        {"Prezzo is null", {"4"}},
        {"", {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        services->setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(Column(*services, "Id"), c.ids) << c.filter;
    }
}

TEST_F(FilterTest, NumbersAndAccentsAreSearchedAsShown) {
    Connection& c = archive.connection();
    // Numero 12345 appears as 12.345 in the list, but the filter matches its plain digits. Importo
    // 1234.5 matches '*,50' because amounts are shown with two decimals.
    c.execute("insert into Scadenze (Id, Numero, Importo) values (10, 12345, 1234.5), (11, 99, 2)");
    c.execute("insert into Reparti (Id, Descrizione) values (1, 'Città di Agliè'), (2, 'Citta Nuova'), (3, 'Aglio')");
    Dataset deadlines(c, "d");
    deadlines.setSql("select * from Scadenze order by Id");
    deadlines.open();
    Dataset departments(c, "r");
    departments.setSql("select * from Reparti order by Id");
    departments.open();
    struct Case {
        Dataset* dataset;
        const char* filter;
        QStringList ids;
    } cases[] = {
        {&deadlines, "Numero like '1234*'", {"10"}},  // the list shows 12.345
        {&deadlines, "Importo like '1234,5*'", {"10"}},
        {&deadlines, "Importo like '*,50'", {"10"}},  // amounts keep their two decimals
        {&departments, "Descrizione like 'citta*'", {"1", "2"}},
        {&departments, "Descrizione like '*aglie'", {"1"}},
        {&departments, "Descrizione like 'CITTÀ*'", {"1", "2"}},
        {&departments, "Descrizione = 'citta nuova'", {"2"}},
    };
    for (const Case& k : cases) {
        k.dataset->setFilter(QString::fromUtf8(k.filter));
        EXPECT_EQ(Column(*k.dataset, "Id"), k.ids) << k.filter;
    }
    // Finding a row by its text still tells accented letters apart.
    departments.setFilter("");
    // locate ignores case but not accents, unlike the filters: the unaccented text fails, and the
    // capitals with accents succeed.
    EXPECT_FALSE(departments.locate("Descrizione", "citta di aglie"));
    EXPECT_TRUE(departments.locate("Descrizione", "CITTÀ DI AGLIÈ"));
}

TEST_F(FilterTest, FiltersOnJoinsAndReferenceTables) {
    Dataset deadlines(archive.connection(), "TableCercaScadenze");
    deadlines.setSql("SELECT Scadenze.Id, Scadenze.DataScadenza, ModPagamento.Descrizione AS ModalitaPagamento FROM Scadenze "
                     "LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id = ModPagamento.id order by Scadenze.DataScadenza");
    deadlines.open();
    // The filter can use the column alias ModalitaPagamento. The end date means midnight of 31/12,
    // so Id 2 at 18:00 is excluded, Id 4 falls in 2025 and Id 3 is paid 'Contanti'. Only Id 1
    // remains.
    deadlines.setFilter("DataScadenza >= #01/01/2024# and DataScadenza <= #31/12/2024# and ModalitaPagamento like 'Bon*'");
    EXPECT_EQ(Column(deadlines, "Id"), QStringList({"1"}));  // 31/12 18.00 lies after midnight
    deadlines.setFilter("Scadenze.Id = 3");
    EXPECT_EQ(Column(deadlines, "ModalitaPagamento"), QStringList({"Contanti"}));

    Dataset comuni(archive.connection(), "Table8");
    comuni.setSql("select * from Comuni order by Comune");
    comuni.open();
    // Comuni comes with the test archive, and the name with a doubled quote matches L'Aquila.
    comuni.setFilter("Comune ='L''Aquila'");
    EXPECT_EQ(Column(comuni, "Provincia"), QStringList({"AQ"}));

    archive.connection().execute("insert into Griglie (NomeComputer, NomeGriglia) values ('PC1', 'frmTrovaCap'), "
                                 "('PC2', 'frmTrovaCap'), ('PC1', 'Form2_Griglia')");
    Dataset grids(archive.connection(), "TableGriglie");
    grids.setSql("SELECT * from griglie");
    grids.open();
    grids.setFilter("NomeComputer = 'PC1' and NomeGriglia = 'frmTrovaCap'");
    ASSERT_EQ(grids.recordCount(), 1);
    EXPECT_EQ(grids.field("NomeComputer").toString(), "PC1");
}

TEST_F(FilterTest, BadFiltersAreErrorsAndKeepThePreviousFilter) {
    services->setFilter("Id = 3");
    const char* bad[] = {
        "Descrizione like 'vis*",           // unterminated
        "Descrizione like",                 // no value
        "Sconosciuto = 1",                  // no such field
        "Prezzo = 'abc'",                   // not a number for a currency field
        "DataInserimento > #31/02/2024#",   // no such date
        "(Id = 1",                          // parenthesis
        "Id = 1 and",                       // dangling
        "Id 1",                             // no operator
    };
    for (const char* f : bad) {
        try {
            services->setFilter(QString::fromUtf8(f));
            ADD_FAILURE() << "accepted: " << f;
        } catch (const DatabaseError& e) {
            // The error carries the rejected filter as its statement. The filter in force and its
            // single row stay unchanged.
            EXPECT_EQ(e.statement().toStdString(), f);
            EXPECT_TRUE(e.message().startsWith("Filtro non valido")) << e.message().toStdString();
        }
        EXPECT_EQ(services->filter(), "Id = 3");
        EXPECT_EQ(services->recordCount(), 1) << f;
    }
}

// Thousands of parentheses or "not"s would overflow the stack of the parser
// and of the evaluation: refused as any other bad filter.
TEST_F(FilterTest, DeepNestingIsABadFilter) {
    // 10000 nested parentheses, or 10000 nots, must be refused with the same "Filtro non valido"
    // error as other bad filters.
    const QString deep[] = {QString(10000, u'(') + QStringLiteral("Id = 3") + QString(10000, u')'),
                            QStringLiteral("not ").repeated(10000) + QStringLiteral("Id = 3")};
    for (const QString& f : deep) {
        try {
            services->setFilter(f);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("Filtro non valido")) << e.message().toStdString();
        }
    }
    // A depth a person writes is fine.
    services->setFilter(QString(20, u'(') + QStringLiteral("not not Id = 3") + QString(20, u')'));
    EXPECT_EQ(services->recordCount(), 1);
}

TEST_F(FilterTest, FilterSetBeforeOpenIsCheckedAtOpen) {
    Dataset ds(archive.connection(), "x");
    ds.setSql("select * from prezziar");
    ds.setFilter("Nessuno = 1");
    // setFilter does not check the field before open. open throws and leaves the dataset closed.
    EXPECT_THROW(ds.open(), DatabaseError);
    EXPECT_FALSE(ds.isOpen());
    ds.setFilter("Codice like 'a''1*'");
    ds.open();
    // The pattern ignores case, so 'a''1*' matches A'1x, A'1y, A'1z and A'10, which gives 4 rows.
    EXPECT_EQ(ds.recordCount(), 4);
}

}  // namespace
