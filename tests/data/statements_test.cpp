// The statements of the tables (src/statements), as the windows, the
// start-up and the print requests issue them, run against a real archive:
// what each selects (rows, order, joined values) or what it changes.

#include "calendar_statements.h"
#include "database_error.h"
#include "deadline_statements.h"
#include "labels.h"
#include "member_selection.h"
#include "member_statements.h"
#include "notice_statements.h"
#include "payments.h"
#include "print_statements.h"
#include "service_statements.h"
#include "staff_statements.h"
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
    const QStringList labels = ClearLabelRows(kThisPc);
    const QStringList notices = ClearNoticeRows(kThisPc);
    ASSERT_EQ(labels.size(), 2);
    ASSERT_EQ(notices.size(), 2);
    ExpectChanges({
        {labels[0], 2, "select NomeComputer, Um from TempoEtichette", {{"NomeComputer", {"PC2"}}, {"Um", {"5"}}}},
        {labels[1], 2, "select NomeComputer from TempoEtichetteStatiche", {{"NomeComputer", {"PC2"}}}},
        {notices[0], 1, "select Testo from TempAvvisi", {{"Testo", {"Avviso PC2"}}}},
        {notices[1], 2, "select NomeComputer, Associato_ID from TempAvvisiAssociati",
         {{"NomeComputer", {"PC2"}}, {"Associato_ID", {"1"}}}},
        {ClearPrintRequestSql(kThisPc), 1, "select NomeReport from TempStampa", {{"NomeReport", {"Personale.rpt"}}}},
    });
}

TEST_F(Statements, StartUpBringsPaidAndHistoryFlagsUpToDate) {
    const QStringList paid = PaidFlagUpdates();
    const QStringList history = HistoryFlagUpdates(year);
    ASSERT_EQ(paid.size(), 2);
    ASSERT_EQ(history.size(), 2);
    ExpectChanges({
        // Deadline 4 has a payment date but Pagato false; the 30/12/1899
        // placeholder of deadline 3 is no payment.
        {paid[0], 1, "select Id from Scadenze where Pagato = true order by Id", {{"Id", {"1", "4", "5", "6", "7"}}}},
        // Deadline 7 has Pagato true without a payment date.
        {paid[1], 1, "select Id from Scadenze where Pagato = false order by Id", {{"Id", {"2", "3", "4", "7", "8"}}}},
        // Entry 1 is done and dated last year; entry 4 is history already;
        // entry 6 is done but dated this year.
        {history[0], 1, "select Id from Calendario where Storico = true order by Id", {{"Id", {"1", "4", "5"}}}},
        // Entry 5 is dated 1 January of this year, at midnight: it comes back.
        {history[1], 1, "select Id from Calendario where Storico = true order by Id", {{"Id", {"4"}}}},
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
        {HistoryFlagUpdates(year)[1], 2,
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
    ExpectSelects({
        {LabelListSql(kThisPc), {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}, {"Um", {"1", "2"}}}},
        {GridLayoutsSql(kThisPc), {{"NomeGriglia", {"Form2_Griglia", "frmGrigliaAssociati"}}}, false},
        {PrintRequestSql(kThisPc), {{"NomeReport", {"Servizi.rpt"}}}},
        {NoticeTextSql(kThisPc), {{"Testo", {"Avviso PC1"}}}},
        {ChosenMembersSql(kThisPc), {{"Associato_ID", {"1", "2"}}}, false},
        {NoticeTextSql(kOtherPc), {{"Testo", {"Avviso PC2"}}}},
        {NoticeTextSql("NUOVO"), {{"Testo", {}}}},
        // A computer name with an apostrophe is quoted.
        {NoticeTextSql("PC'1"), {{"Testo", {}}}},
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
    // The new deadline read back by that key, as the schedule reloads it after "Aggiungi".
    c().execute("insert into Scadenze (Servizio) values ('nuova')");
    const qint64 added = c().query("SELECT @@IDENTITY as ID;").value(0, "ID").toLongLong();
    ExpectSelects({{DeadlineSql(added), {{"Servizio", {"nuova"}}}}});
}

// Rows added through the datasets the windows open on their own statements
// land in the right table, with their new key current.
TEST_F(Statements, RowsAddedThroughTheWindowsStatements) {
    // A computer without its notice row gets one at connection time.
    Dataset notice(c(), "TableTempAvvisi");
    notice.setSql(NoticeTextSql("PC3"));
    notice.open();
    ASSERT_TRUE(notice.isEmpty());
    notice.append();
    notice.setField("NomeComputer", "PC3");
    ASSERT_TRUE(SaveAndRelocate(notice, "Id"));
    EXPECT_EQ(notice.recordCount(), 1);
    EXPECT_GT(notice.field("Id").toInt(), 2);

    // A service added to member 1 on the member record's services page.
    Dataset services(c(), "TableAssociatiServizi");
    services.setSql(MemberServicesSql(1));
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
    deadline.setSql(DeadlineSql(deadline.field("Id").toLongLong()));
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

// The query of every printout kind, as the print request hands it to the
// runner, with the record id or computer name the request appends.
TEST_F(Statements, ReportQueriesSelectTheirRows) {
    auto report = [&](int kind, const QString& tail = {}) { return ReportQuery(kind, kThisPc) + tail; };
    const QString dangelo = "D'Angelo Servizi srl";
    // Every kind but 16 (which brings its own) has a query.
    for (int kind = 1; kind <= 18; ++kind) EXPECT_EQ(ReportQuery(kind, kThisPc).isEmpty(), kind == 16) << kind;
    EXPECT_TRUE(ReportQuery(0, kThisPc).isEmpty());
    EXPECT_TRUE(ReportQuery(19, kThisPc).isEmpty());
    EXPECT_EQ(report(13), report(18));

    ExpectSelects({
        {report(1, "1"),
         {{"NominativoDocumenti", {"Rossi Mario"}}, {"Servizio", {"Visita medica"}}, {"Importo", {"50"}}, {"Anno", {"2024"}}}},
        {report(1, "7"), {{"NominativoDocumenti", {}}}},  // no member: nothing to print
        {report(1, "0"), {{"NominativoDocumenti", {}}}},  // no current row
        {report(2),
         {{"Codice", {"C'01", "Q01", "V01"}}, {"categoria", {"Consulenze", "null", "Visite"}},
          {"DataInserimento", {"2024-03-01 00:00:00", "2024-01-01 00:00:00", "2024-01-15 00:00:00"}}}},
        {report(3, "1"),
         {{"NominativoDocumenti", {"Rossi Mario"}}, {"NumeroProgressivo", {"1"}}, {"Comune_Nascita", {"Milano"}},
          {"Provincia_Nascita", {"MI"}}, {"ModPagamento", {"Bonifico"}}, {"DataPagamento", {"2024-02-10 10:30:00"}},
          {"DittaIndividuale", {"false"}}}},
        {report(3, "4"),
         {{"NominativoDocumenti", {dangelo}}, {"Comune_Nascita", {"null"}}, {"Iva", {"12345678903"}},
          {"DittaIndividuale", {"true"}}}},
        {report(4, "1"),
         {{"Comune_Residenza", {"Roma"}}, {"Cap_Residenza", {"00118"}}, {"Comune_Nascita", {"Milano"}},
          {"Provincia_Nascita", {"MI"}}, {"DataNascita", {"1980-05-03 00:00:00"}}}},
        {report(4, "2"), {{"NominativoDocumenti", {dangelo}}, {"Comune_Nascita", {"null"}}}},
        // Kind 5: the where on the joined member drops entries without one.
        {report(5),
         {{"Id", {"4", "1", "2", "6"}}, {"Nominativo", {"Rossi Mario", "Rossi Mario", dangelo, "Neri Anna"}},
          {"AssociatoComune", {"Roma", "Roma", "L'Aquila", "Milano"}}}},
        {report(6),
         {{"Servizio", {"Consulenza fiscale", "Quota associativa", "Visita medica"}},
          {"CodiceServizio", {"C'01", "Q01", "V01"}},
          {"Nominativo", {"Rossi Mario", dangelo, "Rossi Mario"}},
          {"Categoria", {"Ordinari", "Sostenitori", "Ordinari"}},
          {"Parametri_Contributivi", {"Quota base", "Quota ridotta", "Quota base"}},
          {"Personale", {"Bianchi Anna", "Rossi Paolo", "Bianchi Anna"}},
          {"Nazionalita", {"Italia", "null", "Italia"}}}},
        // Kind 7 sorts by the name on documents, then by payment date, a
        // missing one first.
        {report(7),
         {{"Nominativo", {dangelo, dangelo, dangelo, "Rossi Mario", "Rossi Mario", "Rossi Mario"}},
          {"DataPagamento",
           {"null", "1899-12-30 00:00:00", "2024-03-31 18:00:00", "null", "2024-02-10 10:30:00", "2025-01-10 00:00:00"}},
          {"CategoriaAssociato", {"Sostenitori", "Sostenitori", "Sostenitori", "Ordinari", "Ordinari", "Ordinari"}},
          {"ModalitaPagamento", {"null", "Bonifico", "Bonifico", "Contanti", "Bonifico", "Contanti"}},
          {"ImportoPagamento", {"50", "50", "50", "120", "50", "50"}}}},
        {report(8, "1"), {{"Personale", {"Bianchi Anna"}}, {"Comune", {"Torino"}}, {"Provincia", {"TO"}}, {"CAP", {"10121"}}}},
        {report(8, "2"), {{"Personale", {"Rossi Paolo"}}, {"Comune", {"null"}}}},
        {report(9), {{"Descrizione", {"Associazione Quorvix"}}, {"Citta", {"Roma"}}, {"NumCasa", {"1"}}}},
        {report(10), {{"Nominativo", {dangelo, "Neri Anna", "Rossi Mario"}}, {"NumCasa", {"5", "7", "10"}}}, false},
        {report(11, kThisPc + "'"), {{"Descrizione", {"Visita medica", "Visita medica"}}, {"categoria", {"Visite", "Visite"}}}},
        {report(12),
         {{"Personale", {"Bianchi Anna", "Rossi Paolo"}}, {"Comune", {"Torino", "null"}}, {"telefono", {"0111234", "null"}}},
         false},
        {report(13),
         {{"Nominativo", {dangelo, "Neri Anna", "Rossi Mario"}},
          {"Categoria", {"Sostenitori", "null", "Ordinari"}},
          {"Parametri_Contributivi", {"Quota ridotta", "null", "Quota base"}},
          {"Personale", {"Rossi Paolo", "null", "Bianchi Anna"}},
          {"Nazionalita", {"null", "null", "Italia"}},
          {"DittaIndividuale", {"true", "false", "false"}}}},
        // Kind 14: payments of active members; the 1899 placeholder is no payment.
        {report(14),
         {{"Nominativo", {"Rossi Mario", dangelo, "Rossi Mario"}},
          {"DataPagamento", {"2024-02-10 10:30:00", "2024-03-31 18:00:00", "2025-01-10 00:00:00"}},
          {"ModalitaPagamento", {"Bonifico", "Bonifico", "Contanti"}},
          {"Categoria", {"Ordinari", "Sostenitori", "Ordinari"}}}},
        // Kind 15: open deadlines of active members, null or placeholder payment date.
        {report(15),
         {{"Nominativo", {dangelo, "Rossi Mario", dangelo}},
          {"DataScadenza", {"2024-02-15 00:00:00", "2024-03-31 00:00:00", "2099-12-31 00:00:00"}},
          {"Servizio", {"Quota associativa", "Consulenza fiscale", "Quota associativa"}}}},
        // Kind 16: payments from 01/02/2024 to 31/03/2024, the whole last day
        // included; the cancelled member's payment of 15/03 is left out.
        {PaymentsChartSql(QDate(2024, 2, 1), QDate(2024, 3, 31)),
         {{"Servizio", {"Quota associativa", "Visita medica"}},
          {"DataPagamento", {"2024-03-31 18:00:00", "2024-02-10 10:30:00"}}}},
        // Kind 17: only the members chosen on this computer, with its text.
        {report(17), {{"Nominativo", {dangelo, "Rossi Mario"}}, {"Testo", {"Avviso PC1", "Avviso PC1"}}}},
        {ReportQuery(17, kOtherPc), {{"Nominativo", {"Rossi Mario"}}, {"Testo", {"Avviso PC2"}}}},
    });
}

// The paid rule, the same in every statement that needs it: a payment date
// from 1 January 1900 on.
TEST_F(Statements, PaidAndUnpaidSplitEveryDeadlineOnce) {
    const QString column = "Scadenze.DataPagamento";
    ExpectSelects({
        {"select Id from Scadenze where " + PaidCondition(column) + " order by Id", {{"Id", {"1", "4", "5", "6"}}}},
        {"select Id from Scadenze where " + UnpaidCondition(column) + " order by Id", {{"Id", {"2", "3", "7", "8"}}}},
    });
    // The statements that decide "paid" carry the rule's own text.
    for (const QString& sql : {ReportQuery(14, kThisPc), PaidFlagUpdates()[0]})
        EXPECT_TRUE(sql.contains(PaidCondition(column)) || sql.contains(PaidCondition("DataPagamento")))
            << sql.toStdString();
    for (const QString& sql : {ReportQuery(15, kThisPc), PaidFlagUpdates()[1], DueDeadlinesSql(QDate(2024, 1, 1))})
        EXPECT_TRUE(sql.contains(UnpaidCondition(column)) || sql.contains(UnpaidCondition("DataPagamento")))
            << sql.toStdString();
    MemberFilters paid;
    paid.paid = true;
    EXPECT_TRUE(MemberSelectionSql(paid).contains(PaidCondition(column)));
    MemberFilters unpaid;
    unpaid.to = QDate(2024, 12, 31);
    EXPECT_TRUE(MemberSelectionSql(unpaid).contains(UnpaidCondition(column)));
}

// ------------------------------------------------------------------ members

TEST_F(Statements, MemberDetailsAndChecks) {
    ExpectSelects({
        {MemberFilesSql(1), {{"Descrizione", {"Privacy", "Contratto"}}}},
        {MemberServicesSql(1),
         {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}, {"Prezzo", {"120", "50"}}, {"Id", {"2", "1"}},
          {"Note", {"null", "prima visita"}}, {"Prezziar_ID", {"3", "1"}}}},
        {MemberCalendarSql(1), {{"Id", {"1", "4"}}}},
        // Unpaid deadlines (no payment date) go last.
        {MemberDeadlinesSql(1), {{"Id", {"6", "1", "2"}}}},
        // Duplicate checks: the cancelled member shares both codes; letter case does not matter.
        {OtherMembersWithTaxCodeSql("RSSMRA80A01H501U", 1), {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {OtherMembersWithTaxCodeSql("rssmra80a01h501u", 1), {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {OtherMembersWithTaxCodeSql("RSSMRA80A01H501U", 3), {{"CodFiscale", {"RSSMRA80A01H501U"}}}},
        {OtherMembersWithTaxCodeSql("RSS'", 1), {{"CodFiscale", {}}}},
        {OtherMembersWithVatSql("12345678903", 2), {{"Iva", {"12345678903"}}}},
        {OtherMembersWithVatSql("99999999999", 2), {{"Iva", {}}}},
        {StaffMemberSql(2), {{"Personale", {"Rossi Paolo"}}}},
        // A new deadline of a member with one service: the service, then its row.
        {MemberServiceIdsSql(2), {{"Prezziar_ID", {"4"}}}},
        {MemberServiceIdsSql(1), {{"Prezziar_ID", {"1", "3"}}}, false},
        {ServiceSql(3), {{"Prezzo", {"120"}}, {"Descrizione", {"Consulenza fiscale"}}}},
        // The services a picker handed back.
        {ChosenServicesSql("where id = 3 or id =1"), {{"Descrizione", {"Consulenza fiscale", "Visita medica"}}}, false},
        // The annual fee of a band; an unknown band gives none.
        {BandSql(2), {{"Importo", {"25.5"}}}},
        {BandSql(9), {{"Importo", {}}}},
    });
}

TEST_F(Statements, MemberChangesReachOnlyTheirRows) {
    const QStringList deletions = MemberDeletions(1);
    ASSERT_EQ(deletions.size(), 3);
    ExpectChanges({
        // Deleting member 1 removes its files, services and deadlines, and
        // nobody else's.
        {deletions[0], 2, "select Associato_ID from AssociatiFiles", {{"Associato_ID", {"2"}}}},
        {deletions[1], 2, "select Associato_ID from AssociatiServizi order by Id", {{"Associato_ID", {"2", "3"}}}},
        {deletions[2], 3, "select Id from Scadenze order by Id", {{"Id", {"3", "4", "5", "7", "8"}}}},
        {DeleteMemberServiceSql(3), 1, "select Id from AssociatiServizi order by Id", {{"Id", {"1", "2", "4"}}}},
        // The calendar copies of member 1's name, and only those.
        {MemberNameToCalendarUpdate(1), 2, "select Associato from Calendario order by Id",
         {{"Associato", {"Rossi Mario", "D'Angelo Servizi srl", "Verdi Luca", "Rossi Mario", "null", "Neri Anna"}}}},
        // A category's colour reaches its members; members of other categories
        // and without category keep theirs.
        {CategoryColourUpdate("[AssociatiCategoria].[ColoreCategoria]", 1), 2,
         "select ColoreCategoria from Associati order by Id", {{"ColoreCategoria", {"255", "0", "255", "null"}}}},
        // Deleting a category empties the colour and keeps the key.
        {CategoryColourUpdate("null", 2), 1, "select Categoria_ID, ColoreCategoria from Associati order by Id",
         {{"ColoreCategoria", {"0", "null", "0", "null"}}, {"Categoria_ID", {"1", "2", "1", "null"}}}},
    });
}

// ---------------------------------------------------------------- deadlines

TEST_F(Statements, DeadlineListsAndReceiptNumbers) {
    const QString rossi = "Rossi Mario - RSSMRA80A01H501U";
    const QString column = "Scadenze.DataPagamento";
    ExpectSelects({
        // The schedule's two lists: open (the 1899 placeholder included) and paid.
        {DeadlineListSql("where " + UnpaidCondition(column)),
         {{"Id", {"7", "3", "2", "8"}}, {"NominativoVisualizzato", {"null", "D'Angelo Servizi srl", rossi, "D'Angelo Servizi srl"}},
          {"ModalitaPagamento", {"null", "Bonifico", "Contanti", "null"}}, {"Tipo", {"null", "null", "Rata", "null"}}}},
        {DeadlineListSql("where " + PaidCondition(column)),
         {{"Id", {"5", "1", "4", "6"}}, {"NominativoVisualizzato", {"Verdi Luca", rossi, "D'Angelo Servizi srl", rossi}}}},
        {DeadlineSql(4), {{"Numero", {"2"}}, {"DataPagamento", {"2024-03-31 18:00:00"}}, {"Importo", {"50"}}}},
    });
    ExpectChanges({
        {DeleteDeadlineSql(2), 1, "select Id from Scadenze order by Id", {{"Id", {"1", "3", "4", "5", "6", "7", "8"}}}},
    });

    // Next receipt number: per payment year, or one sequence for ever; an
    // unpaid deadline counts among the unpaid ones.
    EXPECT_TRUE(ReceiptNumberTaken(c(), 5, 2, QDate(2024, 6, 1), false));
    EXPECT_FALSE(ReceiptNumberTaken(c(), 5, 2, QDate(2025, 6, 1), false));
    EXPECT_TRUE(ReceiptNumberTaken(c(), 5, 1, QDate(2025, 6, 1), true));
    EXPECT_EQ(AssignReceiptNumber(c(), 1, false), 4);  // 2024 holds 2 and 3
    EXPECT_EQ(AssignReceiptNumber(c(), 6, false), 1);  // first of 2025
    EXPECT_EQ(AssignReceiptNumber(c(), 6, true), 5);
    EXPECT_EQ(AssignReceiptNumber(c(), 2, false), 1);  // no unpaid deadline has a number
    ExpectSelects({{"select Id, Numero from Scadenze where Id in (1, 2, 6) order by Id", {{"Numero", {"4", "1", "5"}}}}});
}

TEST_F(Statements, StartUpRemindersListWhatIsDueByToday) {
    const QDate today = QDate::currentDate();
    // Due today and unpaid is listed; due tomorrow is not.
    c().execute("insert into Scadenze (Id, Servizio, DataScadenza, Importo, Associato_ID) values "
                "(9, 'Oggi', #" + JetDate(today) + "#, 5, 2), (10, 'Domani', #" + JetDate(today.addDays(1)) + "#, 5, 2)");
    c().execute("insert into Calendario (Id, Data, DataAvviso, Conclusa, Personale) values "
                "(7, #" + JetDate(today) + " 18.00.00#, #" + JetDate(today) + " 09.00.00#, false, 'Oggi'), "
                "(8, #1/1/2024#, #" + JetDate(today) + "#, true, 'Fatto')");
    ExpectSelects({
        // Without a due date first; the 1899 placeholder is unpaid; the
        // member's display name.
        {DueDeadlinesSql(today.addDays(1)),
         {{"IdeScadenza", {"7", "3", "2", "9"}}, {"ModoPagamento", {"null", "Bonifico", "Contanti", "null"}},
          {"Nominativo", {"null", "D'Angelo Servizi srl", "Rossi Mario - RSSMRA80A01H501U", "D'Angelo Servizi srl"}}}},
        // A notice at 9:00 today is due; done entries are not.
        {DueCalendarNoticesSql(today.addDays(1)), {{"Id", {"2", "7"}}, {"Associato", {"D'Angelo Servizi srl", "null"}}}},
    });
}

// ----------------------------------------------------------------- calendar

TEST_F(Statements, CalendarStatements) {
    ExpectSelects({
        // The history range from 01/03/2024 to 15/03/2024: the whole last day,
        // current and historical entries alike.
        {CalendarSql(CalendarRangeClause(QDate(2024, 3, 1), QDate(2024, 3, 15))), {{"Id", {"2", "1"}}}},
        {CalendarSql(CalendarRangeClause(QDate(2024, 2, 1), QDate(2024, 2, 29))), {{"Id", {"4"}}, {"Storico", {"true"}}}},
        {CurrentCalendarSql(), {{"Id", {"6", "3", "2", "1"}}}},
    });
    const QStringList staffNames = StaffNameUpdates(1);
    ASSERT_EQ(staffNames.size(), 2);
    ExpectChanges({
        // Renaming staff member 1 reaches every entry of theirs, and every
        // member who has them as reference.
        {staffNames[0], 3, "select Personale from Calendario order by Id",
         {{"Personale", {"Bianchi Anna", "Rossi Paolo", "Bianchi Anna", "Rossi Paolo", "Bianchi Anna", "Rossi Paolo"}}}},
    });
    c().execute("update Personale set Personale = 'Bianchi Anna Maria' where Id = 1");
    ExpectChanges({
        {staffNames[1], 2, "select Personale from Associati order by Id",
         {{"Personale", {"Bianchi Anna Maria", "Rossi Paolo", "Bianchi Anna Maria", "null"}}}},
    });
}

// ------------------------------------------------------------------ notices

TEST_F(Statements, NoticeSelectionAndItsPrintout) {
    auto with = [](auto set) {
        MemberFilters f;
        set(f);
        return MemberSelectionSql(f);
    };
    ExpectSelects({
        {with([](MemberFilters&) {}), {{"Id", {"1", "2", "4"}}}, false},
        {with([](MemberFilters& f) { f.service = 1; }), {{"Id", {"1"}}}, false},
        // Two paid deadlines of member 1 give one row.
        {with([](MemberFilters& f) { f.paid = true; }), {{"Id", {"1", "2"}}}, false},
        {with([](MemberFilters& f) {
             f.from = QDate(2024, 1, 1);
             f.to = QDate(2024, 3, 31);
         }),
         {{"Id", {"1", "2"}}},
         false},
        {with([](MemberFilters& f) { f.to = QDate(2024, 2, 15); }), {{"Id", {"2"}}}, false},
        {with([](MemberFilters& f) {
             f.category = 1;
             f.band = 1;
             f.province = 58;
             f.provinceText = "RM";
             f.sex = "Maschio";
             f.note = "ab*c";
         }),
         {{"NominativoVisualizzato", {"Rossi Mario - RSSMRA80A01H501U"}}},
         false},
        {with([](MemberFilters& f) { f.note = "ab"; }), {{"Id", {"1", "4"}}}, false},
        {with([](MemberFilters& f) {
             f.service = 4;
             f.to = QDate(2099, 12, 31);
             f.province = 66;
             f.provinceText = "AQ";
             f.sex = "Femmina";
         }),
         {{"Id", {"2"}}, {"Iva", {"12345678903"}}},
         false},
    });

    // Print: this computer's chosen members replace its previous ones, and
    // the printout reads this computer's only.
    StoreChosenMembers(c(), kThisPc, {4});
    ExpectSelects({
        {ChosenMembersSql(kThisPc), {{"Associato_ID", {"4"}}}},
        {NoticesReport(kThisPc), {{"Nominativo", {"Neri Anna"}}, {"Testo", {"Avviso PC1"}}, {"AssociatoComune", {"Milano"}}}},
        {NoticesReport(kOtherPc), {{"Nominativo", {"Rossi Mario"}}, {"Testo", {"Avviso PC2"}}}},
    });
}

// ------------------------------------------------------------------- labels

TEST_F(Statements, LabelListAndExpandedLabels) {
    // A service already listed keeps its row; a new one is added with quantity 1.
    EXPECT_EQ(AddServicesToLabelList(c(), "where id = 3 or id =1", QString(), kThisPc), 0);
    EXPECT_EQ(AddServicesToLabelList(c(), "where id = 4", QString(), kThisPc), 1);
    ExpectSelects({{LabelListSql(kThisPc), {{"Descrizione", {"Consulenza fiscale", "Quota associativa", "Visita medica"}},
                                             {"Um", {"1", "1", "2"}}}}});

    // The label sheet is rebuilt for this computer only, one row per label.
    Dataset list(c(), "TableTempEtichette");
    list.setSql(LabelListSql(kThisPc));
    list.open();
    ASSERT_TRUE(ExpandLabels(list, kThisPc));
    ExpectSelects({
        {"select NomeComputer, Prezziar_ID from TempoEtichetteStatiche order by NomeComputer, Prezziar_ID",
         {{"NomeComputer", {"PC1", "PC1", "PC1", "PC1", "PC2"}}, {"Prezziar_ID", {"1", "1", "3", "4", "4"}}}},
        {ReportQuery(11, kThisPc) + kThisPc + "'", {{"Descrizione", {"Consulenza fiscale", "Quota associativa", "Visita medica", "Visita medica"}}}, false},
    });
}

// --------------------------------------------------- reference archives

TEST_F(Statements, MixedLetterCaseFindsTheSameObjects) {
    ExpectSelects({
        {"select * from regioni where idregione = 13", {{"Descrizione", {"Abruzzo"}}}},
        {"select * from Regioni where IDREGIONE = 13", {{"Descrizione", {"Abruzzo"}}}},
        {"select Scadenze.associato_id from scadenze where Scadenze.Associato_ID = 2 order by ID", {{"Associato_ID", {"2", "2", "2"}}}},
    });
}

}  // namespace
