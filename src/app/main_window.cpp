/*
 * Builds the main window: a tab widget whose pages hold large buttons for the archive lists,
 * activities, prints, the history calendar, deadlines and videos, with a bottom bar showing the
 * archive path. The first activation runs the start-up once: find or create the archive, connect
 * to it, run a pending update script, then finishStartup. finishStartup asks the administrator
 * password, clears this computer's work rows, reopens the datasets through cmdConnessioneClick and
 * selects the stored first tab. btnLavoraReteClick switches archive later, resuming the start-up
 * when it stopped short. terminated_ marks the program as ending; startupAttempted_ and
 * startupDone_ record how far the start-up went.
 */
#include "main_window.h"
#include "form.h"
#include "window_table.h"

#include "admin_password.h"
#include "archive.h"
#include "controls.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "log.h"
#include "grid_layout.h"
#include "help_window.h"
#include "helpers.h"
#include "jet_sql.h"
#include "print_requests.h"
#include "server_address.h"
#include "program.h"
#include "startup.h"
#include "system.h"

#include "services_list.h"
#include "frm_avvisi_clienti_campi.h"
#include "frm_categorie_associati_griglia.h"
#include "frm_categorie_prezziar.h"
#include "frm_ditta.h"
#include "frm_griglia_associati.h"
#include "frm_griglia_avvisi.h"
#include "frm_griglia_banche.h"
#include "frm_griglia_calendario.h"
#include "frm_griglia_comuni.h"
#include "frm_griglia_fasce_economiche.h"
#include "frm_griglia_personale.h"
#include "frm_griglia_tipologie_calendario.h"
#include "frm_mod_pagam.h"
#include "frm_opzioni.h"
#include "frm_lavora_in_rete.h"
#include "frm_pass.h"
#include "frm_promemoria_scadenze.h"
#include "frm_realizzazione.h"
#include "frm_reparti.h"
#include "frm_scadenziario.h"
#include "calendar_statements.h"
#include "deadline_statements.h"
#include "labels.h"
#include "notice_statements.h"
#include "print_statements.h"
#include "frm_stampa_etichette.h"
#include "frm_stampa_scadenziario.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

// Filled by finishStartup from the company row's RagSoc; it stays empty when there is no company
// row.
QString CompanyName;

namespace {

const QString kWarning = QStringLiteral("Messaggio di avviso!!");

// The member pointer lets one table both create each video button and store it in TForm1's field.
struct Video {
    QPushButton* TForm1::*button;
    const char* name;
    const char* caption;
    const char* file;
};

// Each file is opened from the program folder when present there, otherwise from VideoPageAddress.
const Video kGeneralVideos[] = {
    {&TForm1::BitBtn2, "BitBtn2", "Introduzione", "Quorvix_Introduzione.mp4"},
    {&TForm1::BitBtn6, "BitBtn6", "Griglie", "Griglie.mp4"},
    {&TForm1::BitBtn7, "BitBtn7", "Archivio associati", "Quorvix_Archivio_Associati.mp4"},
    {&TForm1::BitBtn8, "BitBtn8", "Archivio servizi", "Quorvix_Archivio_Servizi.mp4"},
    {&TForm1::BitBtn16, "BitBtn16", "Scadenziario", "Quorvix_Scadenziario.mp4"},
    {&TForm1::BitBtn17, "BitBtn17", "Stampe", "Quorvix_Stampe.mp4"},
    {&TForm1::BitBtn18, "BitBtn18", "Storico", "Quorvix_Storico.mp4"},
    {&TForm1::BitBtn19, "BitBtn19", "Utility", "Quorvix_Introduzione.mp4"},
    {&TForm1::BitBtn27, "BitBtn27", "Utilizzo reports", "Stampe_Reports.mp4"},
};

const Video kActivityVideos[] = {
    {&TForm1::BitBtn9, "BitBtn9", "Avvisi associati", "Attivita_Avvisi_clienti.mp4"},
    {&TForm1::BitBtn10, "BitBtn10", "Calendario", "Attivita_Calendario.mp4"},
    {&TForm1::BitBtn12, "BitBtn12", "Esportazioni", "Attivita_Esportazioni.mp4"},
    {&TForm1::BitBtn15, "BitBtn15", "Opzioni", "Quorvix_Attivita_Opzioni.mp4"},
    {&TForm1::BitBtn1, "BitBtn1", "Utility", "Quorvix_Utility.mp4"},
};

// Empties the named text inputs of a window. Windows not built yet lack
// them, and are passed over.
void ClearInputs(QWidget& window, std::initializer_list<const char*> names) {
    // Inputs are looked up by object name; a name that matches no QLineEdit is skipped.
    for (const char* name : names)
        if (auto* input = window.findChild<QLineEdit*>(QString::fromLatin1(name))) input->clear();
}

void ShowModal(Form& window) { dialogs().showModal(window); }

// An archive list opened from the main window: shown on all its rows, and
// left with its search boxes and filter emptied.
void OpenArchive(Dataset& dataset, Form& window, std::initializer_list<const char*> searchBoxes = {"Edit1"}) {
    // Clearing the filter before showing lists every row. Clearing it again after the search boxes
    // are emptied removes any filter set while the window was open.
    dataset.setFilter(QString());
    ShowModal(window);
    ClearInputs(window, searchBoxes);
    dataset.setFilter(QString());
}

// Raising and activating bring an already open window to the front instead of leaving it behind
// the main window.
void ShowModeless(Form& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

// Paths are compared in absolute, cleaned form, so a relative path and "dir/../dir/x" forms of the
// same file are equal. The comparison is exact text, letter case included.
bool SamePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

TForm1::TForm1(QWidget* parent) : Form(WindowFacts(QStringLiteral("TForm1")), parent) {
    auto* outer = new QVBoxLayout(this);
    pgcBarra = new QTabWidget(this);
    pgcBarra->setObjectName(QStringLiteral("pgcBarra"));
    outer->addWidget(pgcBarra, 1);

    // The order of the build calls fixes the tab indices. TabIniziale stores such an index through
    // frmOpzioni's list of tab captions, so reordering the pages changes what stored values mean.
    buildArchivePage();
    buildActivityPage();
    buildPrintPage();
    buildHistoryPage();
    buildSchedulePage();
    buildVideoPage();
    outer->addLayout(buildBottomBar());
    buildCompanyShortcut();

    // Form's first showing bounds this to the screen and centres it.
    resize(980, 620);
}

QWidget* TForm1::addPage(const char* name, const QString& caption) {
    auto* page = new QWidget(pgcBarra);
    page->setObjectName(QString::fromLatin1(name));
    pgcBarra->addTab(page, caption);
    return page;
}

// A large button that runs its handler; an error escaping it is shown.
QPushButton* TForm1::makeButton(QWidget* owner, const char* name, const QString& caption,
                                std::function<void()> handler) {
    // Each button's handler runs inside guarded, so a std::exception escaping it is shown instead
    // of leaving the slot.
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(170, 56);
    OnClick(b, this, [this, handler = std::move(handler)] { guarded(handler); });
    return b;
}

// The page's buttons, three to a row.
void TForm1::fillPage(QWidget* page, std::initializer_list<PageButton> entries) {
    // Buttons fill the grid three to a row in the order given.
    auto* grid = new QGridLayout(page);
    int i = 0;
    for (const PageButton& e : entries) {
        QPushButton* b = makeButton(page, e.name, QString::fromUtf8(e.caption), e.handler);
        // The new button is stored in the TForm1 field named by the entry's member pointer.
        this->*e.member = b;
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    // The stretched row below the buttons keeps them at the top. For example, five buttons use
    // rows 0 and 1, and row 2 takes the spare height.
    grid->setRowStretch(i / 3 + 1, 1);
}

void TForm1::buildArchivePage() {
    fillPage(addPage("tabArchivio", QStringLiteral("Archivio  ")),
             {
                 {&TForm1::btnCategorieArticoli, "btnCategorieArticoli", "Categorie Servizi", [this] { btnCategorieArticoliClick(); }},
                 {&TForm1::btnReparti, "btnReparti", "Reparti", [this] { btnRepartiClick(); }},
                 {&TForm1::btnModalitaPagamento, "btnModalitaPagamento", "Modalità di Pagamento", [this] { btnModalitaPagamentoClick(); }},
                 {&TForm1::btnServizi, "btnServizi", "Servizi", [this] { btnServiziClick(); }},
                 {&TForm1::btnPersonale, "btnPersonale", "Personale", [this] { btnPersonaleClick(); }},
                 {&TForm1::btnComuni, "btnComuni", "Comuni", [this] { btnComuniClick(); }},
                 {&TForm1::btnBanche, "btnBanche", "Banche", [this] { btnBancheClick(); }},
                 {&TForm1::btnArchivioTipologieCalendario, "btnArchivioTipologieCalendario", "Tipo Calendario",
                  [this] { btnArchivioTipologieCalendarioClick(); }},
                 {&TForm1::btnAssociati, "btnAssociati", "Associati / Assistiti", [this] { btnAssociatiClick(); }},
                 {&TForm1::BitBtn5, "BitBtn5", "Categorie Associati", [this] { BitBtn5Click(); }},
                 {&TForm1::btnFasceEconomiche, "btnFasceEconomiche", "Parametri contributi associativi",
                  [this] { btnFasceEconomicheClick(); }},
                 {&TForm1::btnArchivioAvvisi, "btnArchivioAvvisi", "Avvisi", [this] { btnArchivioAvvisiClick(); }},
             });
}

void TForm1::buildActivityPage() {
    fillPage(addPage("tabAttivita", QStringLiteral("Attività")),
             {
                 {&TForm1::btnAttivitaOpzioni, "btnAttivitaOpzioni", "Opzioni", [this] { btnAttivitaOpzioniClick(); }},
                 {&TForm1::btnAttivitaCalendario, "btnAttivitaCalendario", "Calendario", [this] { btnAttivitaCalendarioClick(); }},
                 {&TForm1::btnEsportazioni, "btnEsportazioni", "Esportazioni", [this] { btnEsportazioniClick(); }},
                 {&TForm1::btnAttivitaAvvisiClienti, "btnAttivitaAvvisiClienti", "Avvisi Associati",
                  [this] { btnAttivitaAvvisiClientiClick(); }},
                 {&TForm1::btnUtilityRealizzazione, "btnUtilityRealizzazione", "Realizzazione",
                  [this] { btnUtilityRealizzazioneClick(); }},
             });
}

void TForm1::buildPrintPage() {
    // Each print button passes its own kind number to RequestPrint; the lambda copies the number
    // into the handler.
    auto print = [](int kind) { return [kind] { RequestPrint(kind); }; };
    fillPage(addPage("tabStampe", QStringLiteral("Stampe  ")),
             {
                 {&TForm1::btnStampeArticoli, "btnStampeArticoli", "Servizi", print(2)},
                 {&TForm1::btnStampePersonale, "btnStampePersonale", "Personale", print(12)},
                 {&TForm1::btnStampeScadenziario, "btnStampeScadenziario", "Scadenziario", [this] { btnStampeScadenziarioClick(); }},
                 {&TForm1::btnStampeEtichette, "btnStampeEtichette", "Etichette", [this] { btnStampeEtichetteClick(); }},
                 {&TForm1::btnStampaCalendario, "btnStampaCalendario", "Calendario", print(5)},
                 {&TForm1::btnStampaAssociati, "btnStampaAssociati", "Associati / Assistiti", print(13)},
                 {&TForm1::BitBtn3, "BitBtn3", "Servizi Associati", print(6)},
                 {&TForm1::BitBtn4, "BitBtn4", "Elenco fascicoli", print(18)},
             });
}

// The history calendar: a range of dates and its button.
void TForm1::buildHistoryPage() {
    QWidget* page = addPage("tabStorico", QStringLiteral("Storico  "));
    auto* grid = new QGridLayout(page);
    maskDa = new MaskEdit(page);
    maskDa->setObjectName(QStringLiteral("maskDa"));
    maskA = new MaskEdit(page);
    maskA->setObjectName(QStringLiteral("maskA"));
    auto* lblDa = new QLabel(QStringLiteral("Dalla data"), page);
    lblDa->setBuddy(maskDa);
    auto* lblA = new QLabel(QStringLiteral("Alla data"), page);
    lblA->setBuddy(maskA);
    grid->addWidget(lblDa, 0, 0);
    grid->addWidget(maskDa, 1, 0);
    grid->addWidget(lblA, 0, 1);
    grid->addWidget(maskA, 1, 1);
    btnStoricoCalendario = makeButton(page, "btnStoricoCalendario", QStringLiteral("Calendario"),
                                      [this] { btnStoricoCalendarioClick(); });
    grid->addWidget(btnStoricoCalendario, 2, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    // Escape empties the date and moves to the other one.
    auto escapeTo = [](MaskEdit* self, MaskEdit* other) {
        // Only Escape is taken, returning true; every other key returns false.
        return [self, other](int key) {
            if (key != Qt::Key_Escape) return false;
            self->clear();
            other->setFocus();
            return true;
        };
    };
    // Each date gets the other as its Escape target: Escape in maskDa empties it and moves to
    // maskA, and the reverse.
    for (auto [self, other] : {std::pair{maskDa, maskA}, std::pair{maskA, maskDa}}) {
        InputBehaviour::Options keys;
        keys.paintFocus = false;
        keys.onKey = escapeTo(self, other);
        InputBehaviour::install(self, keys);
    }
    // Only maskDa is watched, so leaving it can propose the end date through maskDaExit.
    maskDa->installEventFilter(this);
}

void TForm1::buildSchedulePage() {
    fillPage(addPage("tabScadenziario", QStringLiteral("Scadenziario  ")),
             {
                 {&TForm1::btnScadenziarioScadenzeAssociati, "btnScadenziarioScadenzeAssociati", "Scadenze Associati",
                  [this] { btnScadenziarioScadenzeAssociatiClick(); }},
                 {&TForm1::btnScadenziarioPagamentiAssociati, "btnScadenziarioPagamentiAssociati", "Pagamenti Associati",
                  [this] { btnScadenziarioPagamentiAssociatiClick(); }},
             });
}

void TForm1::buildVideoPage() {
    QWidget* page = addPage("tabVideo", QStringLiteral("Video"));
    auto* layout = new QHBoxLayout(page);
    // Generic so both arrays of Video go through it; each button's handler holds its own copy of
    // the file name.
    auto addGroup = [&](const QString& title, const auto& videos) {
        auto* group = new QGroupBox(title, page);
        auto* grid = new QGridLayout(group);
        int i = 0;
        for (const Video& v : videos) {
            const QString file = QString::fromLatin1(v.file);
            QPushButton* b = makeButton(group, v.name, QString::fromUtf8(v.caption), [this, file] { openVideo(file); });
            this->*v.button = b;
            grid->addWidget(b, i / 3, i % 3);
            ++i;
        }
        layout->addWidget(group, 0, Qt::AlignTop);
    };
    addGroup(QStringLiteral("Generale"), kGeneralVideos);
    addGroup(QStringLiteral("Attività"), kActivityVideos);
}

// The network path and the buttons below the pages.
QHBoxLayout* TForm1::buildBottomBar() {
    auto* bottom = new QHBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Percorso di rete"));
    Memo1->setMaximumHeight(48);
    InputBehaviour::install(Memo1, {});
    bottom->addWidget(Memo1, 1);
    btnLavoraRete = makeButton(this, "btnLavoraRete", QStringLiteral("Lavora in Rete"), [this] { btnLavoraReteClick(); });
    Button2 = makeButton(this, "Button2", QStringLiteral("Carica ditta"), [this] { Button2Click(); });
    // Starts hidden; the Ctrl+D shortcut (DittaXClick) shows or hides it.
    Button2->hide();
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Aiuto"), [this] { btnHelpClick(); });
    btnEsci = makeButton(this, "btnEsci", QStringLiteral("Esci"), [this] { btnEsciClick(); });
    for (QPushButton* b : {btnLavoraRete, Button2, btnHelp, btnEsci}) {
        b->setMinimumSize(110, 40);
        bottom->addWidget(b);
    }
    return bottom;
}

void TForm1::buildCompanyShortcut() {
    // The menu holding it is never shown: only its shortcut reaches it.
    DittaX = new QAction(QStringLiteral("Ditta"), this);
    DittaX->setObjectName(QStringLiteral("DittaX"));
    DittaX->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The shortcut works while the main window is active, even though no menu shows the action.
    DittaX->setShortcutContext(Qt::WindowShortcut);
    addAction(DittaX);
    connect(DittaX, &QAction::triggered, this, [this] { DittaXClick(); });
}

// An empty company name gives the program name alone; otherwise the name follows it after a dash.
QString MainWindowTitle(const QString& companyName) {
    return companyName.isEmpty() ? QStringLiteral("Quorvix") : QStringLiteral("Quorvix - ") + companyName;
}

namespace {

// Where the main window's place is kept: the user's settings, one entry per
// computer, since a home folder may follow the user to other computers.
QSettings MainWindowSettings() { return QSettings(QStringLiteral("Quorvix"), QStringLiteral("Quorvix")); }

// Each computer gets its own key. An empty ComputerName falls back to a fixed suffix, so all such
// computers share one entry.
QString GeometryKey() { return QStringLiteral("FinestraPrincipale/Geometria-") + (ComputerName.isEmpty() ? QStringLiteral("SenzaNome") : ComputerName); }

}  // namespace

void TForm1::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Only the first non-spontaneous show restores the place. Spontaneous shows sent by the window
    // system, such as restoring from the taskbar, are ignored.
    if (geometryRestored_ || event->spontaneous()) return;
    geometryRestored_ = true;
    const QByteArray saved = MainWindowSettings().value(GeometryKey()).toByteArray();
    // With nothing saved, or with data restoreGeometry refuses, the placement made by Form stays.
    if (saved.isEmpty() || !restoreGeometry(saved)) return;
    // A place kept on a larger or another screen is brought back inside this one.
    const QScreen* here = screen();
    if (!here) return;
    const QRect available = here->availableGeometry();
    // A maximised window, or one fully inside the available area, is left where it was restored.
    if (isMaximized() || available.contains(frameGeometry())) return;
    QRect placed = geometry();
    // The client size is bounded by the available area minus the frame's extra size. For example,
    // 1280×720 available and a frame adding 16×39 allow at most 1264×681 before centring.
    placed.setSize(placed.size().boundedTo(available.size() - (frameGeometry().size() - size())));
    placed.moveCenter(available.center());
    setGeometry(placed);
}

void TForm1::saveWindowPlace() {
    // A window never shown has not restored its place, so it does not overwrite the saved one.
    if (!geometryRestored_) return;
    MainWindowSettings().setValue(GeometryKey(), saveGeometry());
}

void TForm1::guarded(const std::function<void()>& handler) {
    try {
        // Only std::exception is caught here; anything else leaves the handler.
        handler();
    } catch (const std::exception& e) {
        // Once the program is ending, what fails on the way out is of no use to the user.
        if (!terminated_) ShowException(e);
    }
}

QString TForm1::PathFilePath() { return ArchivePathFile(dataFolder()); }

QString TForm1::DefaultDatabasePath() { return DefaultArchivePath(dataFolder()); }

// ---- Start-up sequence ----

void TForm1::FormActivate() {
    // The start-up runs once, even when a step fails. After a failure, only btnLavoraReteClick can
    // take it further.
    if (startupAttempted_) return;
    startupAttempted_ = true;
    if (!findDatabase()) return;
    checkHelpFile();
    // The help-file message runs its own event loop, during which the program may have been told
    // to end.
    if (terminated_) return;
    if (!connectDatabase(DatabasePath)) return;
    if (!runUpdateScript()) return;
    finishStartup();
}

bool TForm1::findDatabase() {
    // The archive is looked up from the data folder, or from the program folder when no data
    // folder is set.
    const ArchiveLocation where = LocateArchive(DataFolder.isEmpty() ? ProgramFolder : DataFolder);
    const QString path = where.path;
    // A default archive has its path written to the path file, so the next start finds it there.
    // Otherwise the memo shows the path file's text as read.
    if (where.isDefault) {
        Memo1->setPlainText(path);
        WriteTextFile(where.pathFile, path + u'\n');
    } else {
        Memo1->setPlainText(where.text);
    }
    DatabasePath = path;
    DatabaseBrowsePath = browsePathFor(path);

    // A new user starts on a working archive; any other missing archive is
    // reported when connecting, never replaced by an empty one.
    if (!where.isServer && !QFileInfo::exists(path) && SamePath(path, DefaultDatabasePath())) {
        // Only the default archive, when missing and not on a server, is created empty. A failed
        // creation stops the start-up.
        try {
            Archive::create(path);
        } catch (const std::exception& e) {
            ShowException(e);
            return false;
        }
    }
    return true;
}

QString TForm1::dataFolder() { return DataFolder.isEmpty() ? ProgramFolder : DataFolder; }

// The returned path names a file, archivio.db, inside the archive's folder; btnLavoraReteClick
// takes its folder part as the place where browsing starts.
QString TForm1::browsePathFor(const QString& archive) {
    // A server archive has no folder here: choices start from the data folder.
    return QDir(ArchiveFolder(archive, dataFolder())).filePath(QStringLiteral("archivio.db"));
}

void TForm1::checkHelpFile() {
    if (!QFileInfo::exists(HelpFilePath))
        dialogs().message(QStringLiteral("File di Help non Trovato\n") + HelpFilePath, QString());
}

bool TForm1::connectDatabase(const QString& path) {
    // ConnectionString and the log folder are set before opening, so they name this archive even
    // when opening fails.
    ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + path;
    // The technician's log sits beside the archive this computer works on
    // (in the data folder for a server).
    DatabaseFolder = ArchiveFolder(path, dataFolder());
    Log::setFolder(DatabaseFolder);
    try {
        Archive::open(form_DB->Connessione, path);
        return true;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
}

bool TForm1::runUpdateScript() {
    Connection& connection = form_DB->Connessione;
    // The script is looked for beside the archive; without one the start-up goes straight on.
    const QString script = QDir(DatabaseFolder).filePath(QStringLiteral("SQLAggio.sql"));
    if (!QFileInfo::exists(script)) return true;
    try {
        // All of it or nothing: a failed script stays to run again next time.
        const QStringList statements = JetSql::splitStatements(ReadTextFile(script));
        // All statements run in one transaction. A failure leaves the script file in place, and
        // the start-up stops after showing the error.
        connection.transaction([&] {
            for (const QString& statement : statements) connection.execute(statement);
        });
        // The script is removed only after the transaction succeeded, so it never runs twice.
        QFile::remove(script);
        // The tables may have changed under the connection.
        connection.close();
        connection.open(DatabasePath);
        return true;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
}

void TForm1::finishStartup() {
    Tform_DB& db = *form_DB;
    try {
        Dataset& options = *db.TableOpzioni;
        // The options dataset is requeried when already open, otherwise opened, so the password
        // check reads the current row.
        if (options.isOpen()) options.requery();
        else options.open();
        if (AdministratorPasswordSet(options)) {
            dialogs().showModal(*frmPass);
            if (terminated_) return;
            // The typed text is read and then cleared at once, so it does not stay in the prompt.
            const bool accepted = CheckAdministratorPassword(options, frmPass->Edit1->text());
            frmPass->Edit1->clear();
            if (!accepted) {
                // A wrong password closes the connection and ends the program without loading
                // anything else.
                db.Connessione.close();
                terminateProgram();
                return;
            }
        }

        // The wait cursor lasts until release below or until an exception leaves this scope.
        WaitCursor wait;
        // This computer's work rows go; Pagato and Storico follow their rules.
        const QStringList statements = ClearLabelRows(ComputerName) + ClearNoticeRows(ComputerName) +
                                       QStringList{ClearPrintRequestSql(ComputerName)} + PaidFlagUpdates() +
                                       HistoryFlagUpdates(QDate::currentDate().year());
        // The statements run in this order: label rows, notice rows, the print request row of this
        // computer, then the Pagato and Storico flag updates for the current year.
        for (const QString& statement : statements) ExecuteSql(db.Connessione, statement);

        db.Table12->open();
        // The connection is reopened on DatabasePath if anything above closed it, before
        // cmdConnessioneClick reopens the datasets.
        if (!db.Connessione.isOpen()) db.Connessione.open(DatabasePath);
        cmdConnessioneClick();

        CompanyName = db.Table12->isEmpty() ? QString() : db.Table12->field(QStringLiteral("RagSoc")).toString();
        setCaption(MainWindowTitle(CompanyName));
        LoadAllGridLayouts();
        // Without an options row the first tab is 0. An index outside the tab range also falls
        // back to 0.
        const int firstTab = options.isEmpty() ? 0 : options.field(QStringLiteral("TabIniziale")).toInt();
        pgcBarra->setCurrentIndex(firstTab >= 0 && firstTab < pgcBarra->count() ? firstTab : 0);
        wait.release();

        if (!options.isEmpty() && options.field(QStringLiteral("PromemoriaScadenze")).toBool()) {
            // The reminders never stop the start-up.
            try {
                // Any exception from the reminders, of any type, is swallowed. The terminated_
                // check then covers the program being ended from the reminder window.
                frmPromemoriaScadenze->FillAndShow();
            } catch (...) {
            }
            if (terminated_) return;
        }
        db.cmdFiltriClick();
        // Set only when the whole sequence ran. An exception leaves it false, so
        // btnLavoraReteClick resumes the start-up with the next archive chosen.
        startupDone_ = true;
    } catch (const std::exception& e) {
        if (!terminated_) ShowException(e);
    }
}

void TForm1::cmdConnessioneClick() {
    Tform_DB& db = *form_DB;
    const QString me = ComputerName;

    // Every dataset is closed first, so the SQL below can be changed and each one reopens on the
    // current connection.
    for (Dataset* d : {db.Table1, db.Table5, db.Table8, db.Table12, db.TableOpzioni, db.TableModPaga, db.TableScadenze,
                       db.TablePersonale, db.TableProvince, db.TableRegioni, db.TableReparti, db.TablePersonalizzazioni,
                       db.TableColori, db.TableNazioni, db.TableTempEtichette, db.TableIndirizzi,
                       db.TableCategoriePrezziar, db.TableGriglie, db.TableTipoEsportazioniCrystalReport,
                       db.TableCalendario, db.TableTipologiaCalendario, db.TableMesi, db.TableCategorieAssociati,
                       db.TableAssociati, db.TableAssociatiServizi, db.TableAssociatiFiles, db.TableFasceEconomiche,
                       db.TableAvvisi, db.TableTempAvvisi, db.TableTempAvvisiAssociati})
        d->close();

    // The per-computer datasets get this computer's SQL while closed and are opened first; the
    // remaining datasets reopen in the list below.
    db.TableTempEtichette->setSql(LabelListSql(me));
    db.TableTempEtichette->open();
    db.TableTempAvvisiAssociati->setSql(ChosenMembersSql(me));
    db.TableTempAvvisiAssociati->open();
    db.TableTempAvvisi->setSql(NoticeTextSql(me));
    db.TableTempAvvisi->open();
    // This computer always gets a notice-text row: an empty result gets one row with NomeComputer
    // set, posted at once.
    if (db.TableTempAvvisi->isEmpty()) {
        db.TableTempAvvisi->append();
        db.TableTempAvvisi->setField(QStringLiteral("NomeComputer"), me);
        db.TableTempAvvisi->post();
    }
    db.TableGriglie->setSql(GridLayoutsSql(me));
    db.TableGriglie->open();
    db.TableTempStampa->close();
    db.TableTempStampa->setSql(PrintRequestSql(me));
    db.TableTempStampa->open();
    db.TableModPaga->open();

    for (Dataset* d : {db.Table1, db.Table5, db.Table8, db.Table12, db.TableScadenze, db.TablePersonale, db.TableProvince,
                       db.TableRegioni, db.TableReparti, db.TablePersonalizzazioni, db.TableColori, db.TableNazioni,
                       db.TableIndirizzi, db.TableCategoriePrezziar, db.TableTipoEsportazioniCrystalReport,
                       db.TableCalendario, db.TableTipologiaCalendario, db.TableMesi, db.TableCategorieAssociati,
                       db.TableAssociati, db.TableAssociatiServizi, db.TableAssociatiFiles, db.TableFasceEconomiche,
                       db.TableOpzioni, db.TableAvvisi})
        d->open();
}

void TForm1::btnLavoraReteClick() {
    // The window checks the choice with a connection of its own, so an
    // archive that cannot be opened leaves the program as it was.
    frmLavoraInRete->prepare(LocateArchive(dataFolder()).path, QFileInfo(DatabaseBrowsePath).absolutePath());
    dialogs().showModal(*frmLavoraInRete);
    const QString chosen = frmLavoraInRete->chosen();
    // An empty choice means the window was cancelled, and everything stays as it was.
    if (chosen.isEmpty()) return;
    DatabasePath = chosen;
    Memo1->setPlainText(DatabasePath);
    // A server address gets a browse path in the data folder; a file archive is its own browse
    // path.
    DatabaseBrowsePath = IsServerAddress(chosen) ? browsePathFor(chosen) : chosen;
    // The choice is written to the path file before connecting, so the next start uses it even if
    // this connection fails.
    WriteTextFile(PathFilePath(), DatabasePath + u'\n');
    if (!connectDatabase(DatabasePath)) return;
    // When the start-up never ran or already finished, only the datasets are reopened. When it
    // stopped part way, the update script and finishStartup follow on the new archive.
    if (!startupAttempted_ || startupDone_) {
        cmdConnessioneClick();
        return;
    }
    // The start-up stopped before reaching an archive: it goes on with this one.
    if (!runUpdateScript()) return;
    finishStartup();
}

// ---- Ending ----

void TForm1::terminateProgram() {
    // Set first, so later errors and the pending start-up steps see that the program is ending.
    terminated_ = true;
    // Outside a message loop (a test driving the window) there is nothing to end.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TForm1::btnEsciClick() {
    // A second exit request, from the close button after "Esci" for example, does nothing.
    if (terminated_) return;
    try {
        // Failing to close the other program's window never stops the exit.
        system().closeWindowByTitle(QStringLiteral("TrasmettiArticoli"));
    } catch (...) {
    }
    saveWindowPlace();
    // The manual closes with the program.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<THelpWindow*>(window)) help->close();
    form_DB->Connessione.close();
    terminateProgram();
}

// Closing the window runs the same exit steps, and the close is always accepted.
bool TForm1::FormCloseQuery() {
    btnEsciClick();
    return true;
}

void TForm1::btnHelpClick() { requestHelp(); }

// Each Ctrl+D flips the company button's visibility.
void TForm1::DittaXClick() { Button2->setVisible(!Button2->isVisible()); }

void TForm1::Button2Click() { ShowModeless(*frmDitta); }

// ---- "Archivio  " ----

void TForm1::btnCategorieArticoliClick() { OpenArchive(*form_DB->TableCategoriePrezziar, *frmCategoriePrezziar); }

void TForm1::btnRepartiClick() { OpenArchive(*form_DB->TableReparti, *frmReparti); }

void TForm1::btnModalitaPagamentoClick() { OpenArchive(*form_DB->TableModPaga, *frmModPagam); }

void TForm1::btnServiziClick() {
    // The archive role leaves the services dataset hiding withdrawn services.
    Form2->OpenAsArchive();
}

void TForm1::btnPersonaleClick() {
    // While the window is open it lists every row, cancelled ones included; afterwards the dataset
    // is filtered to non-cancelled rows again.
    form_DB->TablePersonale->setFilter(QString());
    ShowModal(*frmGrigliaPersonale);
    form_DB->TablePersonale->setFilter(QStringLiteral("Annullato = false"));
}

void TForm1::btnComuniClick() {
    ShowModal(*frmGrigliaComuni);
    // Six search inputs are emptied. Only the filter is reset afterwards: none is cleared before
    // showing, unlike OpenArchive.
    ClearInputs(*frmGrigliaComuni, {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "txtCap"});
    form_DB->Table8->setFilter(QString());
}

// No search box is emptied afterwards; only the filter is cleared, before and after.
void TForm1::btnBancheClick() { OpenArchive(*form_DB->Table5, *frmGrigliaBanche, {}); }

void TForm1::btnArchivioTipologieCalendarioClick() {
    // Edit1 is emptied before showing too, so the list opens without a search left from last time.
    ClearInputs(*frmGrigliaTipologieCalendario, {"Edit1"});
    OpenArchive(*form_DB->TableTipologiaCalendario, *frmGrigliaTipologieCalendario);
}

void TForm1::btnAssociatiClick() {
    frmGrigliaAssociati->BitBtn3Click();
    ShowModal(*frmGrigliaAssociati);
    // Afterwards the members list is filtered to non-cancelled rows, and the calendar is reloaded
    // with its current SQL and no filter.
    form_DB->TableAssociati->setFilter(QStringLiteral("Annullato = 0"));
    Dataset& calendar = *form_DB->TableCalendario;
    calendar.setFilter(QString());
    calendar.close();
    calendar.setSql(CurrentCalendarSql());
    calendar.open();
}

void TForm1::BitBtn5Click() { OpenArchive(*form_DB->TableCategorieAssociati, *frmCategorieAssociati_Griglia); }

void TForm1::btnFasceEconomicheClick() { OpenArchive(*form_DB->TableFasceEconomiche, *frmGrigliaFasceEconomiche); }

void TForm1::btnArchivioAvvisiClick() { OpenArchive(*form_DB->TableAvvisi, *frmGrigliaAvvisi); }

// ---- "Attività" ----

void TForm1::btnAttivitaOpzioniClick() {
    // Opens on the "Generale" page every time, whatever page was shown last.
    frmOpzioni->showPage(0);
    ShowModal(*frmOpzioni);
}

void TForm1::btnAttivitaCalendarioClick() {
    frmGrigliaCalendario->BitBtn3Click();
    ShowModal(*frmGrigliaCalendario);
    form_DB->TableCalendario->setFilter(QString());
}

void TForm1::btnEsportazioniClick() { StartProgramOrTell(QDir(ProgramFolder).filePath(QStringLiteral("Esportazioni")), QStringLiteral("le esportazioni")); }

void TForm1::btnAttivitaAvvisiClientiClick() {
    ShowModal(*frmAvvisiClienti_Campi);
}

void TForm1::btnUtilityRealizzazioneClick() { ShowModeless(*frmRealizzazione); }

// ---- "Stampe  " ----

void TForm1::btnStampeScadenziarioClick() { ShowModeless(*frmStampaScadenziario); }

void TForm1::btnStampeEtichetteClick() { ShowModal(*frmStampaEtichette); }

// ---- "Storico  " ----

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Leaving "Dalla data" may fill "Alla data"; the event still goes on to Form's filter.
    if (watched == maskDa && event->type() == QEvent::FocusOut) maskDaExit();
    return Form::eventFilter(watched, event);
}

void TForm1::maskDaExit() {
    // "Alla data" proposes the last day of the start date's year.
    if (maskDa->textWithoutMask().length() >= 8 && maskA->isEmpty())
        maskA->setText(QStringLiteral("3112") + maskDa->text().mid(6, 4));
}

void TForm1::btnStoricoCalendarioClick() {
    // The checks run in order: both dates present, both valid, then the same year. Each failure
    // shows its own message and stops.
    if (maskDa->isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione E' necessario definire la data di inizio..."), kWarning);
        return;
    }
    if (maskA->isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione E' necessario definire la data di fine..."), kWarning);
        return;
    }
    const QDate from = maskDa->date();
    const QDate to = maskA->date();
    if (!from.isValid()) {
        dialogs().message(QStringLiteral("Attenzione la data di inizio non è valida..."), kWarning);
        maskDa->setFocus();
        return;
    }
    if (!to.isValid()) {
        dialogs().message(QStringLiteral("Attenzione la data di fine non è valida..."), kWarning);
        maskA->setFocus();
        return;
    }
    if (from.year() != to.year()) {
        dialogs().message(
            QStringLiteral("Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno..."),
            kWarning);
        return;
    }

    // SharedQueryText and HistoryMode are program-wide and stay set while the calendar window is
    // open. restore clears them.
    SharedQueryText = CalendarRangeClause(from, to);
    Dataset& calendar = *form_DB->TableCalendario;
    // The calendar's current SQL is kept, so restore can put the dataset back as it was.
    const QString current = calendar.sql();
    auto restore = [&] {
        HistoryMode = false;
        SharedQueryText.clear();
        calendar.setFilter(QString());
        calendar.close();
        calendar.setSql(current);
        calendar.open();
    };
    HistoryMode = true;
    // On any exception the calendar is restored and the original exception rethrown. An error
    // inside restore is swallowed, so it cannot replace the first one.
    try {
        calendar.close();
        calendar.setSql(CalendarSql(SharedQueryText));
        calendar.open();
        calendar.setFilter(QString());
        frmGrigliaCalendario->BitBtn3Click();
        ShowModal(*frmGrigliaCalendario);
    } catch (...) {
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
}

// ---- "Scadenziario  " ----

void TForm1::btnScadenziarioScadenzeAssociatiClick() { frmScadenziario->Open(TfrmScadenziario::Mode::Deadlines); }

void TForm1::btnScadenziarioPagamentiAssociatiClick() { frmScadenziario->Open(TfrmScadenziario::Mode::Payments); }

// ---- "Video" ----

void TForm1::openVideo(const QString& fileName) {
    // A video file in the program folder is opened directly; otherwise its name is passed to
    // VideoPageAddress as a query parameter.
    const QString local = QDir(ProgramFolder).filePath(fileName);
    if (QFileInfo::exists(local)) OpenOnDesktop(local);
    else OpenOnDesktop(VideoPageAddress + QStringLiteral("?Video=/Video/") + fileName);
}
