#pragma once

#include "record_window.h"

#include <QVariant>

class DBLookupComboBox;
class QLabel;

// One appointment of the calendar: date and time, type, staff member,
// member, note, reminder date and the done mark. Edits the current row of
// TableCalendario, which its opener has positioned or appended.
class TfrmCalendario : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);

    DBLookupComboBox* DBLookupComboBox1 = nullptr;  // member
    DBLookupComboBox* DBLookupComboBox3 = nullptr;  // staff
    DBLookupComboBox* DBLookupComboBox4 = nullptr;  // type
    QLabel* Label7 = nullptr;
    SpeedButton* SpeedButton3 = nullptr;  // open the member
    SpeedButton* SpeedButton5 = nullptr;  // new staff member
    SpeedButton* SpeedButton6 = nullptr;  // open the staff member
    SpeedButton* SpeedButton7 = nullptr;  // new type
    SpeedButton* SpeedButton8 = nullptr;  // open the type
    SpeedButton* SpeedButton9 = nullptr;  // new member

    // Opening modes.
    // The calendar list: its current row, or the row it has just appended;
    // the member can be chosen and is required.
    void ShowFromGrid(bool newRow);
    // The member record's "Aggiungi": a new entry now for that member, with
    // the member's reference staff member when there is one.
    void NewForMember(qint64 memberId, const QVariant& nominativo, const QVariant& staffId);
    // The member record's "Modifica" and the reminder window: the current
    // row of TableCalendario, without the member lookup. False (nothing
    // shown) when the list holds no row.
    bool ShowCurrent();

    void spdSalvaClick() override;
    void spdAnnullaClick() override;
    void DBLookupComboBox1Click();
    void DBLookupComboBox3Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    bool memberVisible() const;

    // The date-order rule: a reminder that falls after the appointment is
    // refused; no reminder, or one on the appointment itself, passes.
    static bool ReminderOrderValid(const QVariant& date, const QVariant& reminder);

protected:
    void FormShow() override;

private:
    void setMemberVisible(bool visible);
    void showModal();
    QVariant memberKey_;
};

inline TfrmCalendario* frmCalendario = nullptr;
