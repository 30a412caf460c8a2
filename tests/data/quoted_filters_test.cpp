// Every filter text the windows build, applied to the dataset the window
// shows: which rows stay visible, in the dataset's order.

#include "labels.h"
#include "calendar_statements.h"
#include "database_error.h"
#include "dataset.h"
#include "form_db.h"
#include "helpers.h"
#include "test_archive.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct FilterCase {
    QString filter;
    QStringList visible;  // the checked column of each visible row
};

class QuotedFilters : public ::testing::Test {
protected:
    void SetUp() override {
        Connection& db = c();
        // One transaction: the fixture is written in one go.
        db.transaction([&] {
            db.execute("insert into prezziar (Id, Codice, Descrizione, Prezzo, categoria, Note, Annullato) values "
                       "(1, 'V01', 'Visita medica', 50, 'Visite', 'prima', false), "
                       "(2, 'V02', 'Visita domiciliare', 80, 'Visite', null, true), "
                       "(3, 'A''1x', 'Visita specialistica', 90, 'Visite', null, false), "
                       "(4, 'C''01', 'Consulenza fiscale', 120, 'Consulenze', 'su appuntamento', false)");
            db.execute("insert into AssociatiCategoria (ID, Descrizione) values (1, 'Ordinari'), (2, 'Sostenitori'), (3, 'Onorari')");
            db.execute("insert into Associati (Id, Nominativo, Cognome, Nome, NominativoVisualizzato, Comune, Provincia, "
                       "Cellulare, Personale, Note, Categoria_ID, Annullato) values "
                       "(1, null, 'Rossi', 'Mario', 'Rossi Mario - RSSMRA80A01H501U', 'Roma', 'RM', '3331234567', "
                       "'Bianchi Anna', 'abXc', 1, false), "
                       "(2, 'D''Angelo Servizi srl', null, null, 'D''Angelo Servizi srl', 'L''Aquila', 'AQ', null, "
                       "'Rossi Paolo', null, 2, false), "
                       "(3, null, 'Verdi', 'Luca', 'Verdi Luca', 'Milano', 'MI', '3339990000', 'Bianchi Anna', 'abc', 1, true), "
                       "(4, null, 'd''Amico', 'Laura', 'd''Amico Laura', 'Milano', 'MI', null, null, null, null, false)");
            db.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Contanti')");
            db.execute("insert into Scadenze (Id, Associato_ID, DataScadenza, DataPagamento, ModPagamento_Id, Dettagli, Importo) "
                       "values (1, 1, #1/31/2024#, #2/10/2024#, 1, 'bonifico gennaio', 50), "
                       "(2, 1, #3/31/2024#, null, 2, null, 120), "
                       "(3, 2, #12/31/2024#, #1/5/2025#, 1, 'd''acconto', 50), "
                       "(4, 4, #1/1/2025#, null, 1, null, 50), "
                       "(5, null, #6/1/2024#, null, null, null, 10)");
            db.execute("insert into Calendario (Id, Data, Personale, Associato, TipologiaCalendario, Note, Storico) values "
                       "(1, #3/15/2024 09.30.00#, 'Bianchi Anna', 'Rossi Mario', 'Visita', 'controllo', false), "
                       "(2, #3/15/2024 23.59.59#, 'Rossi Paolo', 'D''Angelo Servizi srl', 'Riunione', null, false), "
                       "(3, #3/16/2024#, 'Bianchi Anna', 'Verdi Luca', 'Visita', 'controllo annuale', false), "
                       "(4, #3/14/2024 23.59.59#, 'Rossi Paolo', 'Rossi Mario', 'Visita', null, false), "
                       "(5, #3/15/2024 12.00.00#, 'Bianchi Anna', 'Neri Anna', 'Visita', null, true), "
                       "(6, #12/31/2024 23.30.00#, 'Bianchi Anna', null, 'Riunione', 'fine anno', false)");
            db.execute("insert into Personale (Id, Personale, Cell, Indirizzo, Tel, Annullato) values "
                       "(1, 'Bianchi Anna', '3331112222', 'Via Po', '0111234', false), "
                       "(2, 'Rossi Paolo', '3479998888', null, null, false), "
                       "(3, 'Rossetti Carla', '3335556666', null, null, true), "
                       "(4, 'D''Urso Marco', null, null, null, false)");
            db.execute("insert into Bank (Id, Banca, Comune, Iban, Annullato) values "
                       "(1, 'Banca Alfa', 'Roma', 'IT60X0542811101000000123456', false), "
                       "(2, 'Banca Beta', 'Milano', 'IT11A0000000000000000000000', true), "
                       "(3, 'Cassa Gamma', 'Milano', 'IT02L1234512345123456789012', false), "
                       "(4, 'Banca dell''Adriatico', 'Ancona', 'IT99C0000000000000000000001', false)");
            db.execute("delete * from Indirizzi where Comune_ID = 66049");  // its one reference row
            db.execute("insert into Indirizzi (Comune_ID, Frazione, Indirizzo, Cap) values "
                       "(66049, 'Paganica', 'Via Aquilana', '67100'), (66049, 'Centro', 'Viale Crispi', '67100'), "
                       "(66049, 'Centro', 'Via Roma', '67100'), (66049, 'Sant''Elia', 'Via Fiume', '67100')");
            db.execute("insert into FasceEconomiche (Descrizione, Importo) values ('Quota base', 50), ('Quota ridotta', 25)");
            db.execute("insert into Avvisi (Descrizione, Testo) values ('Convocazione', 'x'), ('L''assemblea', 'y')");
            db.execute("insert into TipologiaCalendario (Descrizione) values ('Visita'), ('Riunione')");
            db.execute("insert into PrezziarCategorie (Id, Descrizione, parent_id) values "
                       "(1, 'Visite', null), (2, 'Consulenze', 1), (3, 'Cat''a', null)");
            db.execute("insert into Reparti (Descrizione) values ('Ambulatorio'), ('Segreteria')");
            db.execute("insert into TempoEtichette (NomeComputer, Prezziar_ID, Descrizione, Um) values "
                       "('PC1', 1, 'Visita medica', '2'), ('PC1', 4, 'Consulenza fiscale', '1'), ('PC2', 3, 'Visita specialistica', '1')");
            db.execute("insert into Griglie (NomeComputer, NomeGriglia, CampiUtente) values ('PC1', 'frmGrigliaAssociati', 'A|'), "
                       "('PC1', 'Form2_Griglia', 'B|'), ('PC2', 'frmGrigliaAssociati', 'C|')");
            db.execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
                       "('Scadenze', 'Importo', 'f', '10'), ('Associati', 'Sesso', 't', 'M'), ('Associati', 'Categoria_ID', 'n', '2')");
        });
    }

    Connection& c() { return archive.connection(); }

    std::unique_ptr<Dataset> open(const QString& name, const QString& sql) {
        auto ds = std::make_unique<Dataset>(c(), name);
        ds->setSql(sql);
        ds->open();
        return ds;
    }
    std::unique_ptr<Dataset> shared(const char* name) { return open(name, Tform_DB::designSql(name)); }

    static void Expect(Dataset& ds, const QString& column, const std::vector<FilterCase>& cases) {
        for (const FilterCase& k : cases) {
            try {
                ds.setFilter(k.filter);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            QStringList got;
            for (ds.first(); !ds.eof(); ds.next()) got << ds.field(column).toString();
            EXPECT_EQ(got.join(" | ").toStdString(), k.visible.join(" | ").toStdString())
                << k.filter.toStdString() << " on " << ds.name().toStdString();
        }
    }

    TestArchive archive;
};

TEST_F(QuotedFilters, ServicesGridAndItsCallers) {
    auto services = shared("Table1");  // Consulenza fiscale, Visita domiciliare, Visita medica, Visita specialistica
    Expect(*services, "Id",
           {
               {"", {"4", "2", "1", "3"}},
               // Left by the archive role, set by the start-up and by the pickers.
               {"Annullato = 0", {"4", "1", "3"}},
               {"Annullato = false", {"4", "1", "3"}},
               {"annullato = false", {"4", "1", "3"}},
               // Picker: base filter first, then the fields, then the hiding term.
               {"annullato = false and Descrizione like 'vis*' and Codice like 'A''1*' and annullato = false", {"3"}},
               // Archive role shows withdrawn services too.
               {"Descrizione like 'Visita*'", {"2", "1", "3"}},
               {"Descrizione like 'Vis*' and Codice like 'V*' and Note like 'pri*' and categoria like 'Vis*'", {"1"}},
               {"Descrizione like 'Visita*' and annullato = false", {"1", "3"}},
               {"Codice like 'C''0*'", {"4"}},
               {"categoria like 'cons*'", {"4"}},
           });

    // The label list of this computer, searched by description.
    auto labels = open("TableTempEtichette", LabelListSql("PC1"));
    Expect(*labels, "Prezziar_ID",
           {
               {"Descrizione like '" + QuoteSql("Visita") + "*'", {"1"}},
               {"Descrizione like 'c*'", {"4"}},
               {"", {"4", "1"}},
           });
}

TEST_F(QuotedFilters, MembersGridAndVCardImport) {
    auto members = shared("TableAssociati");  // d'Amico, D'Angelo, Rossi, Verdi
    Expect(*members, "Id",
           {
               {"", {"4", "2", "1", "3"}},
               {"NominativoVisualizzato like 'd''a*' and Provincia like 'MI*'", {"4"}},
               {"NominativoVisualizzato like 'd''a*'", {"4", "2"}},
               {"NominativoVisualizzato like 'Rossi*' and Comune like 'Roma*' and Cellulare like '333*' and Personale like "
                "'Bianchi*' and Provincia like 'RM*' and Note like 'ab*' and Categoria_ID = 1",
                {"1"}},
               {"Comune like 'Milano*' and Categoria_ID = 1", {"3"}},
               {"Categoria_ID = 2", {"2"}},
               {"Comune like 'L''Aq*'", {"2"}},
               {"Note like 'ab*'", {"1", "3"}},  // a member without notes never matches
               {"Annullato = 0", {"4", "2", "1"}},
               // Matching an imported card.
               {"Id = 1", {"1"}},
               {"Nominativo = '" + QuoteSql("D'Angelo Servizi srl") + "'", {"2"}},
               {"Cognome ='" + QuoteSql("d'Amico") + "' and Nome='Laura'", {"4"}},
               {"Cognome ='Rossi' and Nome='mario'", {"1"}},
           });

    auto categories = shared("TableCategorieAssociati");
    Expect(*categories, "Descrizione",
           {
               {"Descrizione like 'Ord*'", {"Ordinari"}},
               {"Descrizione ='ordinari'", {"Ordinari"}},  // the import finds the category whatever the case
               {"Descrizione ='Nuova'", {}},
           });
}

TEST_F(QuotedFilters, DeadlineScheduleFilters) {
    // The statement the main window gives the deadline list.
    auto open = this->open("TableCercaScadenze", DeadlineListSql(" where Scadenze.DataPagamento is Null "));
    Expect(*open, "Id",
           {
               {"", {"2", "5", "4"}},
               {"DataScadenza >= #01/04/2024#", {"5", "4"}},
               {"DataScadenza <= #31/03/2024#", {"2"}},
               {"DataScadenza >= #01/01/2024# and DataScadenza <= #31/12/2024#", {"2", "5"}},
               {"ModalitaPagamento like 'Cont*'", {"2"}},
               {"NominativoVisualizzato like 'd''a*'", {"4"}},
           });
    auto paid = this->open("TableCercaScadenze", DeadlineListSql(" where Scadenze.DataPagamento is not Null "));
    Expect(*paid, "Id",
           {
               {"DataScadenza >= #01/01/2024# and DataScadenza <= #31/12/2024# and ModalitaPagamento like 'Bon*'", {"1", "3"}},
               {"NominativoVisualizzato like '" + QuoteSql("D'Angelo") + "*'", {"3"}},
               {"Dettagli like 'd''acc*'", {"3"}},
               {"DataScadenza >= #01/01/2024# and NominativoVisualizzato like 'Rossi*' and Dettagli like 'bon*'", {"1"}},
           });
}

TEST_F(QuotedFilters, CalendarFilters) {
    auto calendar = shared("TableCalendario");  // current entries, newest first
    Expect(*calendar, "Id",
           {
               {"", {"6", "3", "2", "1", "4"}},
               // A day picked on the month calendar: that whole day, nothing of the next.
               {"Data >= #15/03/2024# and Data <#16/03/2024#", {"2", "1"}},
               {"Personale like 'Bianchi*' and Data >= #15/03/2024# and Data <#16/03/2024#", {"1"}},
               // The two date masks: the last day up to 23.59.59.
               {"Data >= #14/03/2024# and Data <= #15/03/2024 23.59.59#", {"2", "1", "4"}},
               {"Data <= #31/12/2024 23.59.59#", {"6", "3", "2", "1", "4"}},
               {"Data <= #15/03/2024#", {"4"}},
               {"Personale like 'Bianchi*' and Associato like 'Rossi*' and TipologiaCalendario like 'Vis*' and Note like "
                "'contr*'",
                {"1"}},
               {"Associato like 'D''Ang*'", {"2"}},
               {"TipologiaCalendario like 'Riu*'", {"6", "2"}},
               {"Note like 'contr*'", {"3", "1"}},
           });
    // History mode: the range statement, then the same filters.
    auto history = open("TableCalendario", CalendarSql(CalendarRangeClause(QDate(2024, 3, 15), QDate(2024, 3, 15))));
    Expect(*history, "Id",
           {
               {"", {"2", "5", "1"}},
               {"Personale like 'Bianchi*'", {"5", "1"}},
           });

    auto types = shared("TableTipologiaCalendario");
    Expect(*types, "Descrizione", {{"Descrizione like 'Vis*'", {"Visita"}}});
}

TEST_F(QuotedFilters, StaffGridAndVCardImport) {
    auto staff = shared("TablePersonale");  // Bianchi, D'Urso, Rossetti, Rossi
    Expect(*staff, "Id",
           {
               {"", {"1", "4", "3", "2"}},
               {"Annullato = false", {"1", "4", "2"}},
               {"Personale like 'Ro*' and Cell like '333*'", {"3"}},
               {"Personale like 'Ro*'", {"3", "2"}},
               {"Personale like 'Bi*' and Cell like '333*' and Indirizzo like 'Via*' and Tel like '011*'", {"1"}},
               {"Cell like '347*'", {"2"}},
               {"Personale like '" + QuoteSql("D'U") + "*'", {"4"}},
               {"Id = 2", {"2"}},
               {"Personale = 'Rossi Paolo'", {"2"}},
               {"Personale = 'rossi paolo'", {"2"}},
               {"Personale = '" + QuoteSql("D'Urso") + " " + QuoteSql("Marco") + "'", {"4"}},
           });
}

TEST_F(QuotedFilters, BanksMunicipalitiesAndStreets) {
    auto banks = shared("Table5");  // Banca Alfa, Banca dell'Adriatico, Cassa Gamma
    Expect(*banks, "Id",
           {
               {"Banca like 'Banca*'", {"1", "4"}},
               {"Banca like 'Banca*' and Iban like 'IT60*' and Comune like 'Roma*'", {"1"}},
               {"Iban like 'IT*' and Comune like 'Mil*'", {"3"}},  // the cancelled bank is not in the list
               {"Banca like 'Banca dell''A*'", {"4"}},
           });

    auto places = shared("Table8");
    Expect(*places, "Comune",
           {
               {"Comune like 'L''Aq*'", {"L'Aquila"}},
               {"Comune like 'Romano*'", {"Romano Canavese", "Romano d'Ezzelino", "Romano di Lombardia"}},
               {"Comune like 'Romano d''*'", {"Romano d'Ezzelino"}},
               {"Comune like 'Roma*' and Provincia like 'RM*'", {"Roma"}},
               {"COD_ISTAT like '058091*' and CODICE_F like 'H501*'", {"Roma"}},
               {"Cap like '67100*'", {"L'Aquila"}},
               {"Comune like 'Aquila*' and Provincia like 'IM*'", {"Aquila d'Arroscia"}},
               // The vCard import's lookup of a municipality by name.
               {"Comune ='" + QuoteSql("L'Aquila") + "'", {"L'Aquila"}},
               {"Comune ='roma'", {"Roma"}},
           });

    auto streets = open("TableIndirizzi",
                        "SELECT id_cap, Frazione, NumeroCivico, Indirizzi.Cap, Comune_ID, Indirizzo, Comuni.Comune FROM "
                        "Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where Comune = '" +
                            QuoteSql("L'Aquila") + "' order by Frazione, Indirizzo");
    Expect(*streets, "Indirizzo",
           {
               {"", {"Via Roma", "Viale Crispi", "Via Aquilana", "Via Fiume"}},
               {"Frazione like 'Cen*'", {"Via Roma", "Viale Crispi"}},
               {"Frazione like 'Cen*' and Indirizzo like 'Viale*'", {"Viale Crispi"}},
               {"Indirizzo like 'Via A*'", {"Via Aquilana"}},
               {"Frazione like 'Sant''E*'", {"Via Fiume"}},
           });
}

TEST_F(QuotedFilters, DescriptionSearchesOfTheSmallArchives) {
    struct Case {
        const char* dataset;
        QString filter;
        QStringList visible;
    };
    const std::vector<Case> cases = {
        {"TableFasceEconomiche", "Descrizione like 'Quota r*'", {"Quota ridotta"}},
        {"TableAvvisi", "Descrizione like 'Conv*'", {"Convocazione"}},
        {"TableAvvisi", "Descrizione like '" + QuoteSql("l'a") + "*'", {"L'assemblea"}},
        {"TableModPaga", "Descrizione like 'Bon*'", {"Bonifico"}},
        {"TableCategoriePrezziar", "Descrizione like 'Cat''a*'", {"Cat'a"}},
        {"TableCategoriePrezziar", "Descrizione like 'C*'", {"Cat'a", "Consulenze"}},
        {"TableReparti", "Descrizione like 'amb*'", {"Ambulatorio"}},
    };
    for (const Case& k : cases) {
        auto ds = shared(k.dataset);
        Expect(*ds, "Descrizione", {{k.filter, k.visible}});
    }

    // The higher-category box: the other categories, then the parent by key.
    auto others = open("others", "SELECT * from PrezziarCategorie WHERE Id <> " + QString::number(2) + " order by Descrizione");
    Expect(*others, "Descrizione", {{"Id = " + QString::number(1), {"Visite"}}, {"Id = 2", {}}});
}

TEST_F(QuotedFilters, LayoutsAndDefaultsOfThisComputer) {
    auto mine = open("TableGriglie", "select * from Griglie where NomeComputer ='PC1'");
    auto all = shared("TableGriglie");
    for (Dataset* ds : {mine.get(), all.get()})
        Expect(*ds, "CampiUtente",
               {
                   {"NomeComputer = 'PC1' and NomeGriglia = 'frmGrigliaAssociati'", {"A|"}},
                   {"NomeComputer = 'PC1' and NomeGriglia = 'frmScadenziario_Griglia'", {}},
               });
    Expect(*all, "CampiUtente", {{"NomeComputer = 'PC2' and NomeGriglia = 'frmGrigliaAssociati'", {"C|"}}});

    auto defaults = shared("TablePersonalizzazioni");
    Expect(*defaults, "NomeCampo",
           {
               {"NomeTabella = 'Associati'", {"Categoria_ID", "Sesso"}},
               {"NomeTabella = 'Calendario'", {}},
           });
}

// Texts a window can build that no row can satisfy are refused with a
// message, never taken as "all rows".
TEST_F(QuotedFilters, FiltersOnMissingColumnsOrBadKeysAreRefused) {
    auto deadlines = open("TableCercaScadenze",
                          "SELECT Scadenze.Id, Scadenze.DataScadenza, ModPagamento.Descrizione AS ModalitaPagamento FROM "
                          "Scadenze LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id = ModPagamento.id");
    auto members = shared("TableAssociati");
    struct Case {
        Dataset* ds;
        const char* filter;
    } cases[] = {
        {deadlines.get(), "Iban like 'IT*'"},          // the list carries no IBAN
        {members.get(), "Id = abc-123"},               // a card UID without the program's prefix
        {members.get(), "Id = quorvixppa42"},
    };
    for (const Case& k : cases) {
        k.ds->setFilter("");
        const int all = k.ds->recordCount();
        try {
            k.ds->setFilter(k.filter);
            ADD_FAILURE() << "accepted: " << k.filter;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("Filtro non valido")) << e.message().toStdString();
        }
        EXPECT_EQ(k.ds->filter(), "");
        EXPECT_EQ(k.ds->recordCount(), all);
    }
}

}  // namespace
