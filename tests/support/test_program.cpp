#include "test_program.h"

#include "form1.h"
#include "form_db.h"
#include "scripted_dialogs.h"
#include "test_archive.h"

#include <QLocale>
#include <stdexcept>

TestProgram::TestProgram(const QString& computerName) {
    EnsureTestApplication();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    folder_ = dir_.path();
    TestArchive::copyTemplateTo(archivePath());
    system_.setComputerName(computerName);
    program_ = std::make_unique<Program>(folder_);
    form_DB->FormCreate(computerName, folder_ + QStringLiteral("/Quorvix"));
    DatabasePath = archivePath();
    form_DB->Connessione.open(DatabasePath);
    Form1->cmdConnessioneClick();
    form_DB->cmdFiltriClick();
}

TestProgram::~TestProgram() { program_.reset(); }

QString TestProgram::archivePath() const { return folder_ + QStringLiteral("/archivio.db"); }

Tform_DB& TestProgram::db() { return *form_DB; }

Connection& TestProgram::connection() { return form_DB->Connessione; }

QVariant TestProgram::scalar(const QString& jetSql) {
    const QueryResult r = connection().query(jetSql);
    return r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
}
