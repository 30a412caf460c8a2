#pragma once

#include "archive_handoffs.h"

#include "list_window.h"

#include <QString>

class QPushButton;

// Shared with the windows that open the services list.
// True while the list acts as the archive (set around the modal showing).
extern bool ServicesArchiveMode;
// Filter term every search puts first: "" for the archive, "annullato = false" for the picker.
extern QString ServicesBaseFilter;
// True only while the main window's archive is open; otherwise withdrawn services are hidden.
extern bool ShowCancelledServices;
// A choice was confirmed ("Avanti" or "Aggiungi"); cleared by "Indietro".
extern bool ServicesPicked;
// The last filter text built by "cerca".
extern QString ServicesFilterText;

// "Servizi": the services archive (prezziar), also the services picker of
// other windows.
class TForm2 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    SpeedButton* spdCopia = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "cerca"
    QPushButton* BitBtn3 = nullptr;  // "reset"

    // The main window's "Servizi": the list as the archive, modal; afterwards
    // the services dataset hides withdrawn services again.
    void OpenAsArchive();
    // The list as the picker, modal. True when services were chosen; the
    // caller then selects from prezziar with ServicesSelection, in the sort
    // order of the services dataset.
    bool Pick();
    // "Aggiungi" without showing the list: a new service opened in the
    // service record.
    void AddService();

    void spdAvantiClick() override;
    void spdInserisciClick() override;
    void spdAggiornaClick() override;
    void spdIndietroClick() override;
    void spdCopiaClick();
    // Enter in a search box runs "cerca".
    void Edit1Change() override { BitBtn2Click(); }
    void BitBtn2Click();
    void BitBtn3Click();
    void SelezionaTutti1Click();
    void Contarecords1Click();
    void eliminacolonna1Click() { EliminaColonna1Click(); }
    void ResetColonne1Click() { ResetGriglia1Click(); }

    // The copied description: "(COPIA)" appended while it is shorter than
    // 246 characters.
    static QString CopiedDescription(const QString& description);

private:
    void setArchiveButtons(bool enabled);
};

inline TForm2* Form2 = nullptr;
