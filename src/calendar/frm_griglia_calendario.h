#pragma once

#include "list_window.h"

// True only while the history calendar is shown (set by the main window).
inline bool HistoryMode = false;

class MaskEdit;
class MonthCalendar;
class QPushButton;

// The appointments: current ones, or every entry of a date range while the
// main window's history calendar is open (HistoryMode). Filters by staff,
// member, type, note, one day of the month calendar or a date range.
class TfrmGrigliaCalendario : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaCalendario(QWidget* parent = nullptr);

    MaskEdit* maskDaData = nullptr;
    MaskEdit* maskAData = nullptr;
    MonthCalendar* MonthCalendar1 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "cerca"
    QPushButton* BitBtn3 = nullptr;  // "reset"
    SpeedButton* SpeedButton4 = nullptr;  // "Esporta Calendario"

    // "cerca": builds and applies the filter.
    void BitBtn2Click();
    // "reset": empties every filter input and the filter; today on the calendar.
    void BitBtn3Click();
    void MonthCalendar1Click();
    // "Esporta Calendario": the listed rows as an iCalendar file.
    void SpeedButton4Click();

    void spdInserisciClick() override;
    void spdAvantiClick() override;
    void Edit1Change() override { BitBtn2Click(); }

    // The filter text the inputs make now ("" when they ask for nothing);
    // false, after telling the user, when a typed date is not a real day.
    bool BuildFilter(QString& filter);
    bool dayPicked() const { return dayPicked_; }

private:
    bool dayPicked_ = false;
};

inline TfrmGrigliaCalendario* frmGrigliaCalendario = nullptr;
