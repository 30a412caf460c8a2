/*
 * Drives the member record window the way the members grid opens it, then checks against the
 * archive what the window stored: display names, tax code and VAT checks, colours, lookups,
 * services, deadlines, calendar entries and a row deleted by another connection. Each test opens a
 * member with open(), and the handler it passes runs while the modal record window is up; the
 * handler must close the window, usually with "Indietro", which saves. Every message box is queued
 * on dialogs before the action that raises it. The SQL checks run only after open() returns, when
 * the saved row can be read back.
 */
#include "services_list.h"
#include "frm_associati_dettaglio.h"
#include "frm_griglia_associati.h"
#include "frm_modifica_associati_servizi.h"
#include "members_fixture.h"
#include "tax_code.h"

#include <QApplication>
#include <QDate>
#include <QTabWidget>

namespace {

// Helpers shared by the record tests; each one acts on the single detail form that the grid's
// "Avanti" shows.
class MemberRecord : public MembersFixture {
protected:
    // frmAssociatiDettaglio is the program's own detail form, so every test drives the same window
    // object.
    TfrmAssociatiDettaglio& record() { return *frmAssociatiDettaglio; }
    // The record of a member, opened as "Avanti" opens it; the handler leaves it closed.
    void open(int id, std::function<void()> handler) {
        // ASSERT_TRUE in a void helper returns only from open(); if the member is missing, no
        // window is scripted and the grid button is not clicked.
        ASSERT_TRUE(members().locate("Id", id));
        // The expectation must be queued before the click, because the modal window opens inside
        // spdAvantiClick and the handler runs there.
        dialogs.expectModal("frmAssociatiDettaglio", [handler](Form&) { handler(); });
        frmGrigliaAssociati->spdAvantiClick();
    }
    QLineEdit* edit(const char* name) { return record().input<QLineEdit>(name); }
    // Replaces an input's text by typing, as the user does.
    void retype(const char* name, const QString& text) {
        // Focus and a full selection make the typed keys replace the old text rather than add to
        // it.
        QLineEdit* e = edit(name);
        e->setFocus();
        e->selectAll();
        // Typing an empty string sends no keys, so Delete is what clears the selected text.
        if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        else QTest::keyClicks(e, text);
    }
    // Dropping focus is what runs the checks done on leaving an input, such as the VAT and tax
    // code checks below.
    void leave(const char* name) { edit(name)->clearFocus(); }
    // The warning about a tax code, answered: Yes keeps the code, No goes back to it.
    void keepTaxCode(const QString& code, const QStringList& problems, MsgAnswer answer = MsgAnswer::Yes) {
        // TaxCodeWarning builds the expected text from the code and its listed problems, so a test
        // names only the problems it expects.
        dialogs.expectMessage(TaxCodeWarning(code, problems), "Codice fiscale da controllare", answer);
    }
    // Setting the tab index directly counts as a page change; the name check test relies on this
    // to run the check.
    void userPage(int page) { record().pageControl()->setCurrentIndex(page); }
};

// Company "V" in the second case yields the surname-and-name form, while the full company in the
// first case is used alone and drops the code.
TEST_F(MemberRecord, DisplayNamesComeFromTheCompanyOrTheSurnameNameAndCode) {
    struct Case {
        // Each case gives the five inputs and the two expected names: documents carry no code or
        // date, while shown adds " - code" or, with no code, " - birth date".
        const char *company, *surname, *name, *code, *birth, *documents, *shown;
    } cases[] = {
        {"Verdi SRL", "Verdi", "Anna", "VRDNNA", "", "Verdi SRL", "Verdi SRL"},
        {"V", "Rossi", "Mario", "RSSMRA80", "", "Rossi Mario", "Rossi Mario - RSSMRA80"},
        {"", "Rossi", "Mario", "", "01/02/1980", "Rossi Mario", "Rossi Mario - 01/02/1980"},
        {"", "Rossi", "Mario", "", "", "Rossi Mario", "Rossi Mario"},
    };
    for (const Case& c : cases) {
        const auto [documents, shown] =
            TfrmAssociatiDettaglio::MemberDisplayNames(c.company, c.surname, c.name, c.code, c.birth);
        // Streaming the company and surname identifies which case failed.
        EXPECT_EQ(documents, c.documents) << c.company << c.surname;
        EXPECT_EQ(shown, c.shown) << c.company << c.surname;
    }
}

TEST_F(MemberRecord, TypingTheTaxCodeRebuildsTheNamesAndTheCalendarCopies) {
    // Members 1 and 3 each get one calendar row named 'vecchio', so the check can show that only
    // the edited member's copy is renamed.
    t.connection().execute("insert into Calendario (Associato_ID, Associato, Storico) values (1, 'vecchio', 0), "
                           "(3, 'vecchio', 0)");
    open(1, [&] {
        // DBEdit11 holds the tax code; the eight-character code triggers the length warning, and
        // answering Yes keeps it.
        retype("DBEdit11", "RSSMRA99");
        keepTaxCode("RSSMRA99", {"Il codice fiscale deve avere 16 caratteri: ne ha 8."});
        // DBEdit30 holds the first name; changing it is what marks the names for rebuilding.
        retype("DBEdit30", "Mario Luigi");
        record().spdIndietro->click();
        EXPECT_FALSE(record().isVisible());
    });
    // The shown name joins the surname, the new first name and the new code: "Rossi" + "Mario
    // Luigi" + " - RSSMRA99".
    EXPECT_EQ(value("select NominativoVisualizzato from Associati where Id = 1").toString(),
              "Rossi Mario Luigi - RSSMRA99");
    EXPECT_EQ(value("select NominativoDocumenti from Associati where Id = 1").toString(), "Rossi Mario Luigi");
    // Only member 1's calendar copy follows the new documents name; member 3's row stays
    // 'vecchio'.
    EXPECT_EQ(value("select Associato from Calendario where Associato_ID = 1").toString(), "Rossi Mario Luigi");
    EXPECT_EQ(value("select Associato from Calendario where Associato_ID = 3").toString(), "vecchio");
    // nameModified is cleared by the save, so the next record opened starts without a pending
    // rename.
    EXPECT_FALSE(record().nameModified);

    // The birth date alone is no name change.
    open(3, [&] {
        // Member 3 has no tax code, so a rebuild would have shown "D'Amico Luca - 01/02/1980" as
        // in the third name case; the unchanged name proves no rebuild ran.
        retype("DBEdit9", "01/02/1980");
        record().spdIndietro->click();
    });
    EXPECT_EQ(value("select NominativoVisualizzato from Associati where Id = 3").toString(), "D'Amico Luca");
    // The typed day-first text "01/02/1980" is stored as 1 February 1980.
    EXPECT_EQ(value("select DataNascita from Associati where Id = 3").toDate(), QDate(1980, 2, 1));
}

TEST_F(MemberRecord, NameCheckKeepsTheWindowOpenOnTheMissingName) {
    open(3, [&] {
        // With the first name emptied, "Indietro" runs the name check instead of closing.
        retype("DBEdit30", "");
        dialogs.expectMessage("Attenzione manca il Nome", "Messaggio di errore");
        record().spdIndietro->click();
        // The window stays open and focus goes to the empty first-name input.
        EXPECT_TRUE(record().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit30"));

        // DBEdit29 is the surname; with it and the company both empty, the second message is
        // raised.
        retype("DBEdit29", "");
        dialogs.expectMessage("Attenzione manca la ragione sociale o il cognome dell'Associato ", "Messaggio di errore");
        userPage(5);  // a page change runs the check too, and returns to the first page
        EXPECT_EQ(record().currentPage(), 0);
        // Focus lands on DBEdit8, the company input, which is typed into next.
        EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit8"));

        // A company name is enough.
        retype("DBEdit8", "Studio D'Amico");
        // The first name is still empty, yet the company alone lets the record save and close.
        record().spdIndietro->click();
        EXPECT_FALSE(record().isVisible());
    });
    // With a company present, the shown name is the company alone, as in the first name case.
    EXPECT_EQ(value("select NominativoVisualizzato from Associati where Id = 3").toString(), "Studio D'Amico");
}

TEST_F(MemberRecord, VatNumberAndTaxCodeChecksOnLeavingTheirInputs) {
    // Members 5 and 6 share member 1's code RSSMRA80, so the duplicate check below counts three
    // other records.
    t.connection().execute("insert into Associati (Id, Cognome, Nome, CodFiscale) values (5, 'A', 'B', 'RSSMRA80'), "
                           "(6, 'C', 'D', 'RSSMRA80')");
    // The members dataset is requeried so it sees the two rows inserted straight into the archive.
    members().requery();
    open(3, [&] {
        struct Case {
            const char* typed;
            const char* message;  // "" for none
            const char* caption;
        } cases[] = {
            {"12345678901", "Attenzione la partita Iva appena inserita non è valida!!!", ""},
            {"1234567890", "Attenzione la partita Iva appena inserita non è valida!!!", ""},
            {"1234567890A", "Attenzione la partita Iva appena inserita non è valida!!!", ""},
            {" 12345678903 ", "Attenzione la partita Iva 12345678903 è già presente in altri 1 Record.",
             "Attenzione si è caricato un Associato già presente in archivio"},
            {"00000000000", "", ""},
            {"   ", "", ""},
        };
        for (const Case& c : cases) {
            // DBEdit14 holds the VAT number.
            retype("DBEdit14", c.typed);
            if (*c.message) dialogs.expectMessage(c.message, c.caption);
            leave("DBEdit14");
            // No pending expectation means the queued message was shown and consumed before the
            // next case.
            EXPECT_EQ(dialogs.pending(), 0) << c.typed;
        }
        // An invalid number is reported but stays.
        retype("DBEdit14", "12345678901");
        dialogs.expectMessage("Attenzione la partita Iva appena inserita non è valida!!!", "");
        leave("DBEdit14");
        // The invalid number is only reported; leaving the input still writes it to the Iva field.
        EXPECT_EQ(members().field("Iva").toString(), "12345678901");

        retype("DBEdit11", "RSSMRA80");
        // The length warning comes first; after it is kept, the duplicate message counts members
        // 1, 5 and 6.
        keepTaxCode("RSSMRA80", {"Il codice fiscale deve avere 16 caratteri: ne ha 8."});
        dialogs.expectMessage("Attenzione il Codice fiscale RSSMRA80 è già presente in altri 3 Record.",
                              "Attenzione si è caricato un Associato già presente in archivio");
        leave("DBEdit11");
        // An apostrophe is a character of the code, not of the statement.
        retype("DBEdit11", "X' OR '1'='1");
        // The quotes reach the duplicate query as data: it matches nothing, so only the length
        // warning appears.
        keepTaxCode("X' OR '1'='1", {"Il codice fiscale deve avere 16 caratteri: ne ha 12."});
        leave("DBEdit11");
        retype("DBEdit11", "X' OR '1'='1");
        record().spdIndietro->click();
    });
    EXPECT_EQ(value("select CodFiscale from Associati where Id = 3").toString(), "X' OR '1'='1");
    // The invalid VAT number typed earlier survives the save.
    EXPECT_EQ(value("select Iva from Associati where Id = 3").toString(), "12345678901");
}

// Leaving the tax code checks it against what the record says of the
// person; the user keeps it or goes back to correct it.
TEST_F(MemberRecord, AWrongTaxCodeIsAWarningTheUserMayKeep) {
    // Member 3 gets a birth date, a sex and a birthplace with its town id, and no tax code, so the
    // code typed below can be compared with them.
    t.connection().execute("update Associati set DataNascita = '1963-06-12 00:00:00', Sesso = 'M', "
                           "ComuneNascita = 'Pescara', ComuneNascita_id = 68028, CodFiscale = null where Id = 3");
    members().requery();
    open(3, [&] {
        // The stored timestamp is shown as a day-first date.
        ASSERT_EQ(edit("DBEdit9")->text(), "12/06/1963");
        // Wrong check character: back to the input, the code not yet in the row.
        retype("DBEdit11", "DNNGBR63H12G482N");
        keepTaxCode("DNNGBR63H12G482N",
                    {"Il carattere di controllo (l'ultimo) non corrisponde agli altri 15 caratteri: dovrebbe essere C."},
                    MsgAnswer::No);
        leave("DBEdit11");
        // Pending events are run first, so focus is checked only after the window has handled the
        // No answer.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit11"));
        // Answering No leaves the column null while the input keeps the typed text.
        EXPECT_TRUE(members().field("CodFiscale").isNull());
        EXPECT_EQ(edit("DBEdit11")->text(), "DNNGBR63H12G482N");

        // Corrected: nothing to say.
        retype("DBEdit11", "DNNGBR63H12G482C");
        // A code consistent with the record raises no message and is written when the input is
        // left.
        leave("DBEdit11");
        EXPECT_EQ(members().field("CodFiscale").toString(), "DNNGBR63H12G482C");

        // A sound code of another person: date, sex and birthplace named.
        retype("DBEdit11", "BNCLRA85T52L219T");
        // A code that is well formed but belongs to someone else lists the date, sex and
        // birthplace mismatches in that order.
        keepTaxCode("BNCLRA85T52L219T",
                    {"Il codice fiscale non corrisponde alla data di nascita 12/06/1963.",
                     "Il codice fiscale è di una donna (giorno di nascita più 40), ma il sesso indicato è M.",
                     "Il codice fiscale non corrisponde al comune di nascita: il suo codice catastale è G482, nel "
                     "codice fiscale c'è L219."});
        leave("DBEdit11");
        EXPECT_EQ(members().field("CodFiscale").toString(), "BNCLRA85T52L219T");
        // Kept: passing through it again asks nothing.
        edit("DBEdit11")->setFocus();
        leave("DBEdit11");

        // An organisation's number, the legal representative's code.
        retype("DBEdit11", "00743110158");
        keepTaxCode("00743110158", {"Il codice fiscale numerico 00743110158 non è valido: l'ultima cifra (di controllo) "
                                    "non corrisponde alle altre."});
        leave("DBEdit11");
        // DBEdit28 holds the legal representative's code, which is checked with the same warnings.
        retype("DBEdit28", "12345");
        keepTaxCode("12345", {"Il codice fiscale numerico (di un ente) deve avere 11 cifre: ne ha 5."});
        leave("DBEdit28");
        // Clearing the tax code skips every check, and the save then stores null rather than an
        // empty string.
        retype("DBEdit11", "");
        leave("DBEdit11");  // blank: nothing checked
        record().spdIndietro->click();
        EXPECT_FALSE(record().isVisible());
    });
    EXPECT_TRUE(value("select CodFiscale from Associati where Id = 3").isNull());
    // The five-digit representative code was kept through its warning and saved.
    EXPECT_EQ(value("select CF_RappresentanteLegale from Associati where Id = 3").toString(), "12345");
}

TEST_F(MemberRecord, TheColourBoxAlwaysShowsTheMembersOwnColour) {
    open(1, [&] {
        // Page 5 shows the colour box; member 1's own colour is 16777215, white.
        userPage(5);
        EXPECT_EQ(record().ColorBox1->selected(), 0xFFFFFF);
        record().ColorBox1->setSelected(255);
        // The box is set and colorChosen is emitted, as a user's pick would do.
        emit record().ColorBox1->colorChosen(255);
        userPage(0);
        // Going to page 0 and back must not reload the box from the row and lose the choice.
        userPage(5);  // the choice survives a trip to another page
        EXPECT_EQ(record().ColorBox1->selected(), 255);
        record().spdIndietro->click();
    });
    // Saved without ever opening "Altro": its own colour stays.
    open(2, [&] {
        // The box still held 255 from member 1, yet it shows member 2's own 65280 as soon as the
        // record opens.
        EXPECT_EQ(record().ColorBox1->selected(), 65280);
        retype("DBEdit6", "0721");
        record().spdIndietro->click();
    });
    // Member 1 keeps the picked 255; member 2, saved after only a phone edit, keeps 65280 rather
    // than the 255 the box held before.
    EXPECT_EQ(value("select NumeroColore from Associati where Id = 1").toInt(), 255);
    EXPECT_EQ(value("select NumeroColore from Associati where Id = 2").toInt(), 65280);
    EXPECT_EQ(value("select Telefono from Associati where Id = 2").toString(), "0721");
}

TEST_F(MemberRecord, LookupsCopyTheirRowsAndDeleteEmptiesThem) {
    open(3, [&] {
        auto* town = record().input<DBLookupComboBox>("DBLookupComboBox1");
        // Choosing a town copies its province, postal code and id from the towns table (Table8)
        // into the member row.
        ChooseInLookup(town, "L'Aquila (AQ)");
        EXPECT_EQ(members().field("Provincia").toString(), "AQ");
        EXPECT_EQ(members().field("Cap").toString(), "67100");
        EXPECT_EQ(members().field("Comune_id"), t.db().Table8->field("Id"));
        // Delete on the town lookup clears all four town fields together, not only the name.
        QTest::keyClick(town, Qt::Key_Delete);
        for (const char* f : {"Comune", "Comune_id", "Cap", "Provincia"}) EXPECT_TRUE(members().isNull(f)) << f;

        ChooseInLookup(record().input<DBLookupComboBox>("DBLookupComboBox4"), "Soci ordinari");
        // A category copies its colour too: "Soci ordinari" carries 255 in the fixture.
        EXPECT_EQ(members().field("ColoreCategoria").toInt(), 255);
        // Backspace clears the category as Delete does, colour included.
        QTest::keyClick(record().input("DBLookupComboBox4"), Qt::Key_Backspace);
        EXPECT_TRUE(members().isNull("Categoria_ID"));
        EXPECT_TRUE(members().isNull("ColoreCategoria"));

        ChooseInLookup(record().input<DBLookupComboBox>("DBLookupComboBox3"), "Bianchi Carla");
        // The staff lookup copies both the name and the id 7.
        EXPECT_EQ(members().field("Personale").toString(), "Bianchi Carla");
        EXPECT_EQ(members().field("Personale_id").toInt(), 7);
        // DBComboBox1 holds the sex; Delete sets it to null.
        QTest::keyClick(record().input("DBComboBox1"), Qt::Key_Delete);
        EXPECT_TRUE(members().isNull("Sesso"));
        record().spdIndietro->click();
    });
    // ifnull turns each null into '-', so "--Bianchi Carla" means town and postal code are empty
    // and the staff name was saved.
    EXPECT_EQ(value("select ifnull(Comune, '-') || ifnull(Cap, '-') || Personale from Associati where Id = 3").toString(),
              "--Bianchi Carla");
}

TEST_F(MemberRecord, PostalCodeSearchNeedsATownAndTakesItsOnlyCode) {
    // A town whose own postal code differs from both of its address rows, so the search must
    // choose among the addresses.
    t.connection().execute("insert into Comuni (ID, Comune, Cap, Provincia) values (990001, 'Borgo di Prova', '63899', 'FM')");
    t.connection().execute("insert into Indirizzi (Comune_ID, Frazione, Indirizzo, Cap) values "
                           "(990001, 'Marina', 'Via del Mare', '63821'), (990001, 'Centro', 'Via dell''Orto', '63811')");
    // The towns table is requeried so the lookup offers the new town.
    t.db().Table8->requery();
    open(4, [&] {
        auto* town = record().input<DBLookupComboBox>("DBLookupComboBox1");
        QTest::keyClick(town, Qt::Key_Delete);
        // SpeedButton23 is the postal code search; with no town it only warns and moves focus to
        // the town lookup.
        dialogs.expectMessage("Prima devi selezionare la Città !", "Messaggio di avviso");
        record().SpeedButton23->click();
        EXPECT_EQ(QApplication::focusWidget(), town);

        ChooseInLookup(town, "L'Aquila (AQ)");
        // The postal code is cleared so the search is seen to refill it; L'Aquila has no address
        // rows here, and no window is scripted for it.
        members().setField("Cap", QVariant());
        record().SpeedButton23->click();
        // The search writes the town's 67100 without opening a list.
        EXPECT_EQ(members().field("Cap").toString(), "67100");

        ChooseInLookup(town, "Borgo di Prova (FM)");
        dialogs.expectModal("frmTrovaCap", [&](Form& w) {
            // The list shows only the two addresses of the chosen town.
            EXPECT_EQ(t.db().TableIndirizzi->recordCount(), 2);
            t.db().TableIndirizzi->locate("Frazione", "Marina");
            static_cast<ListWindow&>(w).DBGrid1DblClick();
        });
        record().SpeedButton23->click();
        // The double-clicked "Marina" address gives 63821, not the town's own 63899.
        EXPECT_EQ(members().field("Cap").toString(), "63821");
        record().spdIndietro->click();
    });
    EXPECT_EQ(value("select Cap from Associati where Id = 4").toString(), "63821");
}

TEST_F(MemberRecord, ServicesPickedInTheListAreAddedInQueryOrder) {
    // pick() opens the services list (Form2), selects the given ids row by row and confirms with
    // "Avanti", all inside the modal window.
    auto pick = [&](std::vector<int> ids) {
        dialogs.expectModal("Form2", [ids, this](Form&) {
            for (int id : ids) {
                ASSERT_TRUE(t.db().Table1->locate("Id", id));
                // recNo() after locate gives the grid row, so the grid selection follows the
                // dataset row.
                Form2->DBGrid1->setRowSelected(t.db().Table1->recNo(), true);
            }
            Form2->spdAvantiClick();
        });
        record().spdInserisciDett->click();
    };
    open(3, [&] {
        userPage(1);
        EXPECT_FALSE(record().modified);
        // Picked as 8, 3, 5, yet the stored order is decided by the services query, not by the
        // order of the clicks.
        pick({8, 3, 5});
        EXPECT_TRUE(record().modified);
        EXPECT_EQ(names(*t.db().TableAssociatiServizi, "Descrizione"),
                  QStringList({"Assistenza pratiche", "Consulenza fiscale", "Visita medica"}));
        // Stored in the order the chosen services' query returns them.
        QStringList queryOrder;
        // ServicesSelection is appended after the table name, so this runs the same selection the
        // list uses and gives the expected Id order.
        const QueryResult chosen = t.connection().query("SELECT * FROM prezziar " + ServicesSelection);
        for (int r = 0; r < chosen.rows.size(); ++r) queryOrder << chosen.value(r, "Id").toString();
        EXPECT_EQ(value("select group_concat(Prezziar_ID, ' ') from (select Prezziar_ID from AssociatiServizi where "
                        "Associato_ID = 3 order by Id)").toString(),
                  queryOrder.join(' '));

        // The services list sorted by price: the rows come in that order.
        t.db().Table1->setSort("Prezzo DESC");
        pick({3, 8});
        // Id > 3 skips the three rows of the first pick, which took the first three Ids since
        // member 3 started with no services.
        EXPECT_EQ(value("select group_concat(Prezziar_ID, ' ') from (select Prezziar_ID from AssociatiServizi where "
                        "Associato_ID = 3 and Id > 3 order by Id)").toString(),
                  "3 8");
        // The default order is restored so later steps see the list as it was.
        t.db().Table1->setSort(QString());

        // "Indietro" in the services list adds nothing.
        record().modified = false;
        dialogs.expectModal("Form2", [](Form&) { Form2->spdIndietro->click(); });
        record().spdInserisciDett->click();
        EXPECT_FALSE(record().modified);
        // Three rows from the first pick and two from the second make five.
        EXPECT_EQ(count("AssociatiServizi"), 5);

        // The small window refuses an empty service.
        dialogs.expectModal("frmModificaAssociatiServizi", [&](Form&) {
            auto* service = frmModificaAssociatiServizi->input<DBLookupComboBox>("DBLookupComboBox8");
            QTest::keyClick(service, Qt::Key_Delete);
            dialogs.expectMessage("Attenzione manca il Servizio", "Messaggio di avviso");
            frmModificaAssociatiServizi->spdIndietro->click();
            // With no service chosen, "Indietro" shows the warning and the window stays open.
            EXPECT_TRUE(frmModificaAssociatiServizi->isVisible());
            ChooseInLookup(service, "Visita medica");
            frmModificaAssociatiServizi->spdIndietro->click();
            EXPECT_FALSE(frmModificaAssociatiServizi->isVisible());
        });
        record().spdAvantiDett->click();

        dialogs.expectMessage("Sei sicuro di voler eliminare la riga?", "Messaggio di avviso", MsgAnswer::Yes);
        record().spdEliminaDett->click();
        // Answering Yes removes the current service row, leaving four.
        EXPECT_EQ(t.db().TableAssociatiServizi->recordCount(), 4);
        record().spdIndietro->click();
    });
    // The deletion was stored, not only removed from the dataset.
    EXPECT_EQ(count("AssociatiServizi"), 4);
}

TEST_F(MemberRecord, DeadlinesTakeTheOnlyServiceOrTheBandAmount) {
    // Without a service of its own the member's deadline takes one from the
    // services picker; "Indietro" there gives the deadline up.
    open(1, [&] {
        userPage(3);
        // Member 1 has no services, so SpeedButton22 opens the services list; "Indietro" there
        // gives up the deadline.
        dialogs.expectModal("Form2", [](Form&) { Form2->spdIndietro->click(); });
        record().SpeedButton22->click();
        EXPECT_EQ(dialogs.pending(), 0);
        // The deadlines dataset goes back to browsing, not left in insert or edit.
        EXPECT_EQ(t.db().TableScadenze->state(), Dataset::State::Browse);
        record().spdIndietro->click();
    });
    EXPECT_EQ(count("Scadenze", "Associato_ID = 1"), 0);

    // With one service, the deadline takes it directly, without the list.
    t.connection().execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (1, 5)");
    open(1, [&] {
        userPage(3);
        dialogs.expectModal("frmScadenziarioDettaglio", [&](Form& w) {
            Dataset& d = *t.db().TableScadenze;
            // A positive Id shows the row was stored before the deadline window opened.
            EXPECT_GT(d.field("Id").toInt(), 0);  // already stored
            EXPECT_EQ(d.field("Associato_ID").toInt(), 1);
            EXPECT_EQ(d.field("Prezziar_ID").toInt(), 5);
            EXPECT_EQ(d.field("Servizio").toString(), "Consulenza fiscale");
            // The amount is service 5's price, 80.
            EXPECT_DOUBLE_EQ(d.field("Importo").toDouble(), 80);
            w.close();
        });
        record().SpeedButton22->click();

        // The annual fee needs a band.
        dialogs.expectMessage("Attenzione manca il parametro dei contributi associativi!", "Messaggio di errore");
        // SpeedButton19 adds the annual fee; without a band it reports the error, moves to page 5
        // and focuses the band lookup.
        record().SpeedButton19->click();
        EXPECT_EQ(record().currentPage(), 5);
        EXPECT_EQ(QApplication::focusWidget(), record().input("DBLookupComboBox7"));
        ChooseInLookup(record().input<DBLookupComboBox>("DBLookupComboBox7"), "Quota piena");
        userPage(3);
        dialogs.expectModal("frmScadenziarioDettaglio", [&](Form& w) {
            Dataset& d = *t.db().TableScadenze;
            EXPECT_EQ(d.field("Anno").toInt(), QDate::currentDate().year());
            // The amount comes from the chosen band, 120.5; the year is the current year, and the
            // service is still member 1's only one.
            EXPECT_DOUBLE_EQ(d.field("Importo").toDouble(), 120.5);
            EXPECT_EQ(d.field("Servizio").toString(), "Consulenza fiscale");
            w.close();
        });
        record().SpeedButton19->click();
        // One deadline from the service and one from the annual fee make two.
        EXPECT_EQ(count("Scadenze", "Associato_ID = 1"), 2);

        dialogs.expectMessage("Sei sicuro di voler eliminare la scadenza ?", "Messaggio di avviso", MsgAnswer::Yes);
        // SpeedButton20 removes the current deadline after its question.
        record().SpeedButton20->click();
        EXPECT_EQ(count("Scadenze", "Associato_ID = 1"), 1);
        record().spdIndietro->click();
    });
    // The band chosen on page 5 is saved with the member.
    EXPECT_EQ(value("select FasciaEconomica_id from Associati where Id = 1").toInt(), 1);
}

TEST_F(MemberRecord, OverdueUnpaidDeadlinesArePaintedRed) {
    const QString past = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Four unpaid or paid rows: overdue unpaid, overdue paid, due today and undated.
    t.connection().execute(QString("insert into Scadenze (Associato_ID, Note, DataScadenza, Pagato) values "
                                   "(1, 'scaduta', '%1', 0), (1, 'pagata', '%1', 1), (1, 'oggi', '%2', 0), "
                                   "(1, 'senza data', null, 0)").arg(past, today));
    open(1, [&] {
        Dataset& d = *t.db().TableScadenze;
        DatasetModel* model = record().DBGrid3->datasetModel();
        QStringList red;
        // Only column 0's background is read for each row, collecting the notes of the red ones.
        for (int r = 0; r < d.recordCount(); ++r)
            if (model->data(model->index(r, 0), Qt::BackgroundRole).value<QColor>() == QColor(Qt::red))
                red << d.valueAt(r, d.fieldIndex("Note")).toString();
        red.sort();
        // Overdue unpaid rows and unpaid rows with no date are red; a paid row or one due today is
        // not.
        EXPECT_EQ(red, QStringList({"scaduta", "senza data"}));
        record().spdIndietro->click();
    });
}

TEST_F(MemberRecord, CalendarEntriesAreFilledForTheMemberAndItsStaff) {
    open(1, [&] {
        userPage(4);
        // SpeedButton25 opens the calendar entry window with a new row already filled from the
        // member and its staff member 7.
        dialogs.expectModal("frmCalendario", [&](Form& w) {
            Dataset& c = *t.db().TableCalendario;
            EXPECT_EQ(c.state(), Dataset::State::Insert);
            EXPECT_EQ(c.field("Associato").toString(), "Rossi Mario");
            EXPECT_EQ(c.field("Associato_ID").toInt(), 1);
            EXPECT_EQ(c.field("Personale_Id").toInt(), 7);
            EXPECT_EQ(c.field("Personale").toString(), "Bianchi Carla");
            EXPECT_FALSE(c.field("Conclusa").toBool());
            // The scripted window posts the row, so there is a row for the delete below.
            c.post();  // the entry window stores it
            w.close();
        });
        record().SpeedButton25->click();
        dialogs.expectMessage("Sei sicuro di voler eliminare la data del Calendario ??", "Messaggio di avviso",
                              MsgAnswer::Yes);
        record().SpeedButton24->click();
        // Member 1's single entry was the only calendar row, so the table ends empty.
        EXPECT_EQ(count("Calendario"), 0);
        record().spdIndietro->click();
    });
}

TEST_F(MemberRecord, AMemberDeletedElsewhereIsReportedNotRecreated) {
    open(3, [&] {
        // An edit is pending when the row disappears, so "Indietro" has something to save.
        retype("DBEdit6", "0721");
        // A second connection to the same archive deletes the row as another workstation would.
        Connection other;
        other.open(t.archivePath());
        other.execute("delete from Associati where Id = 3");
        // Nothing is left to save: the user is told and can leave.
        dialogs.expectMessage("Un'altra postazione ha eliminato questo record: le modifiche non sono state salvate.",
                              "Messaggio di errore");
        record().spdIndietro->click();
        EXPECT_FALSE(record().isVisible());
    });
    // The save does not insert the member again; the other three members remain.
    EXPECT_EQ(count("Associati", "Id = 3"), 0);
    EXPECT_EQ(count("Associati"), 3);
}

}  // namespace
