// Notices to members: the member selection, the wizard's three windows and
// the rows written for printing.
#include "check_list_box.h"
#include "controls.h"
#include "database_error.h"
#include "form_db.h"
#include "frm_avvisi.h"
#include "frm_avvisi_clienti_campi.h"
#include "frm_avvisi_clienti_filtri.h"
#include "frm_avvisi_clienti_griglia.h"
#include "frm_griglia_avvisi.h"
#include "member_selection.h"
#include "notice_statements.h"
#include "payments.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// Members with everything the filters look at. Torino (1272) is in TO,
// Assisi (54001) in PG.
void AddMembers(Connection& c) {
    // The lookup rows come first, so members can point at services 10 and 11, categories 40 and 41
    // and bands 7 and 8.
    c.execute("insert into prezziar (Id, Descrizione) values (10, 'Visita'), (11, 'Consulenza')");
    c.execute("insert into AssociatiCategoria (ID, Descrizione) values (40, 'Ordinari'), (41, 'Sostenitori')");
    c.execute("insert into FasceEconomiche (ID, Descrizione, Importo) values (7, 'Fascia A', 10), (8, 'Fascia B', 20)");
    // Rossi and Verdi share town, category, band and service. Verdi is then cancelled, so every
    // filter matching Rossi also checks that cancelled members are dropped.
    c.execute("insert into Associati (Id, NominativoVisualizzato, Sesso, Comune_id, Categoria_ID, FasciaEconomica_id, Note) "
              "values (1, 'Rossi Mario', 'M', 1272, 40, 7, 'l''anno scorso ha pagato in contanti'), "
              "(2, 'Bianchi Anna', 'F', 54001, 41, 8, 'nessuna'), "
              "(3, 'Verdi Luca', 'M', 1272, 40, 7, 'l''anno scorso')");
    c.execute("update Associati set Annullato = 1 where Id = 3");
    // Member 4 has an empty name and a NULL note. Member 5's note holds an apostrophe and a
    // literal percent sign, which the quoting and wildcard handling must survive.
    c.execute("insert into Associati (Id, NominativoVisualizzato, Sesso, Comune_id, Note) values "
              "(4, '', 'F', 54001, NULL), (5, 'D''Amico Sara', 'F', 1272, 'Cliente d''oro 100%')");
    c.execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (1, 10), (2, 11), (3, 10), (5, 11)");
    // Rossi: two paid deadlines (he must be listed once). Bianchi: one open
    // deadline late on the last day of March. D'Amico: a payment date before
    // 1900, the old marker of "not paid".
    c.execute("insert into Scadenze (Associato_ID, DataScadenza, DataPagamento) values "
              "(1, '2024-03-01 00:00:00', '2024-03-05 00:00:00'), (1, '2024-06-01 00:00:00', '2024-06-02 00:00:00'), "
              "(2, '2024-03-31 18:30:00', NULL), (3, '2024-03-10 00:00:00', NULL), "
              "(5, '2024-04-01 00:00:00', '1899-12-30 00:00:00')");
}

// Runs the generated statement and gathers the Id values into a set, so row order and duplicate
// rows do not affect the comparison.
std::set<qint64> Members(Connection& c, const MemberFilters& f) {
    std::set<qint64> ids;
    const QueryResult r = c.query(MemberSelectionSql(f));
    for (int i = 0; i < r.rows.size(); ++i) ids.insert(r.value(i, "Id").toLongLong());
    return ids;
}

TEST(MemberSelection, TheStatementForEveryFilter) {
    MemberFilters f;
    // With no filter, the statement only drops cancelled members and adds no join.
    EXPECT_EQ(MemberSelectionSql(f),
              "SELECT distinct Associati.NominativoVisualizzato, Associati.DataNascita,Associati.Id,  Associati.Iva FROM "
              "Associati WHERE Associati.Annullato=False");
    // Every filter is set at once. In the statement, "Femmina" becomes 'F'. The dates are written
    // month/day/year, and the end date gets 23.59.59 so its whole day counts. In "d'or*o" the
    // apostrophe is doubled, * becomes % and a trailing % is added.
    f.service = 10;
    f.category = 40;
    f.band = 7;
    f.province = 1;
    f.provinceText = "TO";
    f.paid = true;
    f.from = QDate(2024, 3, 5);
    f.to = QDate(2024, 12, 31);
    f.sex = "Femmina";
    f.note = "d'or*o";
    // "Paid" is the one rule of payments.h.
    EXPECT_EQ(MemberSelectionSql(f),
              "SELECT distinct Associati.NominativoVisualizzato, Associati.DataNascita,Associati.Id,  Associati.Iva FROM "
              "Associati INNER JOIN AssociatiServizi ON AssociatiServizi.Associato_ID = Associati.Id INNER JOIN Scadenze "
              "ON Scadenze.Associato_ID = Associati.Id INNER JOIN Comuni ON Associati.Comune_id = Comuni.Id WHERE "
              "Associati.Annullato=False and AssociatiServizi.Prezziar_ID=10 and " +
                  PaidCondition("Scadenze.DataPagamento") +
                  " and Scadenze.DataScadenza >=#3/5/2024# and "
              "Scadenze.DataScadenza <=#12/31/2024 23.59.59# and Associati.Categoria_ID =40 and "
              "Associati.FasciaEconomica_id =7 and Comuni.Provincia ='TO' and Associati.Sesso ='F' and Associati.Note "
              "like 'd''or%o%'");
}

TEST(MemberSelection, FilterCombinationsChooseTheRightMembers) {
    TestProgram t;
    Connection& c = t.connection();
    AddMembers(c);
    struct Case {
        const char* what;
        MemberFilters filters;
        std::set<qint64> expected;
    };
    auto with = [](auto set) {
        MemberFilters f;
        set(f);
        return f;
    };
    // "Nothing" keeps member 4 despite the empty name, since names are not filtered here. Rossi's
    // two paid deadlines still give him once. With paid off, dates pick only unpaid deadlines:
    // Bianchi's NULL and D'Amico's 1899 date, while Verdi is cancelled. The end date of 31 March
    // takes in Bianchi's 18:30 deadline.
    const Case cases[] = {
        {"nothing: every member not cancelled", {}, {1, 2, 4, 5}},
        {"service", with([](MemberFilters& f) { f.service = 10; }), {1}},
        {"paid, no dates", with([](MemberFilters& f) { f.paid = true; }), {1}},
        {"not paid: from date alone", with([](MemberFilters& f) { f.from = QDate(2024, 3, 1); }), {2, 5}},
        {"to date covers the whole last day", with([](MemberFilters& f) { f.to = QDate(2024, 3, 31); }), {2}},
        {"paid within dates",
         with([](MemberFilters& f) {
             // Rossi's June deadline, paid on 2 June, falls between May and June.
             f.paid = true;
             f.from = QDate(2024, 5, 1);
             f.to = QDate(2024, 6, 30);
         }),
         {1}},
        {"paid outside dates",
         with([](MemberFilters& f) {
             // No deadline paid from July onwards exists, so nobody matches.
             f.paid = true;
             f.from = QDate(2024, 7, 1);
         }),
         {}},
        {"province as Comuni stores it",
         with([](MemberFilters& f) {
             // The statement compares Comuni.Provincia with the text, so PG selects Assisi's
             // members, 2 and 4.
             f.province = 54;
             f.provinceText = "PG";
         }),
         {2, 4}},
        {"sex", with([](MemberFilters& f) { f.sex = "Femmina"; }), {2, 4, 5}},
        {"sex male", with([](MemberFilters& f) { f.sex = "Maschio"; }), {1}},
        {"note with an apostrophe", with([](MemberFilters& f) { f.note = "cliente d'"; }), {5}},
        {"note with a wildcard", with([](MemberFilters& f) { f.note = "l'anno*contanti"; }), {1}},
        {"category and band", with([](MemberFilters& f) { f.category = 41; f.band = 8; }), {2}},
        {"cleared lookups count as not chosen",
         with([](MemberFilters& f) { f.service = f.category = f.band = f.province = -1; }),
         {1, 2, 4, 5}},
    };
    // The case name is printed with any failure, so a wrong set points to its filter.
    for (const Case& k : cases) EXPECT_EQ(Members(c, k.filters), k.expected) << k.what;

    // Every province abbreviation shown by the lookup is one Comuni uses.
    EXPECT_EQ(t.scalar("select count(*) from Province where PROVINCIA not in (select Provincia from Comuni)").toInt(), 0);
    // More than 100 provinces, so the check above cannot pass just because the table is empty.
    EXPECT_GT(t.scalar("select count(*) from Province").toInt(), 100);
}

TEST(MemberSelection, ChosenMembersReplaceOnlyThisComputersRowsAllOrNothing) {
    TestProgram t;
    Connection& c = t.connection();
    // Another computer's row and an older PC1 row are seeded. After storing {1, 2}, PC1's old 8 is
    // gone and ALTRO-PC keeps its 9.
    c.execute("insert into TempAvvisiAssociati (NomeComputer, Associato_ID) values ('ALTRO-PC', 9), ('PC1', 8)");
    StoreChosenMembers(c, "PC1", {1, 2});
    // Ordered by Id, so the list shows the order in which the members were stored.
    auto rows = [&](const QString& pc) {
        QList<qint64> ids;
        const QueryResult r = c.query("select Associato_ID from TempAvvisiAssociati where NomeComputer = ? order by Id", {pc});
        for (int i = 0; i < r.rows.size(); ++i) ids << r.value(i, "Associato_ID").toLongLong();
        return ids;
    };
    EXPECT_EQ(rows("PC1"), QList<qint64>({1, 2}));
    EXPECT_EQ(rows("ALTRO-PC"), QList<qint64>({9}));

    // A write that fails half-way leaves the previous choice whole.
    c.executeNativeScript("CREATE TRIGGER refuse BEFORE INSERT ON TempAvvisiAssociati WHEN NEW.Associato_ID = 666 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The trigger aborts the insert of 666, which comes after 3. The call throws DatabaseError,
    // and PC1 still shows 1 and 2, so the delete and the inserts are undone together.
    EXPECT_THROW(StoreChosenMembers(c, "PC1", {3, 666}), DatabaseError);
    EXPECT_EQ(rows("PC1"), QList<qint64>({1, 2}));

    // A computer name with an apostrophe is quoted, not broken.
    StoreChosenMembers(c, "PC dell'ufficio", {5});
    EXPECT_EQ(rows("PC dell'ufficio"), QList<qint64>({5}));
}

// The wizard driven like a user, from the text to the print request.
class NoticeWizard : public ::testing::Test {
protected:
    // Members and the notice "Assemblea" are inserted, then the four datasets are requeried so the
    // lookups list the new rows.
    void SetUp() override {
        AddMembers(t.connection());
        t.connection().execute("insert into Avvisi (Id, Descrizione, Testo) values (1, 'Assemblea', 'Siete convocati')");
        for (Dataset* d : {t.db().Table1, t.db().TableCategorieAssociati, t.db().TableFasceEconomiche, t.db().TableAvvisi})
            d->requery();
    }
    // The ticked list's item texts in display order, as the user sees them.
    QStringList listed() {
        QStringList out;
        for (int i = 0; i < frmAvvisiClienti_Griglia->CheckListBox1->count(); ++i)
            out << frmAvvisiClienti_Griglia->CheckListBox1->itemText(i);
        return out;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(NoticeWizard, TextIsRequiredAndImportAsksOnlyOverAText) {
    OpenWindow(dialogs, *frmAvvisiClienti_Campi, [&](Form&) {
        auto* w = frmAvvisiClienti_Campi;
        // Continuing with no text shows the error and moves the focus to the memo.
        dialogs.expectMessage("Attenzione manca il testo", "Messaggio di Errore");
        w->btnContinua->click();
        EXPECT_EQ(QApplication::focusWidget(), w->DBMemo1);

        // Over an empty text the import asks nothing.
        ChooseInLookup(w->DBLookupComboBox1, "Assemblea");
        EXPECT_EQ(w->DBMemo1->text(), "Siete convocati");
        EXPECT_TRUE(w->modified);

        // Over a text it asks, and No keeps the text.
        // "Nuovo" prepares a notice that the import list offers at once.
        dialogs.expectModal("frmAvvisi", [&](Form&) {
            QTest::keyClicks(frmAvvisi->input<DBEdit>("DBEdit2"), "Zona rossa");
            QTest::keyClicks(frmAvvisi->input<DBMemo>("DBMemo1"), "Uffici chiusi");
            frmAvvisi->spdIndietro->click();
        });
        w->SpeedButton6->click();
        EXPECT_GE(w->DBLookupComboBox1->findText("Zona rossa"), 0);

        // Ctrl+End moves the cursor to the end, so the typed words are appended to the imported
        // text.
        QTest::keyClick(w->DBMemo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->DBMemo1, " il 10 aprile");
        // Answering No to the question keeps the edited text and imports nothing.
        dialogs.expectMessage("Sei sicuro di voler importare il tipo di avviso ?", "Messaggio di avviso", MsgAnswer::No);
        ChooseInLookup(w->DBLookupComboBox1, "Assemblea");
        EXPECT_EQ(w->DBMemo1->text(), "Siete convocati il 10 aprile");
        w->spdIndietro->click();
    });
    // Kept for the next time, on this computer's row only.
    EXPECT_EQ(t.scalar("select Testo from TempAvvisi where NomeComputer = 'PC1'").toString(), "Siete convocati il 10 aprile");
    // A single row in TempAvvisi, so only PC1's row was written.
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisi").toInt(), 1);
}

TEST_F(NoticeWizard, FiltersListTickAndPrintTheChosenMembers) {
    OpenWindow(dialogs, *frmAvvisiClienti_Campi, [&](Form&) {
        QTest::keyClicks(frmAvvisiClienti_Campi->DBMemo1, "Cari soci");
        dialogs.expectModal("frmAvvisiClienti_Filtri", [&](Form&) {
            auto* f = frmAvvisiClienti_Filtri;
            // A lookup cleared with Delete filters nothing.
            ChooseInLookup(f->DBLookupComboBox1, "Visita");
            // Delete clears the lookup to key -1, which the filters treat as not chosen.
            QTest::keyClick(f->DBLookupComboBox1, Qt::Key_Delete);
            EXPECT_EQ(f->DBLookupComboBox1->keyValue().toInt(), -1);
            // A date typed only in part is refused before any query runs.
            QTest::keyClicks(f->maskA, "3103");
            dialogs.expectMessage("Attenzione la data di scadenza non è valida", "Messaggio di Errore");
            f->btnContinua->click();
            EXPECT_EQ(QApplication::focusWidget(), f->maskA);
            f->maskA->setDate({});

            // With the Femmina filter as well, the matches are Bianchi and D'Amico, each shown
            // with three leading spaces.
            QTest::keyClicks(f->Edit4, "*");  // every note that is not empty
            f->ComboBox1->setCurrentText("Femmina");
            dialogs.expectModal("frmAvvisiClienti_Griglia", [&](Form&) {
                auto* g = frmAvvisiClienti_Griglia;
                // By name, the member without a name left out, all ticked.
                EXPECT_EQ(listed(), QStringList({"   Bianchi Anna", "   D'Amico Sara"}));
                EXPECT_EQ(g->CheckListBox1->checkedIndexes(), QList<int>({0, 1}));
                g->Nessunaselezione1->trigger();
                EXPECT_TRUE(g->CheckListBox1->checkedIndexes().isEmpty());
                g->Selezionatutti1->trigger();
                // Unticking Bianchi leaves only D'Amico (5) to print, as the rows checked below
                // confirm.
                g->CheckListBox1->setChecked(0, false);
                g->btnStampa->click();
                EXPECT_TRUE(g->isVisible());  // stays open after printing
                g->spdIndietro->click();
            });
            f->btnContinua->click();
            f->spdIndietro->click();
        });
        frmAvvisiClienti_Campi->btnContinua->click();
        frmAvvisiClienti_Campi->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select Testo from TempAvvisi where NomeComputer = 'PC1'").toString(), "Cari soci");
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisiAssociati where NomeComputer = 'PC1'").toInt(), 1);
    EXPECT_EQ(t.scalar("select Associato_ID from TempAvvisiAssociati where NomeComputer = 'PC1'").toInt(), 5);
    // The request of kind 17 for this computer, and the runner started.
    const QString query = t.scalar("select Query from TempStampa where NomeComputer = 'PC1'").toString();
    // The stored query is the one NoticesReport builds for PC1, limited to this computer's chosen
    // members.
    EXPECT_EQ(query, NoticesReport("PC1"));
    EXPECT_TRUE(query.contains("WHERE TempAvvisiAssociati.NomeComputer ='PC1'")) << query.toStdString();
    EXPECT_TRUE(t.scalar("select NomeReport from TempStampa where NomeComputer = 'PC1'").toString().endsWith("/Avvisi.rpt"));
    // Exactly one program start is recorded for the print request.
    ASSERT_EQ(t.system().waitForStarted(1).size(), 1);
}

// Each control is given a value first. Reset must clear them all, so the filters read back build
// the same statement as an empty MemberFilters.
TEST_F(NoticeWizard, EachStartOfTheFiltersFindsThemOff) {
    auto* f = frmAvvisiClienti_Filtri;
    f->DBLookupComboBox2->setKeyValue(1);
    f->CheckBox1->setChecked(true);
    f->ComboBox1->setCurrentIndex(0);
    f->Edit4->setText("x");
    f->maskDa->setDate(QDate(2024, 1, 1));
    f->Reset();
    MemberFilters read;
    ASSERT_TRUE(f->ReadFilters(read));
    EXPECT_EQ(MemberSelectionSql(read), MemberSelectionSql(MemberFilters{}));
}

}  // namespace
