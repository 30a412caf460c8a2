/*
 * Calendar widget set to Italian names, weeks from Monday, a grid and no week numbers, opening on
 * today.
 */
#include "month_calendar.h"

#include <QLocale>

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setSelectedDate(QDate::currentDate());
}

void MonthCalendar::setDate(const QDate& date) {
    setSelectedDate(date);
    // Reads back selectedDate(), because for an invalid argument the widget may keep its earlier
    // selection.
    setCurrentPage(selectedDate().year(), selectedDate().month());
}
