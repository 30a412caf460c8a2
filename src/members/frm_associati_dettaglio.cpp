/*
 * Drives the detail window of one member row of the form_DB member dataset: six pages of bound
 * inputs for personal data, services, files, deadlines, calendar and other settings, the detail
 * lists each bound to a shared form_DB dataset. The constructor builds the pages from declarative
 * input tables, then the buttons and wiring that find those inputs by control name. Three flags
 * steer saving: modified (set through markModified), nameModified (set by edits to the name
 * inputs) and saveFailed (set when spdSalvaClick cannot store the row). Page changes, Indietro and
 * the privacy print save through spdSalvaClick first and stop when saveFailed is set.
 */
#include "frm_associati_dettaglio.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_categorie_associati.h"
#include "frm_categorie_associati_griglia.h"
#include "frm_fasce_economiche.h"
#include "frm_files_dettaglio.h"
#include "frm_griglia_associati.h"
#include "frm_griglia_fasce_economiche.h"
#include "frm_modifica_associati_servizi.h"
#include "grid_layout.h"
#include "helpers.h"
#include "log.h"
#include "list_window.h"
#include "archive_handoffs.h"
#include "calendar_handoffs.h"
#include "deadline_handoffs.h"
#include "member_handoffs.h"
#include "staff_handoffs.h"
#include "print_requests.h"
#include "values.h"
#include "member_statements.h"
#include "staff_statements.h"
#include "service_statements.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Captions of the warning and error message boxes used throughout the window.
const QString kWarning = QStringLiteral("Messaggio di avviso");
const QString kError = QStringLiteral("Messaggio di errore");

// True only when the user answers Yes to a question box with the warning caption.
bool AskYesNo(const QString& question) {
    return dialogs().message(question, kWarning, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

// Runs a handler each time a control loses the focus.
// Stores a row the window has just appended; tells the user when it cannot.
bool StoreNewRow(Dataset& dataset, const QString& key) {
    // Stores the appended row through SaveAndRelocate with its key column name; on failure the
    // error is logged under the dataset's name and shown with its user message, and false lets the
    // caller stop its sequence.
    DatabaseError error;
    if (SaveAndRelocate(dataset, key, &error)) return true;
    Log::error(error, dataset.name());
    dialogs().message(QStringLiteral("Impossibile aggiungere il record: %1").arg(error.userMessage()), kError,
                      MsgButtons::Ok, MsgIcon::Error);
    return false;
}

}  // namespace

// Pages are built before buildInputButtons and connectInputs, which find inputs by control name
// and use ColorBox1 from buildOtherPage; reordering these calls would have them look up controls
// not yet created.
TfrmAssociatiDettaglio::TfrmAssociatiDettaglio(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmAssociatiDettaglio"), form_DB->TableAssociati, parent) {
    useSaveAndRelocate(true);
    // The privacy print button goes into the toolbar next to spdIndietro.
    spdPrivacy = AddToolbarButton(toolbarLayout(), spdIndietro, this, "spdPrivacy",
                                  QStringLiteral("Stampa"), QStringLiteral("Stampa della Privacy"),
                                  [this] { spdPrivacyClick(); });

    // The order of these titles fixes the page indices used elsewhere: 0 Anagrafica, 1 Servizi, 2
    // Files, 3 Scadenziario, 4 Calendario, 5 Altro.
    setPages({QStringLiteral("  Anagrafica  "), QStringLiteral("  Servizi  "), QStringLiteral("  Files  "),
              QStringLiteral("  Scadenziario  "), QStringLiteral("  Calendario  "), QStringLiteral("  Altro  ")});
    buildPersonalPage();
    buildOtherPage();
    buildInputButtons();
    connectInputs();
    buildServicesPage();
    buildFilesPage();
    buildDeadlinesPage();
    buildCalendarPage();
    connect(pageControl(), &QTabWidget::currentChanged, this, [this](int page) {
        // showPageQuietly sets switchingPage_, so a page switch made by NameCheck does not
        // re-enter PageControl1Change and check or save again.
        if (!switchingPage_) PageControl1Change(page);
    });
}

// "Anagrafica": the person or company, address and contacts, memberships.
void TfrmAssociatiDettaglio::buildPersonalPage() {
    Tform_DB& db = *form_DB;
    // The four address columns given to the municipality lookup as its clearFields.
    const QStringList both = {QStringLiteral("Comune"), QStringLiteral("Comune_id"), QStringLiteral("Cap"),
                              QStringLiteral("Provincia")};
    // Entries without .page go to page 0 (those of buildOtherPage set page 5); .pane places them
    // in pane 0, 1 or 2 of their page.
    addInputs({
        {.control = "DBCheckBox1", .label = "Annullato", .column = "Annullato", .kind = InputKind::Check},
        {.control = "DBLookupComboBox4", .label = "Categoria", .column = "Categoria_ID", .kind = InputKind::Lookup,
         .list = db.TableCategorieAssociati, .keyField = "ID", .listField = "Descrizione",
         .clearFields = {QStringLiteral("Categoria_ID"), QStringLiteral("ColoreCategoria")}},
        {.control = "DBCheckBox3", .label = "Iscrizione   CD", .column = "Iscrizione_CD", .kind = InputKind::Check},
        {.control = "DBCheckBox4", .label = "IAP", .column = "Iscrizione_IAP", .kind = InputKind::Check},
        {.control = "DBCheckBox5", .label = "PC / CF", .column = "Iscrizione_PC_CF", .kind = InputKind::Check},
        {.control = "DBCheckBox6", .label = "Ditta", .column = "DittaIndividuale", .kind = InputKind::Check},
        {.control = "DBEdit8", .label = "Ragione sociale", .column = "Nominativo"},
        {.control = "DBEdit14", .label = "Partita iva", .column = "Iva"},
        {.control = "DBEdit29", .label = "Cognome", .column = "Cognome"},
        {.control = "DBEdit30", .label = "Nome", .column = "Nome"},
        {.control = "DBEdit11", .label = "Codice Fiscale", .column = "CodFiscale", .taxCode = true},
        {.control = "DBEdit9", .label = "Data di nascita", .column = "DataNascita", .birthDate = true},
        {.control = "DBLookupComboBox2", .label = "Comune di nascita", .column = "ComuneNascita",
         .kind = InputKind::Lookup, .list = db.Table8, .keyField = "COMUNE", .listField = "COMUNE",
         .clearFields = {QStringLiteral("ComuneNascita"), QStringLiteral("ComuneNascita_id")}},
        {.control = "DBEdit2", .label = "Indirizzo", .column = "Via"},
        {.control = "DBEdit12", .label = "N°", .column = "Numero"},
        {.control = "DBLookupComboBox1", .label = "Comune", .column = "Comune", .kind = InputKind::Lookup,
         .list = db.Table8, .keyField = "COMUNE", .listField = "ComuneProvincia", .clearFields = both,
         .tieBreak = "Provincia"},
        {.control = "DBEdit3", .label = "Cap", .column = "Cap"},
        {.control = "DBEdit5", .label = "Provincia", .column = "Provincia"},

        {.control = "DBEdit6", .label = "Telefono", .column = "Telefono", .pane = 1},
        {.control = "DBEdit21", .label = "Tel. 2", .column = "Telefono2", .pane = 1},
        {.control = "DBEdit4", .label = "Fax", .column = "Fax", .pane = 1},
        {.control = "DBEdit7", .label = "Cellulare", .column = "Cellulare", .pane = 1},
        {.control = "DBEdit10", .label = "Email", .column = "EMail", .pane = 1},
        {.control = "DBLookupComboBox6", .label = "Nazionalita'", .column = "Nazionalita_id",
         .kind = InputKind::Lookup, .list = db.TableNazioni, .keyField = "IDNazione", .listField = "DENOMINAZ",
         .pane = 1},
        {.control = "DBComboBox1", .label = "Sesso", .column = "Sesso", .kind = InputKind::Combo,
         .items = {QStringLiteral("M"), QStringLiteral("F")}, .pane = 1},
        {.control = "DBEdit15", .label = "Numero Tessera", .column = "NumeroTessera", .pane = 1},
        {.control = "DBEdit1", .label = "Data iscrizione", .column = "DataIscrizione", .pane = 1},
        {.control = "DBEdit23", .label = "Data cessazione", .column = "DataCessazione", .pane = 1},
        {.control = "DBCheckBox2", .label = "Iscritto Federazione sindacale categoria", .column = "IscrittoAssociazione",
         .kind = InputKind::Check, .pane = 1},
        {.control = "DBEdit25", .label = "Nome Associazione", .column = "NomeAssociazione", .pane = 1},
        {.control = "DBEdit26", .label = "2° Associazione", .column = "NomeAssociazione2", .pane = 1},

        {.control = "DBEdit31", .label = "Pos. Archivio D.U.", .column = "PosizioneArchivioDU", .pane = 2},
        {.control = "DBEdit32", .label = "Pos. Archivio PSR", .column = "PosizioneArchivioPsr", .pane = 2},
        {.control = "DBEdit20", .label = "Pos. Archivio 375", .column = "PosizioneArchivio375", .pane = 2},
        {.control = "DBEdit22", .label = "Pos. Archivio altro", .column = "PosizioneArchivioAltro", .pane = 2},
        {.control = "DBEdit17", .label = "Tipo Rappresentante Legale", .column = "TipoRappresentante", .pane = 2},
        {.control = "DBEdit27", .label = "Nominativo", .column = "NomeRappresentanteLegale", .pane = 2},
        {.control = "DBEdit28", .label = "Codice Fiscale R.L.", .column = "CF_RappresentanteLegale", .pane = 2,
         .taxCode = true},
        {.control = "DBEdit18", .label = "Iscritto CCIA", .column = "IscrittoCCIA", .pane = 2},
        {.control = "DBEdit24", .label = "Sede Comunale", .column = "SedeComunale", .pane = 2},
    });
    // Tooltips are set after addInputs, which creates the controls these names refer to.
    input(QStringLiteral("DBEdit15"))->setToolTip(QStringLiteral("Numero di tessera"));
    input(QStringLiteral("DBEdit1"))->setToolTip(
        QStringLiteral("Data di iscrizione alla federazione - associazione"));
    input(QStringLiteral("DBEdit23"))->setToolTip(
        QStringLiteral("Data di cessazione dell'iscrizione alla federazione - associazione"));
}

// "Altro": contributions, colour, reference staff member, payment, notes.
void TfrmAssociatiDettaglio::buildOtherPage() {
    Tform_DB& db = *form_DB;
    addInputs({
        {.control = "DBLookupComboBox7", .label = "Parametri contributi associativi", .column = "FasciaEconomica_id",
         .kind = InputKind::Lookup, .page = 5, .list = db.TableFasceEconomiche, .keyField = "ID",
         .listField = "Descrizione"},
        {.control = "DBEdit19", .label = "Saldo iniziale", .column = "SaldoIniziale", .page = 5},
        {.control = "DBEdit16", .label = "Internet", .column = "Internet", .page = 5},
    });
    // Added between the two addInputs calls so the colour box sits on page 5 after Internet and
    // before the staff lookup.
    ColorBox1 = new ColorBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setMaxVisibleItems(16);
    addControl(ColorBox1, QStringLiteral("Colore visualizzazione"), 5, false);
    addInputs({
        {.control = "DBLookupComboBox3", .label = "Personale  Collaboratore", .column = "Personale_id",
         .kind = InputKind::Lookup, .page = 5, .list = db.TablePersonale, .keyField = "Id", .listField = "Personale",
         .clearFields = {QStringLiteral("Personale"), QStringLiteral("Personale_id")}},
        {.control = "DBLookupComboBox5", .label = "Modalità di pagamento", .column = "Pagamento_ID",
         .kind = InputKind::Lookup, .page = 5, .list = db.TableModPaga, .keyField = "Id", .listField = "Descrizione"},
        {.control = "DBEdit13", .label = "Note", .column = "Note", .page = 5},
    });
    input(QStringLiteral("DBEdit19"))->setToolTip(QStringLiteral(
        "Indica il cliente con quale saldo comincia ad inizio attività. Utile per le stampe e resoconti."));

}

// The buttons beside the inputs: today's date, the postal code search, and
// "new" and "open" beside the lookups.
void TfrmAssociatiDettaglio::buildInputButtons() {
    Button1 = new QPushButton(QStringLiteral("Oggi"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Oggi"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    addBeside(QStringLiteral("DBEdit1"), {Button1});
    addBeside(QStringLiteral("DBEdit23"), {Button3});
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button3, this, [this] { Button3Click(); });
    // The postal code search sits beside the Cap input.
    SpeedButton23 = button("SpeedButton23", "...", "Cerca il cap", &TfrmAssociatiDettaglio::SpeedButton23Click);
    addBeside(QStringLiteral("DBEdit3"), {SpeedButton23});

    // Each lookup gets a + button that adds a list entry and a ... button that opens the entry the
    // member's key column points at; NoFocus keeps the focus on the current input when they are
    // clicked.
    auto glyphs = [this](const char* beside, SpeedButton*& add, const char* addName, SpeedButton*& open,
                         const char* openName, std::function<void()> onAdd, std::function<void()> onOpen) {
        add = NamedSpeedButton(this, addName, QStringLiteral("+"), QStringLiteral("Nuovo"));
        open = NamedSpeedButton(this, openName, QStringLiteral("..."), QStringLiteral("Apri la scheda"));
        for (SpeedButton* b : {add, open}) b->setFocusPolicy(Qt::NoFocus);
        connect(add, &QAbstractButton::clicked, this, std::move(onAdd));
        connect(open, &QAbstractButton::clicked, this, std::move(onOpen));
        addBeside(QString::fromLatin1(beside), {add, open});
    };
    // Each open button reads the member's own key column (Categoria_ID, ComuneNascita_id,
    // Comune_id, FasciaEconomica_id, Personale_id) and locates it in the matching list before
    // showing it.
    glyphs("DBLookupComboBox4", btnNuovaCategoria, "btnNuovaCategoria", btnApriCategoria, "btnApriCategoria",
           [] { frmCategorieAssociati_Griglia->spdInserisciClick(); },
           [this] { openRecord("Categoria_ID", form_DB->TableCategorieAssociati, "ID", [] { showAtFirstPage(frmCategorieAssociati); }); });
    glyphs("DBLookupComboBox2", btnNuovoComuneNascita, "btnNuovoComuneNascita", btnApriComuneNascita,
           "btnApriComuneNascita", [] { AddMunicipality(); },
           [this] { openRecord("ComuneNascita_id", form_DB->Table8, "Id", ShowMunicipalityRecord); });
    glyphs("DBLookupComboBox1", btnNuovoComune, "btnNuovoComune", btnApriComune, "btnApriComune",
           [] { AddMunicipality(); },
           [this] { openRecord("Comune_id", form_DB->Table8, "Id", ShowMunicipalityRecord); });
    glyphs("DBLookupComboBox7", btnNuovaFascia, "btnNuovaFascia", btnApriFascia, "btnApriFascia",
           [] { frmGrigliaFasceEconomiche->spdInserisciClick(); },
           [this] { openRecord("FasciaEconomica_id", form_DB->TableFasceEconomiche, "ID", [] { showAtFirstPage(frmFasceEconomiche); }); });
    glyphs("DBLookupComboBox3", btnNuovoPersonale, "btnNuovoPersonale", btnApriPersonale, "btnApriPersonale",
           [] { AddStaffMember(); }, [this] { openRecord("Personale_id", form_DB->TablePersonale, "Id", ShowStaffRecord); });

}

// What the inputs do besides showing their column.
void TfrmAssociatiDettaglio::connectInputs() {
    // Names: a key typed there rebuilds the display names on saving.
    for (const char* name : {"DBEdit8", "DBEdit11", "DBEdit29", "DBEdit30"}) {
        // Company name, tax code, surname and given name feed MemberDisplayNames, so any user edit
        // in them sets nameModified and the next save rebuilds both display names.
        InputBehaviour::Options o;
        o.paintFocus = false;
        o.navigate = false;
        o.onUserChange = [this] { nameModified = true; };
        InputBehaviour::install(input(QString::fromLatin1(name)), o);
    }
    // Backspace or Delete in the sex box empties it.
    InputBehaviour::Options sexKeys;
    sexKeys.paintFocus = false;
    sexKeys.navigate = false;
    // Returning true consumes Backspace and Delete even when there is no row to edit; other keys
    // return false and keep their normal handling.
    sexKeys.onKey = [this](int key) {
        if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
        if (dataset()->isOpen() && !dataset()->isEmpty()) {
            dataset()->edit();
            // Stored as null, not as an empty string.
            dataset()->setField(QStringLiteral("Sesso"), QVariant());
            markModified();
        }
        return true;
    };
    InputBehaviour::install(input(QStringLiteral("DBComboBox1")), sexKeys);
    // Choosing an item from the list marks the row modified.
    connect(input<DBComboBox>(QStringLiteral("DBComboBox1")), QOverload<int>::of(&QComboBox::activated), this,
            [this] { markModified(); });

    // Routes each lookup's itemChosen signal to its handler, which copies related columns from the
    // list's current row.
    auto chosen = [this](const char* lookup, void (TfrmAssociatiDettaglio::*handler)()) {
        connect(input<DBLookupComboBox>(QString::fromLatin1(lookup)), &DBLookupComboBox::itemChosen, this,
                [this, handler] { (this->*handler)(); });
    };
    chosen("DBLookupComboBox1", &TfrmAssociatiDettaglio::DBLookupComboBox1Click);
    chosen("DBLookupComboBox2", &TfrmAssociatiDettaglio::DBLookupComboBox2Click);
    chosen("DBLookupComboBox3", &TfrmAssociatiDettaglio::DBLookupComboBox3Click);
    chosen("DBLookupComboBox4", &TfrmAssociatiDettaglio::DBLookupComboBox4Click);
    chosen("DBLookupComboBox6", &TfrmAssociatiDettaglio::DBLookupComboBox6Click);

    // The colour box follows the row: a colour chosen goes into the row at
    // once, so no save can store a colour the member never had.
    connect(ColorBox1, &ColorBox::colorChosen, this, [this](int bgr) {
        Dataset& m = *dataset();
        // With no open or current row the chosen colour is not stored.
        if (!m.isOpen() || m.isEmpty()) return;
        m.edit();
        m.setField(QStringLiteral("NumeroColore"), bgr);
        markModified();
    });
    // Reloading on every row change and reset keeps the box showing the current member's colour,
    // not the previous one's.
    connect(dataset(), &Dataset::rowChanged, this, [this] { loadColour(); });
    connect(dataset(), &Dataset::contentReset, this, [this] { loadColour(); });

}

void TfrmAssociatiDettaglio::buildServicesPage() {
    Tform_DB& db = *form_DB;
    spdInserisciDett = button("spdInserisciDett", "Aggiungi", "Inserisce un nuovo Record",
                              &TfrmAssociatiDettaglio::spdInserisciDettClick);
    spdEliminaDett = button("spdEliminaDett", "Elimina", "Elimina il record corrente ",
                            &TfrmAssociatiDettaglio::spdEliminaDettClick);
    spdAvantiDett = button("spdAvantiDett", "Modifica", "Sava le modifiche effettuate",
                           &TfrmAssociatiDettaglio::spdAvantiDettClick);
    SpeedButton13 = button("SpeedButton13", "...", "Apri il servizio", &TfrmAssociatiDettaglio::SpeedButton13Click);
    SpeedButton14 = button("SpeedButton14", "+", "Nuovo servizio", &TfrmAssociatiDettaglio::SpeedButton14Click);
    // Services list on page 1; a double-click edits the selected service like the Modifica button.
    DBGrid2 = addDetailList(1, "DBGrid2", db.TableAssociatiServizi,
                            {{"Descrizione", 300, "Descrizione"}, {"Prezzo", 90, "Prezzo"}, {"Note", 300, "Note"}},
                            QStringLiteral("frmAssociatiDettaglio_DBGrid2"),
                            {spdInserisciDett, spdEliminaDett, spdAvantiDett, SpeedButton13, SpeedButton14});
    connect(DBGrid2, &DBGrid::doubleClicked, this, [this] { spdAvantiDettClick(); });

}

void TfrmAssociatiDettaglio::buildFilesPage() {
    Tform_DB& db = *form_DB;
    SpeedButton12 = button("SpeedButton12", "Elimina", "Elimina il record corrente ",
                           &TfrmAssociatiDettaglio::SpeedButton12Click);
    SpeedButton15 = button("SpeedButton15", "Aggiungi", "Inserisce un nuovo Record",
                           &TfrmAssociatiDettaglio::SpeedButton15Click);
    SpeedButton16 = button("SpeedButton16", "Modifica", "Sava le modifiche effettuate",
                           &TfrmAssociatiDettaglio::SpeedButton16Click);
    // Files list on page 2; a double-click opens the file like Modifica.
    DBGrid1 = addDetailList(2, "DBGrid1", db.TableAssociatiFiles,
                            {{"Descrizione", 300, "Descrizione"}, {"Percorso", 450, "Percorso"}},
                            QStringLiteral("frmAssociatiDettaglio_DBGrid1"), {SpeedButton12, SpeedButton15, SpeedButton16});
    connect(DBGrid1, &DBGrid::doubleClicked, this, [this] { SpeedButton16Click(); });

}

void TfrmAssociatiDettaglio::buildDeadlinesPage() {
    Tform_DB& db = *form_DB;
    SpeedButton22 = button("SpeedButton22", "Aggiungi", "Inserisce un nuovo Record",
                           &TfrmAssociatiDettaglio::SpeedButton22Click);
    SpeedButton19 = button("SpeedButton19", "Aggiungi quota annuale", "", &TfrmAssociatiDettaglio::SpeedButton19Click);
    SpeedButton20 = button("SpeedButton20", "Elimina", "Elimina il record corrente ",
                           &TfrmAssociatiDettaglio::SpeedButton20Click);
    SpeedButton21 = button("SpeedButton21", "Modifica", "", &TfrmAssociatiDettaglio::SpeedButton21Click);
    // Deadlines list on page 3; a double-click opens the deadline like Modifica.
    DBGrid3 = addDetailList(3, "DBGrid3", db.TableScadenze,
                            {{"DataScadenza", 110, "Data Scadenza"},
                             {"DataPagamento", 125, "Data Pagamento"},
                             {"Servizio", 250, "Servizio"},
                             {"Importo", 90, "Importo"},
                             {"Numero", 80, "N° Ricevuta"},
                             {"Note", 250, "Note"}},
                            QStringLiteral("frmAssociatiDettaglio_DBGrid3"),
                            {SpeedButton22, SpeedButton19, SpeedButton20, SpeedButton21});
    connect(DBGrid3, &DBGrid::doubleClicked, this, [this] { SpeedButton21Click(); });
    Dataset* deadlines = db.TableScadenze;
    DBGrid3->setRowColors([deadlines](int row) {
        // Column indices are looked up on each call; a missing Pagato or DataScadenza column
        // paints every row white.
        const int paid = deadlines->fieldIndex(QStringLiteral("Pagato"));
        const int due = deadlines->fieldIndex(QStringLiteral("DataScadenza"));
        if (paid < 0 || due < 0) return QColor(Qt::white);
        // An unpaid deadline without a due date counts as overdue.
        const QVariant date = deadlines->valueAt(row, due);
        // Example: unpaid and due yesterday, or unpaid with no due date, paints red; paid, or due
        // today or later, paints white.
        const bool overdue = !deadlines->valueAt(row, paid).toBool() &&
                             (date.isNull() || date.toDateTime().date() < QDate::currentDate());
        return overdue ? QColor(Qt::red) : QColor(Qt::white);
    });

}

void TfrmAssociatiDettaglio::buildCalendarPage() {
    Tform_DB& db = *form_DB;
    SpeedButton25 = button("SpeedButton25", "Aggiungi", "Inserisce un nuovo Record",
                           &TfrmAssociatiDettaglio::SpeedButton25Click);
    SpeedButton24 = button("SpeedButton24", "Elimina", "Elimina il record corrente ",
                           &TfrmAssociatiDettaglio::SpeedButton24Click);
    SpeedButton26 = button("SpeedButton26", "Modifica", "", &TfrmAssociatiDettaglio::SpeedButton26Click);
    // Calendar list on page 4; a double-click opens the entry like Modifica.
    DBGrid4 = addDetailList(4, "DBGrid4", db.TableCalendario,
                            {{"Data", 130, "Data"},
                             {"TipologiaCalendario", 180, "Tipologia"},
                             {"Note", 400, "Note"},
                             {"Conclusa", 70, "Conclusa"}},
                            QStringLiteral("frmAssociatiDettaglio_DBGrid4"), {SpeedButton25, SpeedButton24, SpeedButton26});
    connect(DBGrid4, &DBGrid::doubleClicked, this, [this] { SpeedButton26Click(); });

}

SpeedButton* TfrmAssociatiDettaglio::button(const char* name, const char* text, const char* hint,
                                            void (TfrmAssociatiDettaglio::*click)()) {
    // Shared by every list button: named, labelled, with its hint, and each click calls the given
    // member function.
    SpeedButton* b = NamedSpeedButton(this, name, QString::fromUtf8(text), QString::fromUtf8(hint));
    OnClick(b, this, [this, click] { (this->*click)(); });
    return b;
}

DBGrid* TfrmAssociatiDettaglio::addDetailList(int page, const char* gridName, Dataset* list,
                                              const QVector<StoredColumn>& columns, const QString& layoutName,
                                              std::initializer_list<SpeedButton*> buttons) {
    // A panel with the button bar on top and the grid taking the remaining height, added to the
    // given page.
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    for (SpeedButton* b : buttons) bar->addWidget(b);
    bar->addStretch();
    v->addLayout(bar);
    auto* grid = new DBGrid(panel);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->bind(list);
    grid->setColumns(StoredToGridColumns(columns, false));
    v->addWidget(grid, 1);
    // The layout menu's three actions save, remove a column from, and reset the grid layout stored
    // under layoutName.
    MakeGridLayoutMenu(this, grid, layoutName, columns,
                       {QStringLiteral("Salva Griglia"), QStringLiteral("Elimina Colonna"), QStringLiteral("Reset Griglia")});
    connect(grid, &DBGrid::titleClicked, this,
            [list](int, const QString& field) { list->setSort(ListWindow::NextSort(list->sort(), field)); });
    addPageWidget(panel, page);
    return grid;
}

QString TfrmAssociatiDettaglio::inputText(const char* control) const {
    // Reads the text as shown, typed but unsaved text included; any other control type gives an
    // empty string.
    QWidget* w = input(QString::fromLatin1(control));
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<DBLookupComboBox*>(w)) return l->text();
    return {};
}

qint64 TfrmAssociatiDettaglio::memberId() const {
    const Dataset& m = *dataset();
    // 0 when the member dataset is closed or empty, so detail rows added then get key 0.
    return m.isOpen() && !m.isEmpty() ? m.field(QStringLiteral("ID")).toLongLong() : 0;
}

void TfrmAssociatiDettaglio::loadColour() {
    const Dataset& m = *dataset();
    // A missing, zero or negative NumeroColore shows as 0xFFFFFF (white).
    const qint64 colour =
        m.isOpen() && !m.isEmpty() ? m.field(QStringLiteral("NumeroColore")).toLongLong() : 0xFFFFFF;
    ColorBox1->setSelected(colour <= 0 ? 0xFFFFFF : int(colour));
}

void TfrmAssociatiDettaglio::showPageQuietly(int page) {
    // switchingPage_ is true only around showPage, so the currentChanged handler ignores this
    // switch.
    switchingPage_ = true;
    showPage(page);
    switchingPage_ = false;
}

void TfrmAssociatiDettaglio::FormShow() { loadColour(); }

void TfrmAssociatiDettaglio::FormActivate() {
    // Long service texts are cut in the list.
    QVector<GridColumn> columns = DBGrid2->columns();
    // Changed once: later activations find memo already set and leave the columns, so the grid is
    // not rebuilt at each activation.
    if (columns.size() > 1 && !columns[1].memo) {
        columns[1].memo = true;
        DBGrid2->setColumns(columns);
    }
}

QPair<QString, QString> TfrmAssociatiDettaglio::MemberDisplayNames(const QString& nominativo, const QString& cognome,
                                                                   const QString& nome, const QString& codFiscale,
                                                                   const QString& birthDate) {
    // Returns {NominativoDocumenti, NominativoVisualizzato}. A company name of at least two
    // characters is both; otherwise the name is Cognome Nome, and the displayed form adds the tax
    // code, or failing that the birth date. Example: no company, Rossi, Mario, no tax code,
    // 01/02/1970 gives Rossi Mario and Rossi Mario - 01/02/1970.
    if (nominativo.size() >= 2) return {nominativo, nominativo};
    const QString name = cognome + u' ' + nome;
    if (!codFiscale.isEmpty()) return {name, name + QStringLiteral(" - ") + codFiscale};
    if (!birthDate.isEmpty()) return {name, name + QStringLiteral(" - ") + birthDate};
    return {name, name};
}

bool TfrmAssociatiDettaglio::NameCheck() {
    // Texts come from the inputs, not the row, so unsaved typing counts; a company name alone
    // suffices, without it both surname and given name are required.
    const bool noCompany = inputText("DBEdit8").trimmed().isEmpty();
    const bool noSurname = inputText("DBEdit29").trimmed().isEmpty();
    if (noCompany && noSurname) {
        dialogs().message(QStringLiteral("Attenzione manca la ragione sociale o il cognome dell'Associato "), kError,
                          MsgButtons::Ok, MsgIcon::Error);
        // Quietly, so this switch does not call NameCheck again through the page-change handler.
        showPageQuietly(0);
        input(QStringLiteral("DBEdit8"))->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (noCompany && inputText("DBEdit30").trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione manca il Nome"), kError, MsgButtons::Ok, MsgIcon::Error);
        showPageQuietly(0);
        input(QStringLiteral("DBEdit30"))->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrmAssociatiDettaglio::spdSalvaClick() {
    // Cleared first so callers reading saveFailed afterwards see only this attempt's result.
    saveFailed = false;
    Dataset& m = *dataset();
    if (!m.isOpen() || m.isEmpty()) return;
    m.edit();
    // The box's colour is written on every save, changed or not.
    m.setField(QStringLiteral("NumeroColore"), ColorBox1->selected());
    if (nameModified) {
        // The birth date as the input shows it, typed text included.
        const auto [documenti, visualizzato] =
            MemberDisplayNames(inputText("DBEdit8"), inputText("DBEdit29"), inputText("DBEdit30"),
                               inputText("DBEdit11"), inputText("DBEdit9"));
        m.setField(QStringLiteral("NominativoDocumenti"), documenti);
        m.setField(QStringLiteral("NominativoVisualizzato"), visualizzato);
    }
    // On failure modified and nameModified stay set, so the next save retries the names and the
    // calendar refresh.
    if (!storeRow()) {
        saveFailed = true;
        return;
    }
    if (nameModified) {
        nameModified = false;
        try {
            // Calendar entries carry a copy of the member's name; after a name change they are
            // rewritten and the calendar list requeried, staying on the same Id. A failure here
            // leaves the stored member as it is.
            ExecuteSql(form_DB->Connessione,
                       MemberNameToCalendarUpdate(memberId()));
            RequeryAndRelocate(*form_DB->TableCalendario, QStringLiteral("Id"));
        } catch (const DatabaseError& e) {
            // The member is stored; its calendar copies follow at the next name change.
            qWarning("Refreshing the calendar names: %s", qPrintable(e.text()));
        }
    }
    // Cleared only after a successful store.
    modified = false;
}

void TfrmAssociatiDettaglio::spdIndietroClick() {
    // Missing names block closing before any save is tried.
    if (!NameCheck()) return;
    saveFailed = false;
    if (modified) spdSalvaClick();
    // An unmodified row closes without saving.
    if (!saveFailed) close();
}

void TfrmAssociatiDettaglio::PageControl1Change(int page) {
    // Moving to page 0 neither checks nor saves; page 5 also reloads the colour box; other pages
    // store pending changes once the names pass NameCheck.
    if (page == 0) return;
    if (page == 5) loadColour();
    if (NameCheck() && modified) spdSalvaClick();
}

void TfrmAssociatiDettaglio::spdPrivacyClick() {
    // Pending changes are stored first; a failed save cancels the print.
    if (modified) {
        spdSalvaClick();
        if (saveFailed) return;
    }
    RequestPrint(4);
}

void TfrmAssociatiDettaglio::spdAnnullaClick() {
    // Confirmation first; then the row's edits are cancelled and the member list deletes it.
    if (!AskYesNo(QStringLiteral("Sei sicuro di voler annullare l'inserimento ?"))) return;
    // SkipDeleteConfirmation is true only around the list's delete call, and the flags are cleared
    // first so nothing pending is left to save when the window closes.
    SkipDeleteConfirmation = true;
    modified = false;
    nameModified = false;
    saveFailed = false;
    dataset()->cancel();
    frmGrigliaAssociati->spdEliminaClick();
    SkipDeleteConfirmation = false;
    close();
}

TaxCodeHolder TfrmAssociatiDettaglio::taxCodeHolder(const QString& controlName) const {
    // Only the member's own tax code is checked against personal data; any other control gets an
    // empty holder.
    if (controlName != u"DBEdit11") return {};  // the legal representative's: nothing known of them
    TaxCodeHolder holder;
    // The birth date as typed, a two-digit year read as not in the future: 01/02/70 gives 1970.
    holder.birthDate = ParseItalianDate(inputText("DBEdit9").trimmed(), TwoDigitYear::NotFuture).date();
    holder.sex = input<QComboBox>(QStringLiteral("DBComboBox1"))->currentText();
    const Dataset& m = *dataset();
    if (m.isOpen() && !m.isEmpty()) {
        // Cadastral codes looked up by the birthplace key first; when that gives none, by the
        // stored birthplace name.
        holder.birthplaceCodes =
            CadastralCodesOf(form_DB->Connessione, m.field(QStringLiteral("ComuneNascita_id")).toLongLong());
        if (holder.birthplaceCodes.isEmpty())
            holder.birthplaceCodes = CadastralCodesOf(form_DB->Connessione, m.field(QStringLiteral("ComuneNascita")).toString());
    }
    return holder;
}

void TfrmAssociatiDettaglio::inputLeft(const QString& controlName) {
    // Only the tax code and VAT inputs react when left.
    if (controlName == u"DBEdit11") DBEdit11Exit();
    else if (controlName == u"DBEdit14") DBEdit14Exit();
}

void TfrmAssociatiDettaglio::DBEdit11Exit() {
    const QString code = inputText("DBEdit11").trimmed();
    if (code.isEmpty()) return;
    // Counts other members with the same tax code, this member's key excluded, and only warns; the
    // value stays.
    const QueryResult rows = form_DB->Connessione.query(OtherMembersWithTaxCodeSql(code, memberId()));
    if (rows.rows.isEmpty()) return;
    dialogs().message(QStringLiteral("Attenzione il Codice fiscale ") + code + QStringLiteral(" è già presente in altri ") +
                          QString::number(rows.rows.size()) + QStringLiteral(" Record."),
                      QStringLiteral("Attenzione si è caricato un Associato già presente in archivio"), MsgButtons::Ok,
                      MsgIcon::Warning);
}

void TfrmAssociatiDettaglio::DBEdit14Exit() {
    const QString vat = inputText("DBEdit14").trimmed();
    if (vat.isEmpty()) return;
    // An invalid number warns and stops before the duplicate search.
    if (!IsValidVatNumber(vat)) {
        dialogs().message(QStringLiteral("Attenzione la partita Iva appena inserita non è valida!!!"), QString(),
                          MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    const QueryResult rows = form_DB->Connessione.query(OtherMembersWithVatSql(vat, memberId()));
    if (rows.rows.isEmpty()) return;
    dialogs().message(QStringLiteral("Attenzione la partita Iva ") + vat + QStringLiteral(" è già presente in altri ") +
                          QString::number(rows.rows.size()) + QStringLiteral(" Record."),
                      QStringLiteral("Attenzione si è caricato un Associato già presente in archivio"), MsgButtons::Ok,
                      MsgIcon::Warning);
}

void TfrmAssociatiDettaglio::DBLookupComboBox1Click() {
    Dataset& m = *dataset();
    const Dataset& town = *form_DB->Table8;
    m.edit();
    // Postal code, province and key are copied from the municipality list's current row; a null
    // value keeps the member's column, so a municipality without Cap leaves the Cap already there.
    const std::pair<const char*, const char*> copies[] = {{"Cap", "Cap"}, {"Provincia", "Provincia"}, {"Id", "Comune_id"}};
    for (const auto& [from, to] : copies) {
        const QVariant v = town.field(QString::fromLatin1(from));
        if (!v.isNull()) m.setField(QString::fromLatin1(to), v);
    }
    markModified();
}

void TfrmAssociatiDettaglio::DBLookupComboBox2Click() {
    Dataset& m = *dataset();
    m.edit();
    const QVariant id = form_DB->Table8->field(QStringLiteral("Id"));
    // Only the birthplace key is copied here, and only when not null.
    if (!id.isNull()) m.setField(QStringLiteral("ComuneNascita_id"), id);
    markModified();
}

void TfrmAssociatiDettaglio::DBLookupComboBox3Click() {
    Dataset& m = *dataset();
    const Dataset& staff = *form_DB->TablePersonale;
    m.edit();
    // Name and key are both copied, nulls included.
    m.setField(QStringLiteral("Personale"), staff.field(QStringLiteral("Personale")));
    m.setField(QStringLiteral("Personale_id"), staff.field(QStringLiteral("Id")));
    markModified();
}

void TfrmAssociatiDettaglio::DBLookupComboBox4Click() {
    markModified();
    Dataset& m = *dataset();
    m.edit();
    // The member row also keeps the category's colour, copied from the category list's current
    // row.
    m.setField(QStringLiteral("ColoreCategoria"), form_DB->TableCategorieAssociati->field(QStringLiteral("ColoreCategoria")));
}

void TfrmAssociatiDettaglio::DBLookupComboBox6Click() {
    Dataset& m = *dataset();
    m.edit();
    m.setField(QStringLiteral("Nazionalita_id"), form_DB->TableNazioni->field(QStringLiteral("IDNazione")));
    markModified();
}

void TfrmAssociatiDettaglio::SpeedButton23Click() {
    const QVariant municipality = dataset()->field(QStringLiteral("Comune_id"));
    // A missing municipality passes key 0; the callback given marks the row modified.
    FindPostalCode(*dataset(), QStringLiteral("Cap"), municipality.isNull() ? 0 : municipality.toLongLong(),
                   input(QStringLiteral("DBLookupComboBox1")), [this] { markModified(); });
}

void TfrmAssociatiDettaglio::Button1Click() {
    dataset()->edit();
    dataset()->setField(QStringLiteral("DataIscrizione"), QDate::currentDate());
    markModified();
}

void TfrmAssociatiDettaglio::Button3Click() {
    dataset()->edit();
    dataset()->setField(QStringLiteral("DataCessazione"), QDate::currentDate());
    markModified();
}

void TfrmAssociatiDettaglio::openRecord(const char* memberKey, Dataset* list, const char* listKey,
                                        const std::function<void()>& show) {
    const QVariant key = dataset()->field(QString::fromLatin1(memberKey));
    // Keys below 1, or keys the list cannot locate, open nothing; locate makes the found row
    // current before show runs.
    if (key.isNull() || key.toLongLong() < 1) return;
    if (!list->locate(QString::fromLatin1(listKey), key)) return;
    show();
}

void TfrmAssociatiDettaglio::showAtFirstPage(RecordWindow* record) {
    record->showPage(0);
    record->showModally(false);
}

// ---- "Servizi" ----

void TfrmAssociatiDettaglio::spdInserisciDettClick() {
    // The services picker fills ServicesSelection; the chosen services are queried, sorted as the
    // services list is, and each becomes a member service row.
    const bool picked = PickServices();
    if (picked) {
        Dataset chosen(form_DB->Connessione);
        chosen.setSql(ChosenServicesSql(ServicesSelection));
        chosen.open();
        if (!form_DB->Table1->sort().isEmpty()) chosen.setSort(form_DB->Table1->sort());
        Dataset& services = *form_DB->TableAssociatiServizi;
        bool added = false;
        for (chosen.first(); !chosen.eof(); chosen.next()) {
            // Rows without Id are skipped; the first row that cannot be stored stops the loop
            // after its error is shown, keeping the rows already stored.
            if (chosen.isNull(QStringLiteral("Id"))) continue;
            services.append();
            services.setField(QStringLiteral("Associato_ID"), memberId());
            services.setField(QStringLiteral("Prezziar_ID"), chosen.field(QStringLiteral("Id")));
            if (!StoreNewRow(services, QStringLiteral("ID"))) break;
            added = true;
        }
        // Modified only when at least one row was stored.
        if (added) markModified();
    }
    // The search is reset whether or not anything was picked.
    ResetServicesSearch();
}

void TfrmAssociatiDettaglio::spdEliminaDettClick() {
    Dataset& services = *form_DB->TableAssociatiServizi;
    if (services.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("Sei sicuro di voler eliminare la riga?"))) return;
    // Deleted by SQL on the row's Id, then the list is requeried so the row disappears.
    ExecuteSql(form_DB->Connessione, DeleteMemberServiceSql(services.field(QStringLiteral("Id")).toLongLong()));
    services.requery();
    markModified();
}

void TfrmAssociatiDettaglio::spdAvantiDettClick() {
    if (form_DB->TableAssociatiServizi->isEmpty()) return;
    // The edit window starts unmodified on the list's current row.
    frmModificaAssociatiServizi->modified = false;
    frmModificaAssociatiServizi->showModally(false);
}

void TfrmAssociatiDettaglio::SpeedButton13Click() {
    const QVariant service = form_DB->TableAssociatiServizi->field(QStringLiteral("Prezziar_ID"));
    if (service.isNull()) return;
    // Opens the price-list record only when the list locates the service key.
    if (form_DB->Table1->locate(QStringLiteral("Id"), service)) ShowServiceRecord(false, true);
}

void TfrmAssociatiDettaglio::SpeedButton14Click() { AddService(); }

// ---- "Files" ----

void TfrmAssociatiDettaglio::SpeedButton15Click() {
    Dataset& files = *form_DB->TableAssociatiFiles;
    // The filter is cleared before appending; date and member key are set, then the defaults for
    // AssociatiFiles are applied.
    files.setFilter(QString());
    files.append();
    files.setField(QStringLiteral("Data"), QDate::currentDate());
    files.setField(QStringLiteral("Associato_ID"), memberId());
    ApplyTableDefaults(QStringLiteral("AssociatiFiles"), files, *form_DB->TablePersonalizzazioni);
    if (!StoreNewRow(files, QStringLiteral("Id"))) return;
    // The file window opens marked modified, since its row is new.
    frmFilesDettaglio->modified = true;
    frmFilesDettaglio->showModally(true);
}

void TfrmAssociatiDettaglio::SpeedButton12Click() {
    Dataset& files = *form_DB->TableAssociatiFiles;
    if (files.isEmpty()) return;
    if (AskYesNo(QStringLiteral("Sei sicuro di voler eliminare il file ?"))) DeleteAndStepBack(files, QStringLiteral("ID"));
}

void TfrmAssociatiDettaglio::SpeedButton16Click() {
    if (form_DB->TableAssociatiFiles->isEmpty()) return;
    frmFilesDettaglio->modified = false;
    frmFilesDettaglio->showModally(false);
}

// ---- "Scadenziario" ----

bool TfrmAssociatiDettaglio::storeNewDeadline() {
    Dataset& deadlines = *form_DB->TableScadenze;
    // Defaults are applied after the caller's fields, then the row is stored and opened; false
    // when storing failed.
    ApplyTableDefaults(QStringLiteral("Scadenze"), deadlines, *form_DB->TablePersonalizzazioni);
    if (!StoreNewRow(deadlines, QStringLiteral("Id"))) return false;
    ShowDeadlineRecord(true);
    return true;
}

void TfrmAssociatiDettaglio::SpeedButton22Click() {
    Dataset& deadlines = *form_DB->TableScadenze;
    Dataset& services = *form_DB->TableAssociatiServizi;
    deadlines.setFilter(QString());
    deadlines.append();
    deadlines.setField(QStringLiteral("Associato_id"), memberId());
    // A member with one service pays that one; otherwise the user picks.
    QString chosen;
    // With exactly one service, its Prezziar_ID becomes a where clause selecting it: key 12 gives
    // where Id=12.
    if (services.recordCount() == 1) {
        chosen = QStringLiteral("where Id=") + QString::number(services.field(QStringLiteral("Prezziar_ID")).toLongLong());
    } else {
        const bool picked = PickServices();
        if (picked) chosen = ServicesSelection;
        // Picked or not, the services list goes back to active services and its search boxes are
        // emptied.
        form_DB->Table1->setFilter(QStringLiteral("Annullato = false"));
        ClearServicesSearchBoxes();
        // "Indietro" in the services picker gives the new deadline up.
        if (!picked) {
            // The appended deadline is cancelled, so nothing is stored.
            deadlines.cancel();
            return;
        }
    }
    if (!chosen.isEmpty()) {
        const QueryResult service = form_DB->Connessione.query(ChosenServicesSql(chosen));
        // Service key, price and description come from the first row returned; no row leaves them
        // unset.
        if (!service.rows.isEmpty()) {
            deadlines.setField(QStringLiteral("Prezziar_ID"), service.value(0, QStringLiteral("Id")));
            deadlines.setField(QStringLiteral("Importo"), service.value(0, QStringLiteral("Prezzo")));
            deadlines.setField(QStringLiteral("Servizio"), service.value(0, QStringLiteral("Descrizione")));
        }
    }
    storeNewDeadline();
}

void TfrmAssociatiDettaglio::SpeedButton19Click() {
    // The annual fee needs a contributions band; without one the user is sent to its lookup on
    // page 5.
    if (inputText("DBLookupComboBox7").isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione manca il parametro dei contributi associativi!"), kError,
                          MsgButtons::Ok, MsgIcon::Error);
        showPageQuietly(5);
        input(QStringLiteral("DBLookupComboBox7"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    Dataset& deadlines = *form_DB->TableScadenze;
    Dataset& services = *form_DB->TableAssociatiServizi;
    const QVariant band = dataset()->field(QStringLiteral("FasciaEconomica_id"));
    deadlines.setFilter(QString());
    deadlines.append();
    // Current year; the service is filled only when the member has exactly one.
    deadlines.setField(QStringLiteral("Anno"), QDate::currentDate().year());
    deadlines.setField(QStringLiteral("Associato_id"), memberId());
    if (services.recordCount() == 1) {
        deadlines.setField(QStringLiteral("Prezziar_ID"), services.field(QStringLiteral("Prezziar_ID")));
        deadlines.setField(QStringLiteral("Servizio"), services.field(QStringLiteral("Descrizione")));
    }
    // The amount is the band's Importo; no row leaves Importo unset.
    const QueryResult amount = form_DB->Connessione.query(BandSql(band.toLongLong()));
    if (!amount.rows.isEmpty()) deadlines.setField(QStringLiteral("Importo"), amount.value(0, QStringLiteral("Importo")));
    storeNewDeadline();
}

void TfrmAssociatiDettaglio::SpeedButton20Click() {
    Dataset& deadlines = *form_DB->TableScadenze;
    if (deadlines.isEmpty()) return;
    if (AskYesNo(QStringLiteral("Sei sicuro di voler eliminare la scadenza ?")))
        DeleteAndStepBack(deadlines, QStringLiteral("Id"));
}

void TfrmAssociatiDettaglio::SpeedButton21Click() {
    if (form_DB->TableScadenze->isEmpty()) return;
    ShowDeadlineRecord(false);
}

// ---- "Calendario" ----

void TfrmAssociatiDettaglio::SpeedButton25Click() {
    Dataset& member = *dataset();
    Dataset& calendar = *form_DB->TableCalendario;
    calendar.setFilter(QString());
    calendar.append();
    // Dated now, neither historic nor concluded; the member's documents name and reference staff
    // member are copied.
    calendar.setField(QStringLiteral("Data"), QDateTime::currentDateTime());
    calendar.setField(QStringLiteral("Storico"), false);
    calendar.setField(QStringLiteral("Conclusa"), false);
    // The calendar keeps the name the member's documents carry, as the
    // member's save refreshes it.
    calendar.setField(QStringLiteral("Associato"), member.field(QStringLiteral("NominativoDocumenti")));
    calendar.setField(QStringLiteral("Associato_ID"), memberId());
    const QVariant staff = member.field(QStringLiteral("Personale_id"));
    calendar.setField(QStringLiteral("Personale_Id"), staff);
    // The staff name is read only for a key above 0; otherwise Personale stays unset while
    // Personale_Id takes the member's value, null included.
    if (staff.toLongLong() > 0) {
        const QueryResult row = form_DB->Connessione.query(StaffMemberSql(staff.toLongLong()));
        if (!row.rows.isEmpty()) calendar.setField(QStringLiteral("Personale"), row.value(0, QStringLiteral("Personale")));
    }
    ApplyTableDefaults(QStringLiteral("Calendario"), calendar, *form_DB->TablePersonalizzazioni);
    // Unlike the other lists' Aggiungi, the row is not stored here; it goes to ShowCalendarEntry
    // with true.
    ShowCalendarEntry(true);
}

void TfrmAssociatiDettaglio::SpeedButton24Click() {
    Dataset& calendar = *form_DB->TableCalendario;
    if (calendar.isEmpty()) return;
    if (AskYesNo(QStringLiteral("Sei sicuro di voler eliminare la data del Calendario ??")))
        DeleteAndStepBack(calendar, QStringLiteral("ID"));
}

void TfrmAssociatiDettaglio::SpeedButton26Click() {
    Dataset& calendar = *form_DB->TableCalendario;
    if (calendar.isEmpty()) return;
    ShowCalendarEntry(false);
    // Requeried after the entry window, so changes made there show in the list.
    calendar.requery();
}
