/*
 * Declares a window with five buttons: three whose click handlers are only declared here, a help
 * button that calls requestHelp and a back button that closes the window; an inline global
 * pointer, null at start, holds the instance.
 */
#pragma once

#include "form.h"

class SpeedButton;

// "Stampa Etichette": company, member and service labels.
class TfrmStampaEtichette : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaEtichette(QWidget* parent = nullptr);

    SpeedButton* SpeedButton4 = nullptr;  // "Articoli-Servizi"
    SpeedButton* SpeedButton6 = nullptr;  // "Associati"
    SpeedButton* SpeedButton9 = nullptr;  // "Azienda"
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;

    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton9Click();
    void spdHelpClick() { requestHelp(); }
    void spdIndietroClick() { close(); }
};

inline TfrmStampaEtichette* frmStampaEtichette = nullptr;
