#pragma once

#include <QCalendarWidget>

// Month calendar in Italian, weeks from Monday, starting on today.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    QDate date() const { return selectedDate(); }
    void setDate(const QDate& date);
};
