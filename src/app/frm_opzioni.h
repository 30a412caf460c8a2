#pragma once

#include "record_window.h"

class DBImage;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Opzioni": the single options row (administrator password, first tab,
// vCard policy, working folders, printing, e-mail account) and the
// company logo. "Indietro" always saves.
class TfrmOpzioni : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmOpzioni(QWidget* parent = nullptr);

    QLineEdit* DBEdit2 = nullptr;  // administrator password, never shown
    QComboBox* ComboBox1 = nullptr;  // "Tab iniziale "
    QComboBox* cmbAzioneImportazioneVCard = nullptr;
    QComboBox* cmbSmtpCriptaggioTipo = nullptr;
    DBImage* DBImage1 = nullptr;
    SpeedButton* SpeedButton20 = nullptr;  // choose the export folder
    SpeedButton* SpeedButton19 = nullptr;  // open it
    SpeedButton* SpeedButton5 = nullptr;   // choose the members' files folder
    SpeedButton* SpeedButton2 = nullptr;   // open it
    QPushButton* Button6 = nullptr;  // "Carica da File"
    QPushButton* Button7 = nullptr;  // "Acquisisci"
    QPushButton* Button8 = nullptr;  // "Salva come immagine"
    QPushButton* Button9 = nullptr;  // "Cancella"
    QPushButton* Button1 = nullptr;  // "Modifica il Logo"

    // Stored values of "Tipo Criptaggio": what the e-mail sender reads.
    static constexpr int kStartTls = 0;
    static constexpr int kImplicitTls = 4;
    // The logo file beside the program that "Modifica il Logo" opens.
    static QString LogoFilePath();

    void FormShow() override;
    // The focus starts in the first input of the page shown.
    void FormActivate() override;
    void spdSalvaClick() override;
    void spdIndietroClick() override;

    void SpeedButton20Click() { chooseFolder(QStringLiteral("CartellaEsportazioneDocumenti")); }
    void SpeedButton5Click() { chooseFolder(QStringLiteral("CartellaFilesAssociati")); }
    void SpeedButton19Click() { openFolder(QStringLiteral("DBEdit1")); }
    void SpeedButton2Click() { openFolder(QStringLiteral("DBEdit3")); }

    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void btnModificaLogoClick();

protected:
    void beforeStore() override;

private:
    void chooseFolder(const QString& column);
    void openFolder(const QString& inputName);
    // The company row, put in edit state for a logo change.
    Dataset& companyForEdit();
    void setLogo(const QImage& picture);
};

inline TfrmOpzioni* frmOpzioni = nullptr;
