#pragma once

#include "form.h"

class QLabel;
class QPlainTextEdit;
class SpeedButton;

// The maker's contact texts, shown by "Realizzazione".
inline const QString MakerAuthorLine = QStringLiteral("Realizzato da Quorvix Software per le associazioni");
inline const QString MakerPhone = QStringLiteral("Tel. 0541 000 000");
inline const QString MakerEmail = QStringLiteral("assistenza@quorvix.it");
inline const QString MakerWebAddress = QStringLiteral("www.quorvix.it");

// "Realizzazione": the program's name and the maker's contacts; the web
// address and the e-mail address open in the desktop's programs.
class TfrmRealizzazione : public Form {
    Q_OBJECT
public:
    explicit TfrmRealizzazione(QWidget* parent = nullptr);

    QLabel* lblProgramma = nullptr;
    QLabel* lblAutore = nullptr;
    QLabel* lblTelefono = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblSitoWeb = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    SpeedButton* spdIndietro = nullptr;
    SpeedButton* spdHelp = nullptr;

    void lblSitoWebClick();
    void lblEmailClick();
    void spdIndietroClick() { close(); }
    void spdHelpClick() { requestHelp(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline TfrmRealizzazione* frmRealizzazione = nullptr;
