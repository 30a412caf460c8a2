#pragma once

#include "form.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class SpeedButton;

struct EmailFailure {
    QString address;
    QString reason;  // the Italian sentence of why it did not go
};

// The one message at the end of sending: "Inviati N di M; non inviati: ...",
// then why, once when every failure has the same reason.
QString EmailSummary(int sent, int total, const QList<EmailFailure>& notSent);

// "Email": composes one message and sends it to each recipient separately.
class TfrmEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmEmail(QWidget* parent = nullptr);

    // What the members and staff grids do before showing the window: empty
    // subject, text and attachments, and list the non-empty addresses.
    void prepare(const QStringList& addresses);

    void spdEmailClick();
    void spdIndietroClick();
    void BitBtn1Click();
    void spdInserisciPiccoloClick();
    void spdEliminaPiccoloClick();
    void SpeedButton6Click();
    void SpeedButton5Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void SpeedButton1Click();

    QStringList recipients() const;
    QStringList attachments() const;
    // The window shown while sending, with the recipient being sent to;
    // null when nothing is being sent.
    QProgressDialog* progress() const;

    SpeedButton* spdEmail;
    SpeedButton* BitBtn1;
    SpeedButton* spdHelp;
    SpeedButton* spdIndietro;
    QListWidget* txtDestinatario;
    SpeedButton* spdInserisciPiccolo;
    SpeedButton* spdEliminaPiccolo;
    SpeedButton* SpeedButton6;
    QLineEdit* txtOggetto;
    QPlainTextEdit* txtTesto;
    SpeedButton* SpeedButton1;
    QListWidget* txtAllegati;
    SpeedButton* SpeedButton5;
    SpeedButton* SpeedButton4;
    SpeedButton* SpeedButton3;

protected:
    void FormActivate() override;

private:
    QPointer<QProgressDialog> progress_;
};

inline TfrmEmail* frmEmail = nullptr;
