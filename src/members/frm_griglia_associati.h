#pragma once

#include "list_window.h"

class DBLookupComboBox;
class QPushButton;

// True only while a record window's "Annulla" removes the row it has just
// inserted: "Elimina" of the members and member categories lists then asks
// nothing.
extern bool SkipDeleteConfirmation;

// "Associati / Assistiti": the members list, the window the office keeps
// open all day.
class TfrmGrigliaAssociati : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaAssociati(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    // The toolbar under the names of the design ("Aiuto", "Indietro", "Avanti").
    SpeedButton* SpeedButton1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* SpeedButton3 = nullptr;
    SpeedButton* btImportaVCard = nullptr;
    SpeedButton* btEsportaVCard = nullptr;
    SpeedButton* spdCopyEmail = nullptr;
    SpeedButton* spdEmail = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;  // category search
    QPushButton* Filtra = nullptr;                  // "cerca"
    QPushButton* BitBtn3 = nullptr;                 // "reset"
    QPushButton* btnRequery = nullptr;              // invisible, runs RequeryMemberDetails

    // "cerca": the filter built from the search panel.
    void FiltraClick();
    void Edit1Change() override { FiltraClick(); }
    // "reset": every search box emptied, no filter.
    void BitBtn3Click();
    // The four detail lists (files, services, calendar, deadlines) re-opened
    // for the current member.
    void RequeryMemberDetails();
    void btnRequeryClick() { RequeryMemberDetails(); }

    void spdAvantiClick() override;
    void spdInserisciClick() override;
    void spdEliminaClick() override;
    void SpeedButton3Click() { spdAvantiClick(); }
    void spdEmailClick();
    void spdCopyEmailClick();
    void btImportaVCardClick();
    void btEsportaVCardClick();
    void Selezionatutti1Click();

    // The e-mail addresses of the selected rows, in selection order, empty
    // ones left out (the cursor ends on the last selected row).
    QStringList SelectedEmails();
    // The colour a member's row is painted with: its own colour, else its
    // category's, else white (0xFFFFFF and values below 1 mean no colour).
    static int RowColour(const QVariant& numeroColore, const QVariant& coloreCategoria);
};

inline TfrmGrigliaAssociati* frmGrigliaAssociati = nullptr;
