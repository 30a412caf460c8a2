/*
 * Dialog that chooses where the archive lives: a file path, or a server given by host, port,
 * database and user. prepare fills the inputs from a current location and checks the matching
 * option, and showChoice enables only that option's panel. location validates the inputs and
 * returns a path or the address text, and probe opens a trial connection with it. OK then stores a
 * typed password, keeps the result in chosen_ and closes; Cancel and Escape clear chosen_, so an
 * empty result means nothing was chosen.
 */
#include "frm_lavora_in_rete.h"
#include "window_table.h"

#include "connection.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "helpers.h"
#include "log.h"
#include "server_address.h"
#include "startup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Set before any server address is read, so it stays for file locations and for addresses that do
// not parse.
const QString kDefaultPort = QStringLiteral("5432");

QLineEdit* MakeInput(QWidget* owner, const char* name) {
    auto* input = new QLineEdit(owner);
    input->setObjectName(QString::fromLatin1(name));
    return input;
}

QPushButton* MakeButton(QWidget* owner, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(QString::fromLatin1(name));
    // Enter on a focused button presses it, as the keyboard user expects here.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TfrmLavoraInRete::TfrmLavoraInRete(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmLavoraInRete")), parent) {
    auto* outer = new QVBoxLayout(this);

    optFile = new QRadioButton(QStringLiteral("Archivio su file"), this);
    optFile->setObjectName(QStringLiteral("optFile"));
    outer->addWidget(optFile);
    filePanel_ = new QWidget(this);
    auto* fileRow = new QHBoxLayout(filePanel_);
    // The left margin of 24 indents the panel beneath its option button.
    fileRow->setContentsMargins(24, 0, 0, 8);
    auto* pathLabel = new QLabel(QStringLiteral("Percorso"), filePanel_);
    txtPercorso = MakeInput(filePanel_, "txtPercorso");
    pathLabel->setBuddy(txtPercorso);
    btnSfoglia = MakeButton(filePanel_, "btnSfoglia", QStringLiteral("Sfoglia..."));
    fileRow->addWidget(pathLabel);
    fileRow->addWidget(txtPercorso, 1);
    fileRow->addWidget(btnSfoglia);
    outer->addWidget(filePanel_);

    optServer = new QRadioButton(QStringLiteral("Archivio su server"), this);
    optServer->setObjectName(QStringLiteral("optServer"));
    outer->addWidget(optServer);
    serverPanel_ = new QWidget(this);
    auto* serverForm = new QFormLayout(serverPanel_);
    serverForm->setContentsMargins(24, 0, 0, 8);
    txtServer = MakeInput(serverPanel_, "txtServer");
    txtPorta = MakeInput(serverPanel_, "txtPorta");
    // The validator limits typing, but location checks the range again, because the text can still
    // be empty.
    txtPorta->setValidator(new QIntValidator(1, 65535, txtPorta));
    txtPorta->setMaximumWidth(90);
    txtDatabase = MakeInput(serverPanel_, "txtDatabase");
    txtUtente = MakeInput(serverPanel_, "txtUtente");
    txtPassword = MakeInput(serverPanel_, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    // An empty password is allowed; probe and btnOKClick then neither pass it to the trial
    // connection nor store it.
    txtPassword->setToolTip(QStringLiteral("Vuota: si usa la password già memorizzata su questo computer"));
    serverForm->addRow(QStringLiteral("Server"), txtServer);
    serverForm->addRow(QStringLiteral("Porta"), txtPorta);
    serverForm->addRow(QStringLiteral("Database"), txtDatabase);
    serverForm->addRow(QStringLiteral("Utente"), txtUtente);
    serverForm->addRow(QStringLiteral("Password"), txtPassword);
    outer->addWidget(serverPanel_);

    auto* buttons = new QHBoxLayout;
    btnProva = MakeButton(this, "btnProva", QStringLiteral("Prova connessione"));
    btnOK = MakeButton(this, "btnOK", QStringLiteral("OK"));
    btnAnnulla = MakeButton(this, "btnAnnulla", QStringLiteral("Annulla"));
    buttons->addWidget(btnProva);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnnulla);
    outer->addLayout(buttons);

    // Enter moves on; from the last input of a choice it goes to OK.
    auto toOk = [this](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        btnOK->setFocus(Qt::TabFocusReason);
        return true;
    };
    for (QRadioButton* option : {optFile, optServer}) {
        InputBehaviour::Options keys;
        keys.paintFocus = false;
        InputBehaviour::install(option, keys);
    }
    // These middle inputs get the default key handling; only the last input of each choice,
    // txtPercorso or txtPassword, sends Enter to OK.
    for (QLineEdit* input : {txtServer, txtPorta, txtDatabase, txtUtente}) InputBehaviour::install(input, {});
    for (QLineEdit* last : {txtPercorso, txtPassword}) {
        InputBehaviour::Options keys;
        keys.onKey = toOk;
        InputBehaviour::install(last, keys);
    }
    for (QRadioButton* option : {optFile, optServer}) {
        // A click re-enables the panels and moves focus to the first input of the choice just
        // made.
        connect(option, &QRadioButton::clicked, this, [this] {
            showChoice();
            (optFile->isChecked() ? txtPercorso : txtServer)->setFocus(Qt::OtherFocusReason);
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // As a window shortcut, Escape cancels from any input of this window, and it goes through
    // RunCommand like the buttons.
    connect(escape, &QShortcut::activated, this, [this] { RunCommand([this] { btnAnnullaClick(); }); });
    OnClick(btnSfoglia, this, [this] { btnSfogliaClick(); });
    OnClick(btnProva, this, [this] { btnProvaClick(); });
    OnClick(btnOK, this, [this] { btnOKClick(); });
    OnClick(btnAnnulla, this, [this] { btnAnnullaClick(); });

    setMinimumWidth(560);
    // The dialog starts empty: file option checked, default port, no folder to browse from.
    prepare({}, {});
}

void TfrmLavoraInRete::prepare(const QString& current, const QString& browseFolder) {
    // chosen_ is cleared so that a previous choice does not outlive a new preparation.
    chosen_.clear();
    browseFolder_ = browseFolder;
    for (QLineEdit* input : {txtPercorso, txtServer, txtDatabase, txtUtente, txtPassword}) input->clear();
    txtPorta->setText(kDefaultPort);
    // An address recognised as a server that fails to parse still checks the server option, but
    // leaves host, database and user empty and the port at its default.
    const bool server = IsServerAddress(current);
    if (!server) {
        txtPercorso->setText(current.trimmed());
    } else if (const auto address = ServerAddress::parse(current)) {
        txtServer->setText(address->host);
        txtPorta->setText(QString::number(address->port));
        txtDatabase->setText(address->database);
        txtUtente->setText(address->user);
    }
    (server ? optServer : optFile)->setChecked(true);
    showChoice();
}

void TfrmLavoraInRete::showChoice() {
    filePanel_->setEnabled(optFile->isChecked());
    serverPanel_->setEnabled(optServer->isChecked());
}

// Focus goes to the first input of whichever choice is checked.
void TfrmLavoraInRete::FormActivate() { (optFile->isChecked() ? txtPercorso : txtServer)->setFocus(); }

QString TfrmLavoraInRete::location() {
    // Warns, moves focus to the input at fault and returns an empty string, which callers take as
    // no location.
    auto missing = [](QLineEdit* input, const QString& sentence) {
        dialogs().message(sentence, QString(), MsgButtons::Ok, MsgIcon::Warning);
        input->setFocus();
        return QString();
    };
    // A file path is only checked for being non-empty; whether it opens is left to probe.
    if (optFile->isChecked()) {
        const QString path = txtPercorso->text().trimmed();
        if (path.isEmpty()) return missing(txtPercorso, QStringLiteral("Indicare il percorso dell'archivio."));
        return path;
    }
    ServerAddress address;
    address.host = txtServer->text().trimmed();
    address.database = txtDatabase->text().trimmed();
    address.user = txtUtente->text().trimmed();
    bool number = false;
    // toInt fails on empty or non-numeric text, and the range test then catches values such as 0
    // or 70000, which convert fine but are rejected.
    address.port = txtPorta->text().trimmed().toInt(&number);
    if (address.host.isEmpty()) return missing(txtServer, QStringLiteral("Indicare il nome o l'indirizzo del server."));
    if (!number || address.port < 1 || address.port > 65535)
        return missing(txtPorta, QStringLiteral("La porta deve essere un numero da 1 a 65535."));
    if (address.database.isEmpty()) return missing(txtDatabase, QStringLiteral("Indicare il nome del database."));
    if (address.user.isEmpty()) return missing(txtUtente, QStringLiteral("Indicare l'utente del database."));
    // The password is not put into the address, so the returned text never carries it.
    return address.toText();
}

bool TfrmLavoraInRete::probe(const QString& location) {
    WaitCursor wait;
    Connection trial;
    try {
        // A typed password is set only for the server choice; otherwise none is given to the trial
        // connection here.
        if (optServer->isChecked() && !txtPassword->text().isEmpty()) trial.setPassword(txtPassword->text());
        trial.open(location);
        return true;
    } catch (const DatabaseError& e) {
        // The wait cursor is released before any message, so the user does not answer a dialog
        // under a busy cursor.
        wait.release();
        // For a file path the error is shown like any other; for a server it is also logged and
        // worded as a failure to reach the server.
        if (!optServer->isChecked()) {
            ShowException(e);
            return false;
        }
        Log::error(e, QStringLiteral("Lavora in Rete"));
        dialogs().message(QStringLiteral("Impossibile collegarsi al server: ") + e.userMessage(), QString(),
                          MsgButtons::Ok, MsgIcon::Error);
        return false;
    } catch (const std::exception& e) {
        // Any other exception, from either choice, is shown without logging.
        wait.release();
        ShowException(e);
        return false;
    }
}

void TfrmLavoraInRete::btnSfogliaClick() {
    const QString chosen =
        dialogs().openFile(QStringLiteral("Lavora in Rete"), QStringLiteral("Database|archivio.db"), browseFolder_);
    // A cancelled file dialog leaves the typed path as it was.
    if (chosen.isEmpty()) return;
    txtPercorso->setText(chosen);
    btnOK->setFocus();
}

void TfrmLavoraInRete::btnProvaClick() {
    const QString where = location();
    // An empty location has already been warned about, so nothing more is shown; success is
    // reported only after the trial connection opened.
    if (where.isEmpty() || !probe(where)) return;
    dialogs().message(QStringLiteral("Connessione riuscita."), QString(), MsgButtons::Ok, MsgIcon::Information);
}

void TfrmLavoraInRete::btnOKClick() {
    const QString where = location();
    if (where.isEmpty() || !probe(where)) return;
    // The password is stored only after the trial connection succeeded, keyed by the address
    // parsed back from the text that location built.
    if (optServer->isChecked() && !txtPassword->text().isEmpty()) {
        try {
            StoreServerPassword(*ServerAddress::parse(where), txtPassword->text());
        } catch (const FileError& e) {
            Log::write(e.message());
            dialogs().message(e.message(), QString(), MsgButtons::Ok, MsgIcon::Error);
            return;
        }
    }
    // The password is cleared on every way out, so it does not stay in the input after the dialog
    // closes.
    txtPassword->clear();
    // chosen_ is set only here, so a non-empty value always means a location that passed the trial
    // connection.
    chosen_ = where;
    close();
}

void TfrmLavoraInRete::btnAnnullaClick() {
    txtPassword->clear();
    // A cleared chosen_ tells the caller that nothing was chosen, even after an earlier OK.
    chosen_.clear();
    close();
}
