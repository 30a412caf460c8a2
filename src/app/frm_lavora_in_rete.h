#pragma once

#include "form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "Lavora in Rete": chooses the archive, a file or a database on a server.
// OK and "Prova connessione" open a trial connection first; a failure is
// told and the window stays open with what was typed. On OK with a server
// the password goes to the client library's password file, never to
// percorso.txt.
class TfrmLavoraInRete : public Form {
    Q_OBJECT
public:
    explicit TfrmLavoraInRete(QWidget* parent = nullptr);

    QRadioButton* optFile = nullptr;
    QLineEdit* txtPercorso = nullptr;
    QPushButton* btnSfoglia = nullptr;
    QRadioButton* optServer = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtPorta = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtUtente = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* btnProva = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnulla = nullptr;

    // Fills the window from the archive in use (a file path or a server
    // address); browseFolder is where "Sfoglia..." starts.
    void prepare(const QString& current, const QString& browseFolder);
    // After the window closed: the archive chosen with OK (a file path or a
    // server address), "" when it was cancelled.
    const QString& chosen() const { return chosen_; }

    void btnSfogliaClick();
    void btnProvaClick();
    void btnOKClick();
    void btnAnnullaClick();

    void FormActivate() override;

private:
    // What the inputs name: a file path or a server address; "" after
    // telling the user what is missing.
    QString location();
    // Opens a trial connection; false after telling the user why it failed.
    bool probe(const QString& location);
    void showChoice();

    QWidget* filePanel_ = nullptr;
    QWidget* serverPanel_ = nullptr;
    QString browseFolder_;
    QString chosen_;
};

inline TfrmLavoraInRete* frmLavoraInRete = nullptr;
