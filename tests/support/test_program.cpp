/*
 * Sets up whole-program fixtures. TestProgram places a fresh archive in a temporary program
 * folder, or on the test server, and points the program's globals at it: help file, DatabasePath,
 * DatabaseFolder and log folder. It then opens form_DB's connection and runs the main window's
 * connection and filter handlers, as the start-up would. StartupProgram only prepares the folder
 * and the faked computer name. Its start() keeps a Startup object only while that object reports
 * Running. The free helpers drive modal windows and lookups as a user would.
 */
#include "test_program.h"

#include "log.h"

#include "db_lookup_combo_box.h"
#include "main_window.h"
#include "form_db.h"
#include "help_window.h"
#include "scripted_dialogs.h"
#include "pg_test_server.h"
#include "test_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>

TestProgram::TestProgram(const QString& computerName) {
    EnsureTestApplication();
    // The Italian locale is set before anything formats or parses numbers and dates.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    folder_ = dir_.path();
    // archivePath() reads archive_, so this branch must run before DatabasePath is taken from it
    // below.
    if (TestArchive::onServer()) archive_ = TestArchive::newServerArchive(database_);
    else TestArchive::copyTemplateTo(archivePath());
    system_.setComputerName(computerName);
    program_ = std::make_unique<Program>(folder_);
    // "Aiuto" and F1 open the manual as built.
    HelpFilePath = QStringLiteral(QUORVIX_MANUAL_DIR "/index.html");
    form_DB->FormCreate(computerName, folder_ + QStringLiteral("/Quorvix"));
    DatabasePath = archivePath();
    DatabaseFolder = folder_;
    Log::setFolder(folder_);
    // Opening the connection first, then running the connection and filter handlers, reproduces
    // the state after start-up without its dialogs.
    form_DB->Connessione.open(DatabasePath);
    Form1->cmdConnessioneClick();
    form_DB->cmdFiltriClick();
}

TestProgram::~TestProgram() {
    // The program is destroyed first, then logging is detached, and only then is the server
    // database dropped.
    program_.reset();
    Log::setFolder({});
    if (!database_.isEmpty()) PgTestServer::instance().dropDatabase(database_);
}

QString TestProgram::helpPageShown() const {
    const THelpWindow* help = program_->helpWindow();
    // Empty when there is no help window or it is hidden; otherwise only the page's file name, for
    // example "index.html".
    return help && help->isVisible() ? QFileInfo(help->currentPage()).fileName() : QString();
}

QString TestProgram::archivePath() const {
    // An empty archive_ means the local file in the program folder.
    return archive_.isEmpty() ? folder_ + QStringLiteral("/archivio.db") : archive_;
}

Tform_DB& TestProgram::db() { return *form_DB; }

Connection& TestProgram::connection() { return form_DB->Connessione; }

QVariant TestProgram::scalar(const QString& jetSql) {
    const QueryResult r = connection().query(jetSql);
    // No rows gives an invalid QVariant; otherwise the first column of the first row.
    return r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
}

StartupProgram::StartupProgram(const QString& computerName) {
    EnsureTestApplication();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    folder_ = dir_.path();
    system_.setComputerName(computerName);
}

StartupProgram::~StartupProgram() { stop(); }

QString StartupProgram::archivePath() const { return folder_ + QStringLiteral("/archivio.db"); }

void StartupProgram::copyArchive(const QString& path) { TestArchive::copyTemplateTo(path); }

void StartupProgram::placeHelpFile() {
    QDir().mkpath(folder_ + QStringLiteral("/manuale"));
    QFile help(folder_ + QStringLiteral("/manuale/index.html"));
    // Opening for writing creates the file; nothing is written, so the manual is empty.
    if (!help.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the help file");
}

Startup::Outcome StartupProgram::start() {
    // Any previous Startup is destroyed before a new one is made, so repeated starts on the same
    // folder do not overlap.
    stop();
    startup_ = std::make_unique<Startup>(folder_);
    const Startup::Outcome outcome = startup_->begin();
    // Any outcome other than Running drops the Startup, so running() reports false after a refused
    // or failed start.
    if (outcome != Startup::Outcome::Running) startup_.reset();
    return outcome;
}

void StartupProgram::activate() {
    if (!Form1) throw std::runtime_error("the program is not running");
    Form1->FormActivate();
}

void StartupProgram::stop() { startup_.reset(); }

QVariant StartupProgram::scalar(const QString& jetSql, const QString& archive) {
    Connection connection;
    // A Connection local to this call, apart from the program's own; an empty archive means the
    // default archive.
    connection.open(archive.isEmpty() ? archivePath() : archive);
    const QueryResult r = connection.query(jetSql);
    return r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
}

void StartupProgram::execute(const QString& jetSql, const QString& archive) {
    Connection connection;
    connection.open(archive.isEmpty() ? archivePath() : archive);
    connection.execute(jetSql);
}

void OpenWindow(ScriptedDialogs& dialogs, Form& window, std::function<void(Form&)> handler) {
    dialogs.expectModal(window.objectName(), std::move(handler));
    dialogs.showModal(window);
}

void ChooseInLookup(DBLookupComboBox* lookup, const QString& text) {
    const int row = lookup->findText(text);
    // On failure ASSERT_GE returns from this helper only, not from the calling test.
    ASSERT_GE(row, 0) << text.toStdString();
    lookup->setFocus();
    lookup->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
    // click would emit it.
    emit lookup->activated(row);
}
