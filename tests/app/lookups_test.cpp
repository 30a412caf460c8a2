/*
 * Checks every lookup combo box of the record windows, and the order of the choice lists those
 * boxes offer. The Lookups fixture seeds members, staff, the calendar, price lists, deadlines and
 * a bank, requeries the datasets and shows the main window. The main test builds a table of record
 * windows, each with how to reach it from the main window and the lookup boxes to work. Each
 * window is opened once to choose by clicking in each box's popup, saved with Indietro and checked
 * in the archive, then opened again to choose by typing and checked again. A second test adds rows
 * and checks that the lists are alphabetical, ignoring case and accents, and that the colour lists
 * name each colour once.
 */
#include "ana_banca.h"
#include "controls.h"
#include "main_window.h"
#include "services_list.h"
#include "service_record.h"
#include "form_db.h"
#include "frm_associati_dettaglio.h"
#include "frm_calendario.h"
#include "frm_categorie_associati.h"
#include "frm_comuni_dett.h"
#include "frm_ditta.h"
#include "frm_griglia_associati.h"
#include "frm_griglia_banche.h"
#include "frm_griglia_calendario.h"
#include "frm_griglia_comuni.h"
#include "frm_griglia_personale.h"
#include "frm_modifica_associati_servizi.h"
#include "frm_personale_dettaglio.h"
#include "frm_scadenziario.h"
#include "frm_scadenziario_dettaglio.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A choice the way a user makes it in the opened list: the item selected
// there (moved onto, as the mouse does) and taken with Enter.
void ClickInList(DBLookupComboBox* box, const QString& text) {
    // The text must appear exactly in the box. Focus by mouse and showPopup mimic a click, and
    // setCurrentIndex moves the highlight without choosing. Return takes the choice and must close
    // the popup.
    const int row = box->findText(text, Qt::MatchExactly);
    ASSERT_GE(row, 0) << text.toStdString();
    box->setFocus(Qt::MouseFocusReason);
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex index = box->model()->index(row, 0);
    view->scrollTo(index);
    view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible()) << text.toStdString();
}

// ... and by typing the first letters on the closed box.
void TypeInBox(DBLookupComboBox* box, const QString& text) {
    // Focus arrives as by Tab and the letters go to the closed box; processEvents lets any
    // deferred completion run before the box is read.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, text);
    QApplication::processEvents();
}

// The page holding a control comes to the front, as the user's page click.
void BringToFront(QWidget* control) {
    // A tab page's parent is the tab widget's internal stack, so the tab widget is the
    // grandparent; indexOf confirms the widget is one of its pages. Walking up to the window
    // brings forward every level of nested tabs.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (pages->indexOf(w) >= 0) pages->setCurrentWidget(w);
}

// One lookup box of a record window: what is clicked, what is typed, and
// the stored value each must leave in the archive.
struct Pick {
    // objectName of the DBLookupComboBox inside the record window.
    const char* control;
    QString clicked;
    // Expected results are compared as strings with the result of the stored statement, so a key
    // and a stored text compare alike.
    QVariant storedAfterClick;
    QString typed;
    QVariant storedAfterTyping;
    QString stored;  // statement reading the stored value
};

// A record window opened as the user opens it, once for the clicks and
// once (on the same row) for the typing.
struct RecordCase {
    const char* window;
    // Both take the body to run while the record window is shown; an empty openAgain means
    // openFirst is used again.
    std::function<void(std::function<void()>)> openFirst;
    std::function<void(std::function<void()>)> openAgain;
    std::vector<Pick> picks;
};

class Lookups : public ::testing::Test {
protected:
    void SetUp() override {
        Connection& c = t.connection();
        // Members as the member record stores them: a person has no company name.
        c.execute("insert into AssociatiCategoria (ID, Descrizione) values (1, 'Soci ordinari'), (2, 'Benemeriti')");
        // A person has a null Nominativo and a company has a null Cognome and Nome, as the member
        // record stores them.
        c.execute("insert into Associati (Id, Nominativo, Cognome, Nome, NominativoVisualizzato, NominativoDocumenti, "
                  "Annullato) values (1, null, 'Rossi', 'Mario', 'Rossi Mario', 'Rossi Mario', 0), "
                  "(2, null, 'Esposito', 'Anna', 'Esposito Anna', 'Esposito Anna', 0), "
                  "(3, 'Zeta SRL', null, null, 'Zeta SRL', 'Zeta SRL', 0)");
        c.execute("insert into Personale (Id, Personale, Annullato) values (1, 'Bianchi Carla', 0), (2, 'Neri Paolo', 0)");
        c.execute("insert into TipologiaCalendario (Id, Descrizione) values (1, 'Visita'), (2, 'Riunione')");
        c.execute("insert into Calendario (Id, Data, Associato_ID, Associato, Storico, Conclusa) values "
                  "(1, '2026-03-02 09:00:00', 1, 'Rossi Mario', 0, 0)");
        c.execute("insert into FasceEconomiche (ID, Descrizione, Importo) values (1, 'Quota piena', 120), "
                  "(2, 'Quota ridotta', 60)");
        c.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Contanti')");
        c.execute("insert into Reparti (Id, Descrizione) values (1, 'Sportello'), (2, 'Ufficio legale')");
        c.execute("insert into PrezziarCategorie (Id, Descrizione) values (1, 'Consulenze'), (2, 'Pratiche')");
        c.execute("insert into prezziar (Id, Descrizione, Prezzo, Annullato) values (1, 'Visita medica', 50, 0), "
                  "(2, 'Consulenza fiscale', 80, 0)");
        c.execute("insert into AssociatiServizi (Id, Associato_ID, Prezziar_ID) values (1, 1, 1)");
        c.execute("insert into Scadenze (Id, Associato_ID, Prezziar_ID, Servizio, Importo, DataScadenza, Pagato) values "
                  "(1, 1, 1, 'Visita medica', 50, '2026-01-31 00:00:00', 0)");
        c.execute("insert into Bank (Id, Banca, Annullato) values (1, 'Banca di prova', 0)");
        // The rows went in through the connection, so every dataset the lookups read must be
        // requeried to see them.
        for (Dataset* d : {t.db().TableAssociati, t.db().TableCategorieAssociati, t.db().TablePersonale,
                           t.db().TableTipologiaCalendario, t.db().TableCalendario, t.db().TableFasceEconomiche,
                           t.db().TableModPaga, t.db().TableReparti, t.db().TableCategoriePrezziar, t.db().Table1,
                           t.db().Table5})
            d->requery();
        // The main window is shown and made active so that its buttons and focus changes behave as
        // for a user.
        Form1->show();
        QApplication::setActiveWindow(Form1);
    }

    // A list window from its main-window button; in it, `inside` runs.
    void fromMainWindow(QAbstractButton* button, const char* list, std::function<void(Form&)> inside) {
        // Registered before the click because the list window is modal; after inside runs it is
        // closed so the button's click returns.
        dialogs.expectModal(list, [inside](Form& w) {
            inside(w);
            w.close();
        });
        button->click();
    }
    // The list's row with the key, opened with "Avanti".
    void avanti(ListWindow& list, Dataset& rows, int id, const char* record, const std::function<void()>& body) {
        // The row must exist; it becomes current so spdAvanti opens it in the record window.
        ASSERT_TRUE(rows.locate("Id", id));
        dialogs.expectModal(record, [body](Form&) { body(); });
        list.spdAvanti->click();
    }

    QVariant stored(const QString& sql) { return t.scalar(sql); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Lookups, EveryLookupOfEveryRecordWindowKeepsTheChoiceAndSavesIt) {
    Tform_DB& db = t.db();
    // Opens the members list from the main window and the record of member id in the record window
    // named record.
    auto members = [&](int id, const char* record, std::function<void()> body) {
        fromMainWindow(Form1->btnAssociati, "frmGrigliaAssociati",
                       [&, id, record, body](Form&) { avanti(*frmGrigliaAssociati, *db.TableAssociati, id, record, body); });
    };
    const std::vector<RecordCase> cases = {
        {"frmCalendario",
         // A new entry from the calendar list, then the stored one again.
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnAttivitaCalendario, "frmGrigliaCalendario", [&](Form&) {
                 dialogs.expectModal("frmCalendario", [body](Form&) { body(); });
                 frmGrigliaCalendario->spdInserisci->click();
             });
         },
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnAttivitaCalendario, "frmGrigliaCalendario", [&](Form&) {
                 // Id 2 is the entry the first pass inserted, the seed holding only Id 1.
                 ASSERT_TRUE(db.TableCalendario->locate("Id", 2));
                 dialogs.expectModal("frmCalendario", [body](Form&) { body(); });
                 frmGrigliaCalendario->spdAvanti->click();
             });
         },
         {{"DBLookupComboBox1", "Esposito Anna", 2, "Ros", 1, "select Associato_ID from Calendario where Id = 2"},
          {"DBLookupComboBox3", "Neri Paolo", 2, "Bia", 1, "select Personale_Id from Calendario where Id = 2"},
          {"DBLookupComboBox4", "Riunione", "Riunione", "Vis", "Visita",
           "select TipologiaCalendario from Calendario where Id = 2"}}},
        {"frmAssociatiDettaglio",
         [&](std::function<void()> body) { members(1, "frmAssociatiDettaglio", body); },
         [&](std::function<void()> body) { members(1, "frmAssociatiDettaglio", body); },
         {{"DBLookupComboBox4", "Benemeriti", 2, "Soc", 1, "select Categoria_ID from Associati where Id = 1"},
          {"DBLookupComboBox2", "Pavia", "Pavia", "Lodi", "Lodi", "select ComuneNascita from Associati where Id = 1"},
          {"DBLookupComboBox1", "Pavia (PV)", "Pavia", "Lodi", "Lodi", "select Comune from Associati where Id = 1"},
          {"DBLookupComboBox6", "Francia", 0, "Germ", 0, "select Nazionalita_id from Associati where Id = 1"},
          {"DBLookupComboBox7", "Quota ridotta", 2, "Quota p", 1,
           "select FasciaEconomica_id from Associati where Id = 1"},
          {"DBLookupComboBox3", "Neri Paolo", 2, "Bia", 1, "select Personale_id from Associati where Id = 1"},
          {"DBLookupComboBox5", "Contanti", 2, "Bon", 1, "select Pagamento_ID from Associati where Id = 1"}}},
        {"frmModificaAssociatiServizi",
         [&](std::function<void()> body) {
             // The services record is reached from the member's record: page 1, then
             // spdAvantiDett; after it closes, the member's record is closed with Indietro.
             members(1, "frmAssociatiDettaglio", [&, body] {
                 frmAssociatiDettaglio->showPage(1);
                 dialogs.expectModal("frmModificaAssociatiServizi", [body](Form&) { body(); });
                 frmAssociatiDettaglio->spdAvantiDett->click();
                 frmAssociatiDettaglio->spdIndietro->click();
             });
         },
         {},
         {{"DBLookupComboBox8", "Consulenza fiscale", 2, "Vis", 1,
           "select Prezziar_ID from AssociatiServizi where Id = 1"}}},
        {"frmScadenziarioDettaglio",
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnScadenziarioScadenzeAssociati, "frmScadenziario", [&](Form&) {
                 // The deadlines list works on its own dataset, not on one of the fixture's
                 // tables.
                 avanti(*frmScadenziario, *frmScadenziario->dataset(), 1, "frmScadenziarioDettaglio", body);
             });
         },
         {},
         {{"LookClienti", "Esposito Anna", 2, "Ros", 1, "select Associato_ID from Scadenze where Id = 1"},
          {"DBLookupComboBox8", "Consulenza fiscale", 2, "Vis", 1, "select Prezziar_ID from Scadenze where Id = 1"},
          {"DBLookupComboBox1", "Contanti", 2, "Bon", 1, "select ModPagamento_Id from Scadenze where Id = 1"}}},
        {"frmPersonaleDettaglio",
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnPersonale, "frmGrigliaPersonale", [&](Form&) {
                 avanti(*frmGrigliaPersonale, *db.TablePersonale, 1, "frmPersonaleDettaglio", body);
             });
         },
         {},
         {{"DBLookupComboBox1", "Pavia (PV)", 0, "Lodi", 0, "select Comune_Id from Personale where Id = 1"}}},
        {"Form3",
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnServizi, "Form2",
                            [&](Form&) { avanti(*Form2, *db.Table1, 1, "Form3", body); });
         },
         {},
         {{"DBLookupComboBox10", "Pratiche", 2, "Cons", 1, "select categoria_id from prezziar where Id = 1"},
          {"DBLookupComboBox5", "Ufficio legale", "Ufficio legale", "Sport", "Sportello",
           "select Reparto from prezziar where Id = 1"}}},
        {"AnaBanca",
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnBanche, "frmGrigliaBanche",
                            [&](Form&) { avanti(*frmGrigliaBanche, *db.Table5, 1, "AnaBanca", body); });
         },
         {},
         {{"DBLookupComboBox1", "Pavia (PV)", "Pavia", "Lodi", "Lodi", "select Comune from Bank where Id = 1"}}},
        {"frmComuniDett",
         [&](std::function<void()> body) {
             fromMainWindow(Form1->btnComuni, "frmGrigliaComuni", [&](Form&) {
                 // The town is found by name, since its key comes from the archive.
                 ASSERT_TRUE(db.Table8->locate("Comune", "Pavia"));
                 dialogs.expectModal("frmComuniDett", [body](Form&) { body(); });
                 frmGrigliaComuni->spdAvanti->click();
             });
         },
         {},
         {{"DBLookupComboBox1", "Lodi", "LO", "Mil", "MI", "select Provincia from Comuni where Comune = 'Pavia'"},
          {"DBLookupComboBox2", "Lazio", 0, "Lomb", 0, "select Regione_ID from Comuni where Comune = 'Pavia'"},
          {"DBLookupComboBox3", "Francia", 0, "Ita", 0, "select Nazione_ID from Comuni where Comune = 'Pavia'"}}},
    };

    // Keys of reference rows, read from the archive rather than assumed.
    auto key = [&](const QString& sql) { return stored(sql); };
    // Keys of the town, nation and region rows are read from the archive so the expectations do
    // not depend on how those tables were numbered.
    const QVariant pavia = key("select Id from Comuni where Comune = 'Pavia'");
    const QVariant lodi = key("select Id from Comuni where Comune = 'Lodi'");
    const QVariant france = key("select IDNazione from Nazioni where DENOMINAZ = 'Francia'");
    const QVariant germany = key("select IDNazione from Nazioni where DENOMINAZ = 'Germania'");
    const QVariant italy = key("select IDNazione from Nazioni where DENOMINAZ = 'Italia'");
    const QVariant lazio = key("select IDRegione from regioni where Descrizione = 'Lazio'");
    const QVariant lombardy = key("select IDRegione from regioni where Descrizione = 'Lombardia'");

    // Each case is a copy, so its picks can be changed below without touching the const table.
    for (RecordCase c : cases) {
        SCOPED_TRACE(c.window);
        for (Pick& p : c.picks) {
            // Reference keys filled in here.
            const QString control = QString::fromLatin1(p.control);
            // For nations, the click chooses France and the typing leads to Italy for "Ita" and to
            // Germany otherwise; for a town key the choices are Pavia and then Lodi; for a region
            // they are Lazio and then Lombardy.
            if (p.stored.contains("Nazionalita_id") || p.stored.contains("Nazione_ID")) {
                p.storedAfterClick = france;
                p.storedAfterTyping = p.typed == "Ita" ? italy : germany;
            } else if (p.stored.contains("Comune_Id")) {
                p.storedAfterClick = pavia;
                p.storedAfterTyping = lodi;
            } else if (p.stored.contains("Regione_ID")) {
                p.storedAfterClick = lazio;
                p.storedAfterTyping = lombardy;
            }
        }
        auto pickAll = [&](bool byClick) {
            RecordWindow* record = nullptr;
            // The visible top-level widget with the case's window name is taken, and it must be a
            // RecordWindow.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == c.window && w->isVisible()) record = qobject_cast<RecordWindow*>(w);
            ASSERT_NE(record, nullptr);
            for (const Pick& p : c.picks) {
                SCOPED_TRACE(p.control);
                auto* box = record->findChild<DBLookupComboBox*>(p.control);
                ASSERT_NE(box, nullptr);
                // A box on a hidden tab page is brought forward so it is visible and can take
                // focus.
                BringToFront(box);
                ASSERT_TRUE(box->isVisible());
                if (byClick) ClickInList(box, p.clicked);
                else TypeInBox(box, p.typed);
                // The choice stays in the box.
                if (byClick) EXPECT_EQ(box->text(), p.clicked);
                else EXPECT_TRUE(box->text().startsWith(p.typed, Qt::CaseInsensitive)) << box->text().toStdString();
            }
            // "Indietro" saves and closes.
            record->spdIndietro->click();
            EXPECT_FALSE(record->isVisible());
        };
        c.openFirst([&] { pickAll(true); });
        // No expected dialog may be left unshown after the record window closed.
        EXPECT_EQ(dialogs.pending(), 0);
        for (const Pick& p : c.picks)
            EXPECT_EQ(stored(p.stored).toString(), p.storedAfterClick.toString()) << p.control << " (clic)";
        (c.openAgain ? c.openAgain : c.openFirst)([&] { pickAll(false); });
        EXPECT_EQ(dialogs.pending(), 0);
        for (const Pick& p : c.picks)
            EXPECT_EQ(stored(p.stored).toString(), p.storedAfterTyping.toString()) << p.control << " (digitato)";
    }
}

// The lists of choices an office reads every day are alphabetical (case and
// accents ignored), not in the order the rows were entered; the colour lists
// name each colour once.
TEST_F(Lookups, ListsOfChoicesAreAlphabeticalAndNameEachEntryOnce) {
    Connection& c = t.connection();
    // An accented lower-case category, a surname with an accented capital and one in lower case
    // test that sorting ignores case and accents rather than following character codes.
    c.execute("insert into AssociatiCategoria (ID, Descrizione) values (3, 'Onorari'), (4, 'àmici'), (5, 'Giovani')");
    c.execute("insert into Associati (Id, Cognome, Nome, NominativoVisualizzato, NominativoDocumenti, Annullato) values "
              "(4, 'Zanetti', 'Ugo', 'Zanetti Ugo', 'Zanetti Ugo', 0), (5, 'Èrcoli', 'Ada', 'Èrcoli Ada', 'Èrcoli Ada', 0), "
              "(6, 'bassi', 'Lia', 'bassi Lia', 'bassi Lia', 0)");
    t.db().TableCategorieAssociati->requery();
    t.db().TableAssociati->requery();
    auto items = [](const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    const QStringList categories = {"àmici", "Benemeriti", "Giovani", "Onorari", "Soci ordinari"};
    const QStringList people = {"bassi Lia", "Èrcoli Ada", "Esposito Anna", "Rossi Mario", "Zanetti Ugo", "Zeta SRL"};
    // The boxes are read through the window globals without showing the windows.
    EXPECT_EQ(items(frmAssociatiDettaglio->input<DBLookupComboBox>("DBLookupComboBox4")), categories);
    EXPECT_EQ(items(frmGrigliaAssociati->DBLookupComboBox1), categories);
    EXPECT_EQ(items(frmCalendario->DBLookupComboBox1), people);
    EXPECT_EQ(items(frmScadenziarioDettaglio->input<DBLookupComboBox>("LookClienti")), people);
    // The members list sorted newest first by the user leaves the choices alphabetical.
    t.db().TableAssociati->setSort("Id DESC");
    EXPECT_EQ(items(frmCalendario->DBLookupComboBox1), people);

    for (const QComboBox* colours : {static_cast<QComboBox*>(frmAssociatiDettaglio->ColorBox1),
                                     static_cast<QComboBox*>(frmCategorieAssociati->ColorBox1)}) {
        const QStringList names = items(colours);
        // Both colour boxes must hold 16 names with no repeats; the name-to-set comparison reveals
        // any duplicate, and "Verde acqua" is checked on its own.
        EXPECT_EQ(names.size(), 16);
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(", ").toStdString();
        EXPECT_EQ(names.count("Verde acqua"), 1);
    }
}

}  // namespace
