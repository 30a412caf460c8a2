#include "program.h"

#include "form.h"
#include "form_db.h"
#include "grid_layout.h"
#include "help_window.h"
#include "data_link.h"
#include "database_error.h"
#include "dialogs.h"
#include "startup.h"
#include "frm_associati_dettaglio.h"
#include "frm_griglia_associati.h"
#include "openers.h"
#include "program_windows.h"

#include <QDir>
#include <QFileInfo>


QString HelpFilePath;


Program::Program(const QString& programFolder) {
    InstallWindowTable(ProgramWindows());
    ProgramFolder = programFolder;
    HelpFilePath = QFileInfo(ManualStartPage(FindManualFolder(programFolder))).absoluteFilePath();
    // "Aiuto" and F1 open the manual at the window's context.
    SetHelpHandler([this](int context) { showHelp(context); });
    // Text typed into a field that cannot hold it is reported, and stays to be corrected.
    SetDataControlErrorHandler([](QWidget*, const DatabaseError& e) {
        dialogs().message(e.message(), QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    });
    // An error leaving a window command: an Italian message, the detail in the log.
    SetCommandErrorHandler([](const std::exception& e) { ShowException(e); });
    // The database is not touched here: it is opened by the main window's
    // first activation, once every window exists.
    for (const WindowEntry& e : WindowTable()) {
        if (e.create) add(e.create());
        else form_DB = db_ = new Tform_DB;
    }
    setOpeners();
}

void Program::setOpeners() {
    Openers& o = openers();
    o.addMember = [] { frmGrigliaAssociati->spdInserisciClick(); };
    o.showMember = [] {
        frmAssociatiDettaglio->showPage(0);
        dialogs().showModal(*frmAssociatiDettaglio);
    };
}

void Program::add(Form* window) { windows_.push_back(window); }

void Program::showHelp(int context) {
    if (!help_) help_ = new THelpWindow(QFileInfo(HelpFilePath).absolutePath());
    help_->showContext(context);
}

Program::~Program() {
    // The manual closes with the program; it may belong to one of the windows.
    delete help_;
    help_ = nullptr;
    // Windows go before the datasets they are bound to.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) delete *it;
    windows_.clear();
    delete db_;
    SetHelpHandler({});
    SetDataControlErrorHandler({});
    SetCommandErrorHandler({});
    openers() = {};
    for (const WindowEntry& e : WindowTable()) e.forget();
}
