// Every statement the windows issue, run against a real archive: what it
// selects (rows, order, joined values) or what it changes.

#include "database_error.h"
#include "dataset.h"
#include "form_db.h"
#include "helpers.h"
#include "test_archive.h"
#include "values.h"

#include <QDate>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString kThisPc = QStringLiteral("PC1");
const QString kOtherPc = QStringLiteral("PC2");

QString Text(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("null");
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return CanonicalDateText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

struct Col {
    QString name;
    QStringList values;  // one per row, in the order the statement returns them
};

struct Select {
    QString sql;
    std::vector<Col> expect;
    // A statement without ORDER BY fixes no order: rows are compared sorted
    // by the first expected column.
    bool ordered = true;
};

struct Change {
    QString sql;
    int changed;
    QString check;  // a query that shows the effect
    std::vector<Col> expect;
};

void CheckRows(const QueryResult& r, const std::vector<Col>& expect, bool ordered, const QString& sql) {
    std::vector<int> order(r.rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (!ordered && !expect.empty()) {
        const int key = r.columnIndex(expect.front().name);
        if (key >= 0)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return Text(r.rows[a][key]) < Text(r.rows[b][key]); });
    }
    for (const Col& col : expect) {
        const int ci = r.columnIndex(col.name);
        if (ci < 0) {
            ADD_FAILURE() << "no column " << col.name.toStdString() << " in: " << sql.toStdString();
            continue;
        }
        QStringList got;
        for (int i : order) got << Text(r.rows[i][ci]);
        EXPECT_EQ(got.join(" | ").toStdString(), col.values.join(" | ").toStdString())
            << col.name.toStdString() << " of: " << sql.toStdString();
    }
}

class Statements : public ::testing::Test {
protected:
    void SetUp() override {
        Connection& db = c();
        // One transaction: the fixture is written in one go.
        db.transaction([&] {
            db.execute("update ditta set RagSoc = 'Associazione Quorvix', Via = 'Via Roma', Comune = 'Roma', "
                       "Provincia = 'RM', Cap = '00118', Numero = '1'");
            db.execute("update TipoEsportazioniCrystalReport set Attivo = false where Descrizione = 'Testo (TXT)'");
            db.execute("insert into AssociatiCategoria (ID, Descrizione, ColoreCategoria) values "
                       "(1, 'Ordinari', 255), (2, 'Sostenitori', 65280), (3, 'Onorari', 16711680)");
            db.execute("insert into FasceEconomiche (ID, Descrizione, Importo) values "
                       "(1, 'Quota base', 50), (2, 'Quota ridotta', 25.5), (3, 'Quota piena', 50)");
            db.execute("insert into Personale (Id, Personale, Codice, Indirizzo, Numero, Comune_Id, Tel, Cell, Email, Annullato) "
                       "values (1, 'Bianchi Anna', 'P01', 'Via Po', '3', 1272, '0111234', '3331112222', 'anna@example.it', false), "
                       "(2, 'Rossi Paolo', 'P02', null, null, null, null, '3479998888', null, false), "
                       "(3, 'Esposito Carla', 'P03', null, null, 66049, null, null, null, true)");
            db.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Contanti')");
            db.execute("insert into Bank (Id, Banca, Comune, Iban, Annullato) values "
                       "(1, 'Banca Alfa', 'Roma', 'IT60X0542811101000000123456', false), (2, 'Banca Beta', 'Milano', null, true), "
                       "(3, 'Cassa Gamma', 'Milano', 'IT02L1234512345123456789012', false)");
            db.execute("insert into Reparti (Id, Descrizione, Numero) values (1, 'Segreteria', '1'), (2, 'Ambulatorio', '2')");
            db.execute("insert into PrezziarCategorie (Id, Descrizione, parent_id) values "
                       "(1, 'Visite', null), (2, 'Consulenze', 1), (3, 'Cat''a', null)");
            db.execute("insert into prezziar (Id, Codice, Descrizione, Prezzo, Reparto, Reparto_id, categoria_id, categoria, "
                       "DataInserimento, Note, Annullato) values "
                       "(1, 'V01', 'Visita medica', 50, 'Ambulatorio', 2, 1, 'Visite', #1/15/2024#, null, false), "
                       "(2, 'V02', 'Visita domiciliare', 80, 'Ambulatorio', 2, 1, 'Visite', #2/1/2024#, null, true), "
                       "(3, 'C''01', 'Consulenza fiscale', 120, 'Segreteria', 1, 2, 'Consulenze', #3/1/2024#, 'su appuntamento', false), "
                       "(4, 'Q01', 'Quota associativa', 50, 'Segreteria', 1, null, null, #1/1/2024#, 'annuale', false)");
            // Members: a person, a company with an apostrophe, a cancelled person
            // sharing tax code and VAT number with them, a person without category.
            db.execute(
                "insert into Associati (Id, Nominativo, Cognome, Nome, NominativoVisualizzato, NominativoDocumenti, CodFiscale, Iva, "
                "Sesso, DataNascita, Via, Numero, Cap, Comune, Comune_id, Provincia, ComuneNascita, ComuneNascita_id, Nazionalita_id, "
                "Categoria_ID, ColoreCategoria, NumeroColore, FasciaEconomica_id, Personale_id, Personale, Pagamento_ID, Note, "
                "Cellulare, Telefono, EMail, DittaIndividuale, Annullato) values "
                "(1, null, 'Rossi', 'Mario', 'Rossi Mario - RSSMRA80A01H501U', 'Rossi Mario', 'RSSMRA80A01H501U', null, 'M', "
                "#5/3/1980#, 'Via Appia', '10', '00118', 'Roma', 58091, 'RM', 'Milano', 15146, 380, 1, 0, 16777215, 1, 1, "
                "'Bianchi Anna', 1, 'abXc controllo', '3331234567', '06123456', 'mario@example.it', false, false), "
                "(2, 'D''Angelo Servizi srl', null, null, 'D''Angelo Servizi srl', 'D''Angelo Servizi srl', null, '12345678903', "
                "'F', null, 'Corso Federico II', '5', '67100', 'L''Aquila', 66049, 'AQ', null, null, null, 2, 0, 16777215, 2, 2, "
                "'Rossi Paolo', 2, null, null, null, 'info@dangelo.it', true, false), "
                "(3, null, 'Verdi', 'Luca', 'Verdi Luca', 'Verdi Luca', 'RSSMRA80A01H501U', '12345678903', 'M', null, null, null, "
                "'00118', 'Roma', 58091, 'RM', null, null, 380, 1, 0, 16777215, 1, 1, 'Bianchi Anna', null, null, null, null, "
                "null, false, true), "
                "(4, null, 'Neri', 'Anna', 'Neri Anna', 'Neri Anna', null, null, 'F', #7/20/1990#, 'Via Dante', '7', '20121', "
                "'Milano', 15146, 'MI', null, null, null, null, null, 16777215, null, null, null, null, 'abc', null, null, null, "
                "false, false)");
            db.execute("insert into AssociatiServizi (Id, Associato_ID, Prezziar_ID, Note) values "
                       "(1, 1, 1, 'prima visita'), (2, 1, 3, null), (3, 2, 4, null), (4, 3, 1, null)");
            db.execute("insert into AssociatiFiles (ID, Associato_ID, Data, Descrizione, NomeFile, Estensione, Percorso, DimensioneKB) "
                       "values (1, 1, #2/1/2024#, 'Contratto', 'contratto.pdf', 'pdf', '/doc/contratto.pdf', 12), "
                       "(2, 1, #3/1/2024#, 'Privacy', 'privacy.pdf', 'pdf', '/doc/privacy.pdf', 3), "
                       "(3, 2, #1/10/2024#, 'Visura', 'visura.pdf', 'pdf', '/doc/visura.pdf', 40)");
            // Deadlines: paid, open, paid with the 30/12/1899 placeholder (unpaid),
            // paid with Pagato left false, paid by the cancelled member, paid in
            // 2025, open without member or due date but Pagato left true, future.
            db.execute("insert into Scadenze (Id, Numero, Anno, Associato_ID, Prezziar_ID, Servizio, Tipo, DataScadenza, Importo, "
                       "DataPagamento, Pagato, ModPagamento_Id, Dettagli, Note) values "
                       "(1, 1, 2024, 1, 1, 'Visita medica', null, #1/31/2024#, 50, #2/10/2024 10.30.00#, true, 1, 'bonifico gennaio', null), "
                       "(2, null, 2024, 1, 3, 'Consulenza fiscale', 'Rata', #3/31/2024#, 120, null, false, 2, null, 'seconda rata'), "
                       "(3, null, 2024, 2, 4, 'Quota associativa', null, #2/15/2024#, 50, #12/30/1899#, false, 1, null, null), "
                       "(4, 2, 2024, 2, 4, 'Quota associativa', null, #1/31/2025#, 50, #3/31/2024 18.00.00#, false, 1, 'anticipo', null), "
                       "(5, 3, 2024, 3, 1, 'Visita medica', null, #1/15/2024#, 50, #3/15/2024#, true, 2, null, null), "
                       "(6, 1, 2025, 1, 1, 'Visita medica', null, #6/30/2025#, 50, #1/10/2025#, true, 2, null, null), "
                       "(7, null, null, null, null, 'Senza associato', null, null, 10, null, true, null, null, null), "
                       "(8, null, 2099, 2, 4, 'Quota associativa', null, #12/31/2099#, 50, null, false, null, null, null)");
            db.execute("insert into TipologiaCalendario (Id, Descrizione) values (1, 'Visita'), (2, 'Riunione')");
            db.execute("insert into Colori (Id, Descrizione, NumeroColore) values (1, 'Rosso', 255), (2, 'Blu', 16711680)");
            // Calendar: copies of names are stale on purpose ('Rossi M.', 'Bianchi A.').
            const QString y = QString::number(year);
            db.execute("insert into Calendario (Id, Data, DataAvviso, Associato_ID, Associato, Personale_Id, Personale, "
                       "TipologiaCalendario, Note, Conclusa, Storico) values "
                       "(1, #3/1/2024 09.30.00#, #2/28/2024#, 1, 'Rossi M.', 1, 'Bianchi A.', 'Visita', 'controllo', true, false), "
                       "(2, #3/15/2024 23.59.59#, #3/10/2024#, 2, 'D''Angelo Servizi srl', 2, 'Rossi Paolo', 'Riunione', null, false, false), "
                       "(3, #3/16/2024#, null, 3, 'Verdi Luca', 1, 'Bianchi A.', 'Visita', null, false, false), "
                       "(4, #2/29/2024 23.59.59#, #1/1/2099#, 1, 'Rossi M.', 2, 'Rossi Paolo', 'Visita', null, true, true), "
                       "(5, #1/1/" + y + "#, null, null, null, 1, 'Bianchi A.', 'Riunione', 'interna', false, true), "
                       "(6, #6/1/" + y + " 10.00.00#, #1/1/2099#, 4, 'Neri Anna', 2, 'Rossi Paolo', 'Visita', null, true, false)");
            db.execute("insert into Avvisi (Id, Descrizione, Testo) values (1, 'Convocazione', 'Assemblea dei soci'), "
                       "(2, 'Auguri', 'Buone feste')");
            // Work tables of two computers.
            db.execute("insert into TempAvvisi (Id, NomeComputer, Testo) values (1, 'PC1', 'Avviso PC1'), (2, 'PC2', 'Avviso PC2')");
            db.execute("insert into TempAvvisiAssociati (NomeComputer, Associato_ID) values ('PC1', 1), ('PC1', 2), ('PC2', 1)");
            db.execute("insert into TempStampa (NomeComputer, NomeProgramma, NomeReport) values "
                       "('PC1', 'Quorvix', 'Servizi.rpt'), ('PC2', 'Quorvix', 'Personale.rpt')");
            db.execute("insert into TempoEtichette (NomeComputer, Prezziar_ID, Codice, Descrizione, Prezzo, Um) values "
                       "('PC1', 1, 'V01', 'Visita medica', 50, '2'), ('PC1', 3, 'C''01', 'Consulenza fiscale', 120, '1'), "
                       "('PC2', 1, 'V01', 'Visita medica', 50, '5')");
            db.execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, Codice, Descrizione, Prezzo) values "
                       "('PC1', 1, 'V01', 'Visita medica', 50), ('PC1', 1, 'V01', 'Visita medica', 50), "
                       "('PC2', 4, 'Q01', 'Quota associativa', 50)");
            db.execute("insert into Griglie (NomeComputer, NomeGriglia, CampiUtente) values ('PC1', 'frmGrigliaAssociati', 'A|'), "
                       "('PC1', 'Form2_Griglia', 'Codice|'), ('PC2', 'frmGrigliaAssociati', 'B|')");
            db.execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
                       "('Scadenze', 'Importo', 'f', '10,5'), ('Associati', 'Sesso', 't', 'M'), ('Associati', 'Categoria_ID', 'n', '2')");
            // Streets of two municipalities whose names carry an apostrophe
            // (in place of their one reference row each).
            db.execute("delete * from Indirizzi where Comune_ID = 66049 or Comune_ID = 8003");
            db.execute("insert into Indirizzi (Comune_ID, Frazione, Indirizzo, NumeroCivico, Cap) values "
                       "(66049, 'Paganica', 'Via Aquilana', null, '67100'), (66049, 'Centro', 'Via Roma', '1-99', '67100'), "
                       "(8003, null, 'Via Unica', null, '18020')");
        });
    }

    Connection& c() { return archive.connection(); }

    void ExpectSelects(const std::vector<Select>& cases) {
        for (const Select& s : cases) {
            try {
                CheckRows(c().query(s.sql), s.expect, s.ordered, s.sql);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }

    // Each change runs in its own transaction, rolled back afterwards, so the
    // cases all start from the fixture.
    void ExpectChanges(const std::vector<Change>& cases) {
        for (const Change& ch : cases) {
            c().begin();
            try {
                EXPECT_EQ(c().execute(ch.sql), ch.changed) << ch.sql.toStdString();
                CheckRows(c().query(ch.check), ch.expect, true, ch.sql + " / " + ch.check);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
            c().rollback();
        }
    }

    TestArchive archive;
    const int year = QDate::currentDate().year();
};

// ---------------------------------------------------------------- start-up

TEST_F(Statements, StartUpClearsOnlyThisComputersWorkRows) {
    const QString tail = kThisPc + "'";
    ExpectChanges({
        {"delete * from TempoEtichette where NomeComputer ='" + tail, 2,
         "select NomeComputer, Um from TempoEtichette", {{"NomeComputer", {"PC2"}}, {"Um", {"5"}}}},
        {"delete * from TempAvvisi where NomeComputer ='" + tail, 1, "select Testo from TempAvvisi", {{"Testo", {"Avviso PC2"}}}},
        {"delete * from TempAvvisiAssociati where NomeComputer ='" + tail, 2,
         "select NomeComputer, Associato_ID from TempAvvisiAssociati", {{"NomeComputer", {"PC2"}}, {"Associato_ID", {"1"}}}},
        {"delete * from TempStampa where NomeComputer ='" + tail, 1,
         "select NomeReport from TempStampa", {{"NomeReport", {"Personale.rpt"}}}},
        {"delete * from TempoEtichetteStatiche where NomeComputer ='" + tail, 2,
         "select NomeComputer from TempoEtichetteStatiche", {{"NomeComputer", {"PC2"}}}},
        // The label print spells the column in lower case.
        {"delete * from TempoEtichetteStatiche WHERE nomeComputer = '" + tail, 2,
         "select NomeComputer from TempoEtichetteStatiche", {{"NomeComputer", {"PC2"}}}},
    });
}

TEST_F(Statements, StartUpBringsPaidAndHistoryFlagsUpToDate) {
    const QString jan1 = "01/01/" + QString::number(year);
    ExpectChanges({
        // Deadline 4 has a payment date but Pagato false. The 30/12/1899
        // placeholder of deadline 3 counts as a date for this text (as in Jet).
        {"UPDATE Scadenze SET Pagato = true where Pagato = false and DataPagamento Is Not Null", 2,
         "select Id from Scadenze where Pagato = true order by Id", {{"Id", {"1", "3", "4", "5", "6", "7"}}}},
        // Deadline 7 has Pagato true without a payment date.
        {"UPDATE Scadenze SET Pagato = false where Pagato = true and DataPagamento Is Null", 1,
         "select Id from Scadenze where Pagato = false order by Id", {{"Id", {"2", "3", "4", "7", "8"}}}},
        // The forms that treat a payment date before 1900 as no payment.
        {"UPDATE Scadenze SET Pagato = true where Pagato = false and DataPagamento >= #01/01/1900#", 1,
         "select Id from Scadenze where Pagato = true order by Id", {{"Id", {"1", "4", "5", "6", "7"}}}},
        {"UPDATE Scadenze SET Pagato = false where Pagato = true and (DataPagamento Is Null or DataPagamento < #01/01/1900#)", 1,
         "select Id from Scadenze where Pagato = false order by Id", {{"Id", {"2", "3", "4", "7", "8"}}}},
        // Entry 1 is done and dated last year; entry 4 is history already;
        // entry 6 is done but dated this year.
        {"UPDATE Calendario SET Storico = true where Conclusa=true and Storico = false and Data < #" + jan1 + "#", 1,
         "select Id from Calendario where Storico = true order by Id", {{"Id", {"1", "4", "5"}}}},
        // Entry 5 is dated 1 January of this year, at midnight: it comes back.
        {"UPDATE Calendario SET Storico = false where Conclusa=false and Storico = true and Data >= #" + jan1 + "#", 1,
         "select Id from Calendario where Storico = true order by Id", {{"Id", {"4"}}}},
    });
}

// A window may pass today's date as a parameter: the statements' date
// literals must then compare with it as with any other stored date.
TEST_F(Statements, DatesBoundAsParametersMeetTheDateLiterals) {
    const QDate jan1(year, 1, 1);
    c().execute("insert into Calendario (Id, Data, Conclusa, Storico) values (9, ?, false, true)", {jan1});
    c().execute("insert into Scadenze (Id, DataScadenza, DataPagamento) values (9, ?, ?)", {jan1, QDate(2024, 3, 31)});
    const QString jan1Literal = "01/01/" + QString::number(year);
    ExpectChanges({
        {"UPDATE Calendario SET Storico = false where Conclusa=false and Storico = true and Data >= #" + jan1Literal + "#", 2,
         "select Id from Calendario where Storico = false and Data >= #" + jan1Literal + "# order by Id",
         {{"Id", {"5", "6", "9"}}}},
    });
    ExpectSelects({
        {"select Id from Scadenze where DataScadenza = #" + JetDate(jan1) + "#", {{"Id", {"9"}}}},
        {"select Id, Year(DataPagamento) as Anno from Scadenze where DataPagamento >= #3/31/2024# and DataPagamento <= #3/31/2024 23.59.59#",
         {{"Id", {"4", "9"}}, {"Anno", {"2024", "2024"}}}, false},
    });
}

TEST_F(Statements, PerComputerDatasetsHoldOnlyThisComputersRows) {
    const QString tail = kThisPc + "'";
    ExpectSelects({
        {"select * from TempoEtichette where NomeComputer ='" + tail + " ORDER BY Descrizione",
         {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}, {"Um", {"1", "2"}}}},
        {"select * from Griglie where NomeComputer ='" + tail, {{"NomeGriglia", {"Form2_Griglia", "frmGrigliaAssociati"}}}, false},
        {"select * from TempStampa where NomeComputer ='" + tail, {{"NomeReport", {"Servizi.rpt"}}}},
        {"select top 1 * from TempAvvisi where NomeComputer ='" + tail, {{"Testo", {"Avviso PC1"}}}},
        {"select * from TempAvvisiAssociati where NomeComputer ='" + tail, {{"Associato_ID", {"1", "2"}}}, false},
        {"select top 1 * from TempAvvisi where NomeComputer ='" + kOtherPc + "'", {{"Testo", {"Avviso PC2"}}}},
        {"select top 1 * from TempAvvisi where NomeComputer ='NUOVO'", {{"Testo", {}}}},
    });
}

TEST_F(Statements, SharedDatasetsOpenWithTheirDesignStatements) {
    const int comuni = c().query("select count(*) as n from Comuni").value(0, "n").toInt();
    struct Case {
        const char* dataset;
        int rows;
        const char* column;  // checked on every row, in order (nullptr: count only)
        QStringList values;
    };
    const std::vector<Case> cases = {
        {"Table1", 4, "Descrizione", {"Consulenza fiscale", "Quota associativa", "Visita domiciliare", "Visita medica"}},
        {"Table5", 2, "Banca", {"Banca Alfa", "Cassa Gamma"}},
        {"Table8", comuni, nullptr, {}},
        {"Table12", 1, "RagSoc", {"Associazione Quorvix"}},
        {"TableOpzioni", 1, nullptr, {}},
        {"TableModPaga", 2, "Descrizione", {"Bonifico", "Contanti"}},
        // A missing due date sorts first, as in Jet.
        {"TableScadenze", 1, "Id", {"7"}},
        {"TablePersonale", 3, "Personale", {"Bianchi Anna", "Esposito Carla", "Rossi Paolo"}},
        {"TableTempEtichette", 3, nullptr, {}},
        {"TableProvince", 107, nullptr, {}},
        {"TableRegioni", 20, nullptr, {}},
        {"TableReparti", 2, "Descrizione", {"Ambulatorio", "Segreteria"}},
        {"TablePersonalizzazioni", 3, "NomeCampo", {"Categoria_ID", "Sesso", "Importo"}},
        {"TableColori", 2, "Descrizione", {"Blu", "Rosso"}},
        {"TableNazioni", 249, nullptr, {}},
        {"TableIndirizzi", 1, nullptr, {}},
        {"TableCategoriePrezziar", 3, "Descrizione", {"Cat'a", "Consulenze", "Visite"}},
        {"TableGriglie", 3, nullptr, {}},
        {"TableTempStampa", 2, nullptr, {}},
        {"TableCercaScadenze", 1, "Id", {"7"}},
        {"TableTipoEsportazioniCrystalReport", 6, "Descrizione",
         {"Excel (XLS)", "Pagina web (HTML)", "PDF", "Rich Text (RTF)", "Valori separati (CSV)", "Word (DOC)"}},
        {"TableCalendario", 4, "Id", {"6", "3", "2", "1"}},
        {"TableTipologiaCalendario", 2, "Descrizione", {"Riunione", "Visita"}},
        {"TableMesi", 12, "Numero", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {"TableCategorieAssociati", 3, "Descrizione", {"Onorari", "Ordinari", "Sostenitori"}},
        {"TableAssociati", 4, "Id", {"2", "4", "1", "3"}},
        {"TableAssociatiServizi", 0, nullptr, {}},  // no member chosen yet
        {"TableAssociatiFiles", 1, nullptr, {}},
        {"TableFasceEconomiche", 3, "Descrizione", {"Quota ridotta", "Quota base", "Quota piena"}},
        {"TableAvvisi", 2, "Descrizione", {"Auguri", "Convocazione"}},
        {"TableTempAvvisi", 1, nullptr, {}},
        {"TableTempAvvisiAssociati", 1, nullptr, {}},
    };
    // Every dataset of the data module has its case.
    Tform_DB form;
    for (Dataset* d : form.datasets())
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const Case& k) { return d->name() == k.dataset; }))
            << d->name().toStdString();

    for (const Case& k : cases) {
        const QString sql = Tform_DB::designSql(k.dataset);
        Dataset ds(c(), k.dataset);
        ds.setSql(sql);
        try {
            ds.open();
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(ds.recordCount(), k.rows) << sql.toStdString();
        if (!k.column) continue;
        QStringList got;
        for (ds.first(); !ds.eof(); ds.next()) got << Text(ds.field(k.column));
        EXPECT_EQ(got.join(" | ").toStdString(), k.values.join(" | ").toStdString()) << sql.toStdString();
    }
}

TEST_F(Statements, IdentityIsTheKeyJustInsertedOnThisConnection) {
    Connection other;
    other.open(archive.path());
    c().execute("insert into Reparti (Descrizione) values ('Nuovo')");
    const qint64 mine = c().query("select Id from Reparti where Descrizione = 'Nuovo'").value(0, "Id").toLongLong();
    // Another workstation inserting afterwards does not change this connection's answer.
    other.execute("insert into Reparti (Descrizione) values ('Altro')");
    const QueryResult r = c().query("SELECT @@IDENTITY as ID;");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, "ID").toLongLong(), mine);
    EXPECT_GT(other.query("SELECT @@IDENTITY as ID;").value(0, "ID").toLongLong(), mine);

    // The way the save helper reads it: a dataset whose statement is the query.
    c().execute("insert into Avvisi (Descrizione) values ('Terzo')");
    Dataset identity(c(), "identity");
    identity.setSql("SELECT @@IDENTITY as ID;");
    identity.open();
    EXPECT_EQ(identity.field("ID").toLongLong(),
              c().query("select Id from Avvisi where Descrizione = 'Terzo'").value(0, "Id").toLongLong());
    // The newest row, as the deadline schedule reloads it after "Aggiungi".
    c().execute("insert into Scadenze (Servizio) values ('nuova')");
    ExpectSelects({{"Select top 1 * from Scadenze order by id desc", {{"Servizio", {"nuova"}}}}});
}

// Rows added through the datasets the windows open on their own statements
// land in the right table, with their new key current.
TEST_F(Statements, RowsAddedThroughTheWindowsStatements) {
    // A computer without its notice row gets one at connection time.
    Dataset notice(c(), "TableTempAvvisi");
    notice.setSql("select top 1 * from TempAvvisi where NomeComputer ='PC3'");
    notice.open();
    ASSERT_TRUE(notice.isEmpty());
    notice.append();
    notice.setField("NomeComputer", "PC3");
    ASSERT_TRUE(SaveAndRelocate(notice, "Id"));
    EXPECT_EQ(notice.recordCount(), 1);
    EXPECT_GT(notice.field("Id").toInt(), 2);

    // A service added to member 1 on the member record's services page.
    Dataset services(c(), "TableAssociatiServizi");
    services.setSql("SELECT prezziar.Descrizione, prezziar.Prezzo, AssociatiServizi.* "
                    " FROM AssociatiServizi INNER JOIN prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id where "
                    "Associato_ID = 1 order by Descrizione");
    services.open();
    services.append();
    services.setField("Associato_ID", 1);
    services.setField("Prezziar_ID", 4);
    ASSERT_TRUE(SaveAndRelocate(services, "ID"));
    EXPECT_EQ(services.field("Descrizione").toString(), "Quota associativa");
    EXPECT_EQ(services.recordCount(), 3);

    // A deadline made from the schedule, then reloaded as the newest row.
    Dataset deadline(c(), "TableScadenze");
    deadline.setSql(Tform_DB::designSql("TableScadenze"));
    deadline.open();
    deadline.append();
    deadline.setField("Pagato", false);
    deadline.setField("DataScadenza", QDate(2024, 5, 2));
    ASSERT_TRUE(PostAndRelocate(deadline, "Id"));
    deadline.setSql("Select top 1 * from Scadenze order by id desc");
    deadline.open();
    EXPECT_EQ(Text(deadline.field("DataScadenza")), "2024-05-02 00:00:00");

    ExpectSelects({
        {"select NomeComputer from TempAvvisi order by Id", {{"NomeComputer", {"PC1", "PC2", "PC3"}}}},
        {"select Prezziar_ID from AssociatiServizi where Associato_ID = 1 order by Id", {{"Prezziar_ID", {"1", "3", "4"}}}},
        {"select Id from Scadenze where DataScadenza >= #5/2/2024# and DataScadenza <= #5/2/2024 23.59.59#",
         {{"Id", {QString::number(deadline.field("Id").toInt())}}}},
    });
}

// ------------------------------------------------------------ report queries

TEST_F(Statements, ReportQueriesSelectTheirRows) {
    const QString q1 =
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, Associati.CodFiscale, "
        "Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, Scadenze.Dettagli, Scadenze.Importo, "
        "Scadenze.Anno FROM Scadenze INNER JOIN Associati ON Scadenze.Associato_id = Associati.Id";
    const QString q3 =
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, Associati.CodFiscale, "
        "Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, Scadenze.Dettagli, Scadenze.Importo, "
        "Scadenze.Anno, Scadenze.Numero AS NumeroProgressivo, Scadenze.DataPagamento, Comuni.Comune AS Comune_Nascita, "
        "Comuni.Provincia AS Provincia_Nascita, Associati.DataNascita, ModPagamento.Descrizione as ModPagamento, "
        "Associati.DittaIndividuale, Associati.Iva FROM ((Scadenze INNER JOIN Associati ON Scadenze.Associato_id = "
        "Associati.Id) LEFT JOIN Comuni ON Associati.ComuneNascita_id = Comuni.ID) LEFT JOIN ModPagamento ON "
        "Scadenze.ModPagamento_Id = ModPagamento.id";
    const QString q4 =
        "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune AS Comune_Residenza, "
        "Associati.Cap AS Cap_Residenza, Associati.CodFiscale, Associati.Provincia, Associati.Cap, Associati.DataNascita, "
        "Comuni.Provincia AS Provincia_Nascita, Comuni.Comune AS Comune_Nascita, Associati.TipoRappresentante, "
        "Associati.NumeroTessera, Associati.DataIscrizione, Associati.IscrittoCCIA, Associati.Sesso FROM Associati LEFT "
        "JOIN Comuni ON Associati.ComuneNascita_id = Comuni.ID WHERE Associati.Id = ";
    const QString q8 =
        "SELECT Personale.Personale, Personale.Iva, Personale.CodFisc, Personale.Tel, Personale.Fax, Personale.Cell, "
        "Personale.Indirizzo, Personale.Numero, Personale.Email, Personale.Codice, Comuni.Comune, Comuni.Provincia, "
        "Comuni.CAP"
        " FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID WHERE Personale.Id = ";
    const QString q11 =
        "SELECT TempoEtichetteStatiche.Descrizione, TempoEtichetteStatiche.Prezzo, TempoEtichetteStatiche.Codice, "
        "prezziar.categoria FROM TempoEtichetteStatiche INNER JOIN prezziar ON TempoEtichetteStatiche.Prezziar_ID = "
        "prezziar.Id WHERE NomeComputer ='";
    // The long member list shared by kinds 6, 14 and 15, and its joins.
    const QString memberColumns =
        "Associati.Sesso, AssociatiCategoria.Descrizione AS Categoria, FasceEconomiche.Descrizione AS "
        "Parametri_Contributivi, Personale.Personale, Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, Associati.Telefono, "
        "Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, Associati.Cap, "
        "Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, Associati.NomeAssociazione, "
        "Associati.NomeAssociazione2, Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, "
        "Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, Associati.Iscrizione_IAP, "
        "Associati.Iscrizione_CD, Associati.NumeroTessera, Associati.DataIscrizione, Associati.IscrittoAssociazione, "
        "Associati.DataNascita, Associati.ComuneNascita";
    const QString memberJoins =
        "(((((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN "
        "FasceEconomiche ON Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON "
        "Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione)";
    const QString q6 = "SELECT prezziar.Descrizione as Servizio, prezziar.Codice as CodiceServizio, "
                       "Associati.NominativoDocumenti as Nominativo, " +
                       memberColumns + " FROM " + memberJoins +
                       " INNER JOIN AssociatiServizi ON Associati.Id = AssociatiServizi.Associato_ID) INNER JOIN prezziar ON "
                       "AssociatiServizi.Prezziar_ID = prezziar.Id" +
                       " Where Associati.Annullato=false ORDER BY prezziar.Descrizione";
    const QString deadlineColumns =
        "SELECT Associati.NominativoDocumenti as Nominativo, Scadenze.DataScadenza,%1 ModPagamento.Descrizione AS "
        "ModalitaPagamento, Scadenze.Importo, Scadenze.Servizio, " +
        memberColumns + ", Scadenze.Dettagli FROM " + memberJoins +
        " INNER JOIN Scadenze ON Associati.Id = Scadenze.Associato_ID) LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id = "
        "ModPagamento.id";
    const QString q14 = deadlineColumns.arg("Scadenze.DataPagamento,") +
                        " where Associati.Annullato=False and Scadenze.DataPagamento > #01/01/1900# ORDER BY "
                        "Scadenze.DataPagamento";
    const QString q15 = deadlineColumns.arg("") +
                        " where Associati.Annullato=False and (Scadenze.DataPagamento Is Null or "
                        "Scadenze.DataPagamento<#01/01/1900#) ORDER BY Scadenze.DataScadenza";
    const QString q7 =
        "SELECT Associati.NominativoDocumenti as Nominativo, AssociatiCategoria.Descrizione AS CategoriaAssociato, "
        "ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Importo AS ImportoPagamento, Scadenze.Dettagli AS "
        "DettagliPagamento, Scadenze.DataPagamento, Scadenze.Pagato,  Associati.Via AS AssociatoIndirizzo, "
        "Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS AssociatoCellulare, Associati.Comune AS "
        "AssociatoComune, Associati.Provincia AS AssociatoProvincia, Associati.Cap AS AssociatoCap, Associati.CodFiscale "
        "AS AssociatoCodFiscale, Associati.Numero AS AssociatoCivico, Scadenze.Anno, Scadenze.Servizio"
        " FROM ((Scadenze INNER JOIN Associati ON Scadenze.Associato_ID = Associati.Id) LEFT JOIN AssociatiCategoria ON "
        "Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id = "
        "ModPagamento.id where Associati.Annullato=False"
        " ORDER BY Associati.Nominativo, Scadenze.DataPagamento";
    // Kinds 13 and 18 share one text.
    const QString q13 =
        "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Sesso, AssociatiCategoria.Descrizione as Categoria, "
        "FasceEconomiche.Descrizione as Parametri_Contributivi, Personale.Personale, Nazioni.DENOMINAZ as Nazionalita, "
        "Associati.Via, Associati.Telefono, Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, "
        "Associati.Provincia, Associati.Cap, Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, "
        "Associati.NomeAssociazione, Associati.NomeAssociazione2, Associati.PosizioneArchivio375, "
        "Associati.PosizioneArchivioAltro, Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, "
        "Associati.Iscrizione_IAP, Associati.Iscrizione_CD, Associati.NumeroTessera, Associati.DataIscrizione, "
        "Associati.IscrittoAssociazione, Associati.DataNascita, Associati.ComuneNascita, Associati.DittaIndividuale, "
        "Associati.PosizioneArchivioPsr, Associati.PosizioneArchivioDU"
        " FROM (((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN "
        "FasceEconomiche ON Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON "
        "Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione WHERE "
        "(((Associati.Annullato)=0)) ORDER BY Associati.NominativoDocumenti";
    const QString chartConditions = " and Scadenze.DataPagamento" + QString(" >= #") + "2/1/2024" + "#" +
                                    " AND Scadenze.DataPagamento" + " <=#" + "3/31/2024" + " 23.59.59#";
    const QString q16 = "SELECT Scadenze.Servizio, Scadenze.Importo, Scadenze.DataPagamento FROM Scadenze INNER JOIN "
                        "Associati ON Scadenze.Associato_ID = Associati.Id WHERE Associati.Annullato=False and "
                        "Scadenze.DataPagamento is not null" +
                        chartConditions + " ORDER BY Scadenze.Servizio";
    const QString dangelo = "D'Angelo Servizi srl";

    ExpectSelects({
        {q1 + " where Scadenze.Id = " + "1",
         {{"NominativoDocumenti", {"Rossi Mario"}}, {"Servizio", {"Visita medica"}}, {"Importo", {"50"}}, {"Anno", {"2024"}}}},
        {q1 + " where Scadenze.Id = " + "7", {{"NominativoDocumenti", {}}}},  // no member: nothing to print
        {"SELECT prezziar.Codice, prezziar.Descrizione, prezziar.Prezzo, prezziar.Reparto, prezziar.Note,"
         "prezziar.DataInserimento,  prezziar.categoria FROM prezziar WHERE (((prezziar.Annullato)=0)) Order by "
         "prezziar.Descrizione",
         {{"Codice", {"C'01", "Q01", "V01"}}, {"categoria", {"Consulenze", "null", "Visite"}},
          {"DataInserimento", {"2024-03-01 00:00:00", "2024-01-01 00:00:00", "2024-01-15 00:00:00"}}}},
        {q3 + " where Scadenze.Id = " + "1",
         {{"NominativoDocumenti", {"Rossi Mario"}}, {"NumeroProgressivo", {"1"}}, {"Comune_Nascita", {"Milano"}},
          {"Provincia_Nascita", {"MI"}}, {"ModPagamento", {"Bonifico"}}, {"DataPagamento", {"2024-02-10 10:30:00"}},
          {"DittaIndividuale", {"false"}}}},
        {q3 + " where Scadenze.Id = " + "4",
         {{"NominativoDocumenti", {dangelo}}, {"Comune_Nascita", {"null"}}, {"Iva", {"12345678903"}},
          {"DittaIndividuale", {"true"}}}},
        {q4 + "1",
         {{"Comune_Residenza", {"Roma"}}, {"Cap_Residenza", {"00118"}}, {"Comune_Nascita", {"Milano"}},
          {"Provincia_Nascita", {"MI"}}, {"DataNascita", {"1980-05-03 00:00:00"}}}},
        {q4 + "2", {{"NominativoDocumenti", {dangelo}}, {"Comune_Nascita", {"null"}}}},
        // Kind 5: the where on the joined member drops entries without one.
        {"SELECT Calendario.Id, Calendario.Data, Associati.NominativoDocumenti as Nominativo, "
         "Calendario.TipologiaCalendario, Calendario.Note, Calendario.Personale, Associati.Via AS AssociatoIndirizzo, "
         "Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS AssociatoCellulare, Associati.Comune AS "
         "AssociatoComune, Associati.Provincia AS AssociatoProvincia, Associati.Cap AS AssociatoCap, Associati.CodFiscale "
         "AS AssociatoCodFiscale, Associati.Numero AS AssociatoCivico FROM Calendario LEFT JOIN Associati ON "
         "Calendario.Associato_Id = Associati.Id where Associati.Annullato=False ORDER BY Calendario.Data, "
         "Calendario.Personale",
         {{"Id", {"4", "1", "2", "6"}}, {"Nominativo", {"Rossi Mario", "Rossi Mario", dangelo, "Neri Anna"}},
          {"AssociatoComune", {"Roma", "Roma", "L'Aquila", "Milano"}}}},
        {q6,
         {{"Servizio", {"Consulenza fiscale", "Quota associativa", "Visita medica"}},
          {"CodiceServizio", {"C'01", "Q01", "V01"}},
          {"Nominativo", {"Rossi Mario", dangelo, "Rossi Mario"}},
          {"Categoria", {"Ordinari", "Sostenitori", "Ordinari"}},
          {"Parametri_Contributivi", {"Quota base", "Quota ridotta", "Quota base"}},
          {"Personale", {"Bianchi Anna", "Rossi Paolo", "Bianchi Anna"}},
          {"Nazionalita", {"Italia", "null", "Italia"}}}},
        // Kind 7 sorts by the table's Nominativo, which is empty for people:
        // they come first, ordered by payment date only.
        {q7,
         {{"Nominativo", {"Rossi Mario", "Rossi Mario", "Rossi Mario", dangelo, dangelo, dangelo}},
          {"DataPagamento",
           {"null", "2024-02-10 10:30:00", "2025-01-10 00:00:00", "null", "1899-12-30 00:00:00", "2024-03-31 18:00:00"}},
          {"CategoriaAssociato", {"Ordinari", "Ordinari", "Ordinari", "Sostenitori", "Sostenitori", "Sostenitori"}},
          {"ModalitaPagamento", {"Contanti", "Bonifico", "Contanti", "null", "Bonifico", "Bonifico"}},
          {"ImportoPagamento", {"120", "50", "50", "50", "50", "50"}}}},
        {q8 + "1", {{"Personale", {"Bianchi Anna"}}, {"Comune", {"Torino"}}, {"Provincia", {"TO"}}, {"CAP", {"10121"}}}},
        {q8 + "2", {{"Personale", {"Rossi Paolo"}}, {"Comune", {"null"}}}},
        {"SELECT ditta.RagSoc AS Descrizione, ditta.Via, ditta.Comune AS Citta, ditta.Provincia, ditta.Cap, ditta.Numero AS "
         "NumCasa FROM ditta",
         {{"Descrizione", {"Associazione Quorvix"}}, {"Citta", {"Roma"}}, {"NumCasa", {"1"}}}},
        {"SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via, Associati.Comune, Associati.Provincia, "
         "Associati.Cap, Associati.Numero as NumCasa  FROM Associati WHERE (((Associati.Annullato)=0))",
         {{"Nominativo", {dangelo, "Neri Anna", "Rossi Mario"}}, {"NumCasa", {"5", "7", "10"}}},
         false},
        {q11 + kThisPc + "'", {{"Descrizione", {"Visita medica", "Visita medica"}}, {"categoria", {"Visite", "Visite"}}}},
        {"SELECT Personale.Personale, Personale.Iva AS PartitaIva, Personale.CodFisc AS CodiceFiscale, Personale.Tel AS "
         "telefono, Personale.Fax, Personale.Cell AS Cellulare, Personale.Indirizzo, Personale.Numero, Comuni.Comune, "
         "Comuni.Provincia, Comuni.Cap FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.Id WHERE Annullato = "
         "false",
         {{"Personale", {"Bianchi Anna", "Rossi Paolo"}}, {"Comune", {"Torino", "null"}}, {"telefono", {"0111234", "null"}}},
         false},
        {q13,
         {{"Nominativo", {dangelo, "Neri Anna", "Rossi Mario"}},
          {"Categoria", {"Sostenitori", "null", "Ordinari"}},
          {"Parametri_Contributivi", {"Quota ridotta", "null", "Quota base"}},
          {"Personale", {"Rossi Paolo", "null", "Bianchi Anna"}},
          {"Nazionalita", {"null", "null", "Italia"}},
          {"DittaIndividuale", {"true", "false", "false"}}}},
        // Kind 14: payments of active members; the 1899 placeholder is no payment.
        {q14,
         {{"Nominativo", {"Rossi Mario", dangelo, "Rossi Mario"}},
          {"DataPagamento", {"2024-02-10 10:30:00", "2024-03-31 18:00:00", "2025-01-10 00:00:00"}},
          {"ModalitaPagamento", {"Bonifico", "Bonifico", "Contanti"}},
          {"Categoria", {"Ordinari", "Sostenitori", "Ordinari"}}}},
        // Kind 15: open deadlines of active members, null or placeholder payment date.
        {q15,
         {{"Nominativo", {dangelo, "Rossi Mario", dangelo}},
          {"DataScadenza", {"2024-02-15 00:00:00", "2024-03-31 00:00:00", "2099-12-31 00:00:00"}},
          {"Servizio", {"Quota associativa", "Consulenza fiscale", "Quota associativa"}}}},
        // Kind 16: payments from 01/02/2024 to 31/03/2024, the whole last day
        // included; the cancelled member's payment of 15/03 is left out.
        {q16,
         {{"Servizio", {"Quota associativa", "Visita medica"}},
          {"DataPagamento", {"2024-03-31 18:00:00", "2024-02-10 10:30:00"}}}},
    });
}

// ------------------------------------------------------------------ members

TEST_F(Statements, MemberDetailsAndChecks) {
    const QString key = "1";
    const QString exportSelect =
        "SELECT Associati.Nominativo,Associati.Cognome, Associati.Nome, Associati.DataNascita, "
        "AssociatiCategoria.descrizione AS Categoria, Associati.Telefono, Associati.Cellulare, Associati.EMail, "
        "Associati.Comune, Associati.Via, Associati.Numero, Associati.Cap, Associati.Internet,  Associati.Fax, "
        "Associati.Note, Associati.ID as Ide" +
        QString(" FROM (Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.Id)") +
        " where Associati.Id = ";
    const QString aquila = QuoteSql("L'Aquila");
    ExpectSelects({
        {"select  * from Associati Order by NominativoVisualizzato", {{"Id", {"2", "4", "1", "3"}}}},
        {"select * from AssociatiFiles where Associato_ID = " + key + " order by Data desc",
         {{"Descrizione", {"Privacy", "Contratto"}}}},
        {"SELECT prezziar.Descrizione, prezziar.Prezzo, AssociatiServizi.* " +
             QString(" FROM AssociatiServizi INNER JOIN prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id where "
                     "Associato_ID = ") +
             key + " order by Descrizione",
         {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}, {"Prezzo", {"120", "50"}}, {"Id", {"2", "1"}},
          {"Note", {"null", "prima visita"}}, {"Prezziar_ID", {"3", "1"}}}},
        {"select * from Calendario where Associato_ID = " + key + " order by Data desc", {{"Id", {"1", "4"}}}},
        // Unpaid deadlines (no payment date) go last.
        {"select * from Scadenze where Associato_ID = " + key + " order by DataPagamento desc", {{"Id", {"6", "1", "2"}}}},
        {exportSelect + "1",
         {{"Cognome", {"Rossi"}}, {"Categoria", {"Ordinari"}}, {"Ide", {"1"}}, {"DataNascita", {"1980-05-03 00:00:00"}}}},
        {exportSelect + "4", {{"Cognome", {"Neri"}}, {"Categoria", {"null"}}}},
        // Duplicate checks: the cancelled member shares both codes; letter case does not matter.
        {"SELECT CodFiscale FROM Associati where CodFiscale = 'RSSMRA80A01H501U' and Id <> 1", {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {"SELECT CodFiscale FROM Associati where CodFiscale = 'rssmra80a01h501u' and Id <> 1", {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {"SELECT CodFiscale FROM Associati where CodFiscale = 'RSSMRA80A01H501U' and Id <> 3", {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {"SELECT Iva FROM Associati where Iva = '12345678903' and Id <> 2", {{"Iva", {"12345678903"}}}},
        {"SELECT Iva FROM Associati where Iva = '99999999999' and Id <> 2", {{"Iva", {}}}},
        {"SELECT * FROM Personale where Id=" + QString::number(2), {{"Personale", {"Rossi Paolo"}}}},
        // Postal-code search: one street row fills the code, several open the list.
        {"SELECT Indirizzi.CAP,Indirizzi.Frazione FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where "
         "Comuni.Comune = '" + QuoteSql("Aquila d'Arroscia") + "'",
         {{"CAP", {"18020"}}}},
        {"SELECT Indirizzi.CAP,Indirizzi.Frazione FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where "
         "Comuni.Comune = '" + aquila + "'",
         {{"Frazione", {"Centro", "Paganica"}}},
         false},
        {"SELECT id_cap, Frazione, NumeroCivico, Indirizzi.Cap, Comune_ID, Indirizzo, Comuni.Comune FROM Indirizzi INNER "
         "JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where Comune = '" + aquila + "' order by Frazione, Indirizzo",
         {{"Frazione", {"Centro", "Paganica"}}, {"Indirizzo", {"Via Roma", "Via Aquilana"}}, {"Comune", {"L'Aquila", "L'Aquila"}}}},
        // A new deadline of a member with one service, and the annual fee.
        {"SELECT * FROM prezziar where Id=" + QString::number(3), {{"Prezzo", {"120"}}, {"Descrizione", {"Consulenza fiscale"}}}},
        {"SELECT * FROM FasceEconomiche where Id =" + QString::number(2), {{"Importo", {"25.5"}}}},
        {"SELECT * FROM FasceEconomiche where Id =" + QString::number(9), {{"Importo", {}}}},
    });
}

TEST_F(Statements, MemberChangesReachOnlyTheirRows) {
    ExpectChanges({
        // Deleting member 1 removes its files, services and deadlines, and
        // nobody else's.
        {"delete * FROM AssociatiFiles where Associato_ID =" + QString::number(1), 2,
         "select Associato_ID from AssociatiFiles", {{"Associato_ID", {"2"}}}},
        {"delete * FROM AssociatiServizi where Associato_ID =" + QString::number(1), 2,
         "select Associato_ID from AssociatiServizi order by Id", {{"Associato_ID", {"2", "3"}}}},
        {"delete * FROM Scadenze where Associato_ID =" + QString::number(1), 3,
         "select Id from Scadenze order by Id", {{"Id", {"3", "4", "5", "7", "8"}}}},
        {"delete * from AssociatiServizi WHERE Id = " + QString::number(3), 1,
         "select Id from AssociatiServizi order by Id", {{"Id", {"1", "2", "4"}}}},
        // The calendar copies of member 1's name, and only those.
        {"UPDATE Calendario INNER JOIN Associati ON calendario.Associato_ID = Associati.Id SET calendario.Associato = "
         "Associati.NominativoDocumenti where Associati.Id=" + QString::number(1),
         2, "select Associato from Calendario order by Id",
         {{"Associato", {"Rossi Mario", "D'Angelo Servizi srl", "Verdi Luca", "Rossi Mario", "null", "Neri Anna"}}}},
        // A category's colour reaches its members; members of other categories
        // and without category keep theirs.
        {"UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID SET "
         "Associati.ColoreCategoria = [AssociatiCategoria].[ColoreCategoria]" + QString(" WHERE Associati.Categoria_ID = ") +
             QString::number(1),
         2, "select ColoreCategoria from Associati order by Id", {{"ColoreCategoria", {"255", "0", "255", "null"}}}},
        {"UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID SET "
         "Associati.ColoreCategoria = [AssociatiCategoria].[ColoreCategoria]",
         3, "select ColoreCategoria from Associati order by Id", {{"ColoreCategoria", {"255", "65280", "255", "null"}}}},
        // Deleting a category empties the colour and keeps the key.
        {"UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID SET "
         "Associati.ColoreCategoria = null" + QString(" WHERE Associati.Categoria_ID = ") + QString::number(2),
         1, "select Categoria_ID, ColoreCategoria from Associati order by Id",
         {{"ColoreCategoria", {"0", "null", "0", "null"}}, {"Categoria_ID", {"1", "2", "1", "null"}}}},
    });
}

// ---------------------------------------------------------------- deadlines

TEST_F(Statements, DeadlineListsAndReceiptNumbers) {
    // The statement the main window gives the deadline list.
    const QString rossi = "Rossi Mario - RSSMRA80A01H501U";
    auto maxNumero = [](int id, int year) {
        QString sql = "SELECT max(Numero) as Num FROM Scadenze where id<> " + QString::number(id);
        if (year) sql += " and Year(DataPagamento)=" + QString::number(year);
        return sql;
    };
    ExpectSelects({
        // "Scadenze Associati" as its fragment reads: only a missing payment date.
        {DeadlineListSql(" where Scadenze.DataPagamento is Null "),
         {{"Id", {"7", "2", "8"}}, {"NominativoVisualizzato", {"null", rossi, "D'Angelo Servizi srl"}},
          {"ModalitaPagamento", {"null", "Contanti", "null"}}, {"Tipo", {"null", "Rata", "null"}}}},
        // The open list that also counts the 1899 placeholder as unpaid.
        {DeadlineListSql(" where (Scadenze.DataPagamento is Null or Scadenze.DataPagamento < #01/01/1900#) "),
         {{"Id", {"7", "3", "2", "8"}}}},
        {DeadlineListSql(" where Scadenze.DataPagamento is not Null "), {{"Id", {"5", "1", "3", "4", "6"}}}},
        {DeadlineListSql(" where Scadenze.DataPagamento >= #01/01/1900# "),
         {{"Id", {"5", "1", "4", "6"}}, {"NominativoVisualizzato", {"Verdi Luca", rossi, "D'Angelo Servizi srl", rossi}}}},
        {"select * from Scadenze where ID = " + QString::number(4),
         {{"Numero", {"2"}}, {"DataPagamento", {"2024-03-31 18:00:00"}}, {"Importo", {"50"}}}},
        // Next receipt number: per payment year, or one sequence for ever.
        {maxNumero(1, 2024), {{"Num", {"3"}}}},
        {maxNumero(5, 2024), {{"Num", {"2"}}}},
        {maxNumero(6, 2025), {{"Num", {"null"}}}},  // first receipt of the year: 1
        {maxNumero(6, 0), {{"Num", {"3"}}}},
        {maxNumero(2, 0), {{"Num", {"3"}}}},
        // The services chosen for a new deadline.
        {"SELECT * FROM prezziar " + QString("where id = 3 or id =1"), {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}}, false},
    });
    ExpectChanges({
        {"delete * FROM Scadenze WHERE Id = " + QString::number(2), 1, "select Id from Scadenze order by Id",
         {{"Id", {"1", "3", "4", "5", "6", "7", "8"}}}},
    });
}

TEST_F(Statements, StartUpRemindersListWhatIsDueByToday) {
    const QString today = JetDate(QDate::currentDate());
    // Due today and unpaid is listed; due tomorrow is not.
    c().execute("insert into Scadenze (Id, Servizio, DataScadenza, Importo, Associato_ID) values "
                "(9, 'Oggi', #" + today + "#, 5, 2), (10, 'Domani', #" + JetDate(QDate::currentDate().addDays(1)) + "#, 5, 2)");
    c().execute("insert into Calendario (Id, Data, DataAvviso, Conclusa, Personale) values "
                "(7, #" + today + " 18.00.00#, #" + today + "#, false, 'Oggi'), (8, #1/1/2024#, #" + today + "#, true, 'Fatto')");
    const QString past =
        "SELECT Scadenze.Servizio,Scadenze.Tipo, Scadenze.DataScadenza, Scadenze.Id as IdeScadenza, Scadenze.Importo, "
        "Scadenze.Note, ModPagamento.Descrizione as ModoPagamento, Associati.Nominativo FROM (Scadenze LEFT JOIN "
        "ModPagamento ON Scadenze.ModPagamento_Id = ModPagamento.id) LEFT JOIN Associati ON Scadenze.Associato_id = "
        "Associati.Id Where %1 and DataScadenza <=#" + today + "# ORDER BY Scadenze.DataScadenza, Scadenze.Servizio";
    ExpectSelects({
        {past.arg("DataPagamento is null"),
         {{"IdeScadenza", {"2", "9"}}, {"ModoPagamento", {"Contanti", "null"}},
          // The person's Nominativo is empty; the company's is its name.
          {"Nominativo", {"null", "D'Angelo Servizi srl"}}}},
        // With the 1899 placeholder counted as unpaid.
        {past.arg("(DataPagamento is null or DataPagamento < #01/01/1900#)"), {{"IdeScadenza", {"3", "2", "9"}}}},
        {"SELECT Calendario.Data, Calendario.Personale, Calendario.Associato, Calendario.TipologiaCalendario, "
         "Calendario.Note, Calendario.Id FROM Calendario  Where Conclusa=false and DataAvviso <=#" +
             today + "# ORDER BY Calendario.DataAvviso",
         {{"Id", {"2", "7"}}, {"Associato", {"D'Angelo Servizi srl", "null"}}}},
    });
}

// ----------------------------------------------------------------- calendar

TEST_F(Statements, CalendarStatements) {
    // The history range from 01/03/2024 to 15/03/2024: the whole last day,
    // current and historical entries alike.
    const QString range = "WHERE Data >= #" + QString("3/1/2024") + "# AND Data <= #" + "3/15/2024" + " 23.59.59#";
    ExpectSelects({
        {"select * from Calendario " + range + " order by Data desc", {{"Id", {"2", "1"}}}},
        {"select * from Calendario WHERE Data >= #2/1/2024# AND Data <= #2/29/2024 23.59.59# order by Data desc",
         {{"Id", {"4"}}, {"Storico", {"true"}}}},
        {"SELECT * from Calendario where Storico=false order by Data desc,Personale", {{"Id", {"6", "3", "2", "1"}}}},
    });
    ExpectChanges({
        // Renaming staff member 1 reaches every entry of theirs.
        {"UPDATE Calendario INNER JOIN Personale ON calendario.Personale_Id = Personale.Id SET calendario.Personale = "
         "[Personale].[Personale] where Personale.Id=" + QString::number(1),
         3, "select Personale from Calendario order by Id",
         {{"Personale", {"Bianchi Anna", "Rossi Paolo", "Bianchi Anna", "Rossi Paolo", "Bianchi Anna", "Rossi Paolo"}}}},
    });
}

// ------------------------------------------------------------------ notices

TEST_F(Statements, NoticeWizardQueryWithItsFragments) {
    const QString base = "SELECT distinct Associati.NominativoVisualizzato, Associati.DataNascita,Associati.Id,  "
                         "Associati.Iva FROM Associati";
    const QString serviceJoin = " INNER JOIN AssociatiServizi ON AssociatiServizi.Associato_ID = Associati.Id";
    const QString deadlineJoin = " INNER JOIN Scadenze ON Scadenze.Associato_ID = Associati.Id";
    const QString placeJoin = " INNER JOIN Comuni ON Associati.Comune_id = Comuni.Id";
    const QString where = " WHERE Associati.Annullato=False";
    const QString paid = " and (Scadenze.DataPagamento is not null or Scadenze.DataPagamento>#01/01/2000#)";
    const QString unpaid = " and (Scadenze.DataPagamento is null or Scadenze.DataPagamento<#01/01/1900#)";
    auto from = [](const QString& d) { return " and Scadenze.DataScadenza >=#" + d + "#"; };
    auto to = [](const QString& d) { return " and Scadenze.DataScadenza <=#" + d + " 23.59.59#"; };
    const QString note = " and Associati.Note like '" + QString("ab%c") + "%'";  // typed ab*c
    ExpectSelects({
        {base + where, {{"Id", {"1", "2", "4"}}}, false},
        {base + serviceJoin + where + " and AssociatiServizi.Prezziar_ID=" + "1", {{"Id", {"1"}}}, false},
        // Two paid deadlines of member 1 give one row.
        {base + deadlineJoin + where + paid, {{"Id", {"1", "2"}}}, false},
        {base + deadlineJoin + where + unpaid + from("1/1/2024") + to("3/31/2024"), {{"Id", {"1", "2"}}}, false},
        {base + deadlineJoin + where + unpaid + to("2/15/2024"), {{"Id", {"2"}}}, false},
        {base + placeJoin + where + " and Associati.Categoria_ID =" + "1" + " and Associati.FasciaEconomica_id =" + "1" +
             " and Comuni.Provincia ='" + "RM" + "'" + " and Associati.Sesso ='" + "M'" + note,
         {{"NominativoVisualizzato", {"Rossi Mario - RSSMRA80A01H501U"}}}, false},
        {base + placeJoin + where + " and Associati.Note like '" + QString("ab%") + "%'", {{"Id", {"1", "4"}}}, false},
        {base + serviceJoin + deadlineJoin + placeJoin + where + " and AssociatiServizi.Prezziar_ID=" + "4" + unpaid +
             " and Comuni.Provincia ='" + "AQ" + "'" + " and Associati.Sesso ='" + "F'",
         {{"Id", {"2"}}, {"Iva", {"12345678903"}}}, false},
    });

    // Print: this computer's chosen members replace its previous ones.
    EXPECT_EQ(c().execute("delete * from TempAvvisiAssociati where NomeComputer ='" + kThisPc + "'"), 2);
    EXPECT_EQ(c().execute("insert into TempAvvisiAssociati (NomeComputer, Associato_ID) VALUES('" + kThisPc + "'," + "4" + ")"), 1);
    const QString q17 =
        "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via AS AssociatoIndirizzo, Associati.Telefono AS "
        "AssociatoTelefono, Associati.Cellulare AS AssociatoCellulare, Associati.Comune AS AssociatoComune, "
        "Associati.Provincia AS AssociatoProvincia, Associati.Cap AS AssociatoCap, Associati.CodFiscale AS "
        "AssociatoCodFiscale, Associati.Numero AS AssociatoCivico, TempAvvisi.Testo, Associati.DataNascita, "
        "Associati.ComuneNascita, Associati.Sesso, Associati.NumeroTessera, Associati.DataIscrizione, "
        "Associati.TipoRappresentante, Associati.IscrittoCCIA, Associati.Iscrizione_CD, Associati.Iscrizione_IAP, "
        "Associati.Iscrizione_PC_CF, Associati.DataCessazione, Associati.PosizioneArchivio375, "
        "Associati.PosizioneArchivioAltro, Associati.NomeAssociazione, Associati.NomeAssociazione2 FROM "
        "(TempAvvisiAssociati INNER JOIN Associati ON TempAvvisiAssociati.Associato_ID = Associati.Id) INNER JOIN "
        "TempAvvisi ON TempAvvisiAssociati.NomeComputer = TempAvvisi.NomeComputer %1ORDER BY Associati.NominativoDocumenti";
    ExpectSelects({
        // As quoted, the text has no computer condition: the other computer's
        // selection comes along with its own text.
        {q17.arg(""), {{"Nominativo", {"Neri Anna", "Rossi Mario"}}, {"Testo", {"Avviso PC1", "Avviso PC2"}}}},
        {q17.arg("where TempAvvisiAssociati.NomeComputer ='" + kThisPc + "' "),
         {{"Nominativo", {"Neri Anna"}}, {"Testo", {"Avviso PC1"}}, {"AssociatoComune", {"Milano"}}}},
    });
}

// --------------------------------------------------- services and archives

TEST_F(Statements, LabelsServicesAndReferenceArchives) {
    const QString tail = kThisPc + "'";
    ExpectSelects({
        {"Select * from TempoEtichette where NomeComputer = '" + kThisPc + "' and Prezziar_ID = " + "1", {{"Um", {"2"}}}},
        {"Select * from TempoEtichette where NomeComputer = '" + kThisPc + "' and Prezziar_ID = " + "4", {{"Um", {}}}},
        {"select * from TempoEtichetteStatiche WHERE nomeComputer = '" + tail, {{"Prezziar_ID", {"1", "1"}}}},
        // The services a picker handed back, in the order the picker's sort gives.
        {"select * from prezziar " + QString("where id = 3 or id =1"), {{"Id", {"1", "3"}}}, false},
        {"SELECT * from PrezziarCategorie WHERE Id <> " + QString::number(2) + " order by Descrizione",
         {{"Descrizione", {"Cat'a", "Visite"}}}},
        {"SELECT * from PrezziarCategorie WHERE Descrizione ='" + QuoteSql("Cat'a") + "'", {{"Id", {"3"}}}},
        {"SELECT Personale.Personale, Personale.Tel, Personale.Cell, Personale.Email, Personale.Indirizzo, Personale.Numero, "
         "Personale.Fax, Personale.Note, Personale.Id AS Ide, Comuni.Comune, Comuni.CAP" +
             QString(" FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID") + " where Personale.Id = " + "1",
         {{"Personale", {"Bianchi Anna"}}, {"Ide", {"1"}}, {"Comune", {"Torino"}}, {"CAP", {"10121"}}}},
        {"select * from Bank Where annullato = false order by Banca", {{"Banca", {"Banca Alfa", "Cassa Gamma"}}}},
        // Mixed letter case of table and column names finds the same objects.
        {"select * from regioni where idregione = 13", {{"Descrizione", {"Abruzzo"}}}},
        {"select * from Regioni where IDREGIONE = 13", {{"Descrizione", {"Abruzzo"}}}},
        {"select Scadenze.associato_id from scadenze where Scadenze.Associato_ID = 2 order by ID", {{"Associato_ID", {"2", "2", "2"}}}},
    });

    // The label sheet is rebuilt for this computer only.
    EXPECT_EQ(c().execute("delete * from TempoEtichetteStatiche WHERE nomeComputer = '" + tail), 2);
    Dataset labels(c(), "labels");
    labels.setSql("select * from TempoEtichetteStatiche WHERE nomeComputer = '" + tail);
    labels.open();
    EXPECT_TRUE(labels.isEmpty());
    for (int i = 0; i < 3; ++i) {
        labels.append();
        labels.setField("NomeComputer", kThisPc);
        labels.setField("Prezziar_ID", 3);
        labels.setField("Descrizione", "Consulenza fiscale");
        labels.post();
    }
    ExpectSelects({{"select NomeComputer, Prezziar_ID from TempoEtichetteStatiche order by NomeComputer",
                    {{"NomeComputer", {"PC1", "PC1", "PC1", "PC2"}}, {"Prezziar_ID", {"3", "3", "3", "4"}}}}});
}

}  // namespace
