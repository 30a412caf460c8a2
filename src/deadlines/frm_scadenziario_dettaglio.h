#pragma once

#include "record_window.h"

class QLabel;
class QPushButton;

// "Scadenze": one deadline of a member, its payment, its receipt number and
// the documents printed for it, on the one-row dataset TableScadenze that
// its opener has loaded or filled with a new row.
class TfrmScadenziarioDettaglio : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmScadenziarioDettaglio(QWidget* parent = nullptr);

    // ---- Openings. Each prepares the row, the flags and the extras, shows
    // the window modally and hides the extras again. ----

    // An existing deadline by key (the schedule's "Avanti", the reminders);
    // false, after telling the user, when the archive no longer holds it.
    bool OpenById(qint64 id, bool showMember);
    // The member record's "Modifica" and double click: the current row of
    // TableScadenze, when it holds one.
    void OpenCurrent();
    // The member record's "Aggiungi": a new deadline of the member, stored at
    // once, with the member's only service (or the service chosen in the
    // services picker when the member has none or several). TableScadenze
    // keeps its statement (the member's deadlines) and ends on the new row.
    // False, with nothing stored, when the picker was left with "Indietro"
    // or the row could not be stored (the user was told).
    bool AddForMember(qint64 memberId);
    // The member record's "Aggiungi quota annuale": as AddForMember, for this
    // year, with the amount of the member's contribution band. The member
    // record first checks that a band is chosen (its own message and page).
    bool AddAnnualFeeForMember(qint64 memberId, qint64 bandId);
    // Shows the window on the new row TableScadenze holds ("Annulla" visible).
    void ShowNewRow(bool showMember);

    // A new deadline with the "Scadenze" defaults written; relocate keeps the
    // dataset's statement and returns to the row by its new key, otherwise
    // the row is only posted (its key is then in the row). False after
    // telling the user why.
    static bool StoreNewRow(Dataset& ds, bool relocate);
    // The services picker, for a new row: true when a service was chosen and
    // its key, price and description went into the row; false when the
    // picker was left with "Indietro" (the caller gives the row up).
    static bool ChooseService(Dataset& row);

    // Shows or hides the member lookup with its label.
    void showMember(bool visible);

    // ---- Handlers ----
    void spdSalvaClick() override;
    void Button1Click();  // "Oggi" beside the payment date
    void Button2Click();  // "Oggi" beside the due date
    void Button3Click();  // "Trova ultimo n°"
    void SpeedButton2Click();  // "Ricevuta"
    void spdBollettinoClick();
    void DBLookupComboBox8Click();
    void SpeedButton15Click();  // file pick
    void Button7Click();        // "Vedi"
    void SpeedButton16Click();  // new service
    void SpeedButton1Click();   // open the chosen service

    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* spdBollettino = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button7 = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    SpeedButton* SpeedButton15 = nullptr;
    SpeedButton* SpeedButton16 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool requiredSatisfied(const QString& controlName) const override;

private:
    // Writes the row: the payment date decides Pagato (a date before 1900
    // is no payment and is cleared), a receipt number another deadline
    // holds is refused. Checks and write share one transaction.
    bool storeDeadline(bool checkReceipt = true);
    // After a write: the schedule's list re-read and kept on this deadline.
    void refreshList();
    // The payment date is empty or no payment date (typed text flushed first).
    bool paymentDateMissing();
    bool flushInputs();
    bool continuousReceipts() const;
    bool hasRow() const;
    void setToday(const QString& column);
};

inline TfrmScadenziarioDettaglio* frmScadenziarioDettaglio = nullptr;
