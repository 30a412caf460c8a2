#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <vector>

class Dataset;
class QIODevice;

// One calendar entry as the calendar grid lists it.
struct CalendarEvent {
    qint64 id = 0;
    QDateTime when;  // naive wall-clock value, as the engine holds dates
    QString staff;   // Personale
    QString type;    // TipologiaCalendario
    QString note;    // Note
};

// The save dialog of the export: its filter and the name it proposes.
extern const QString ICalendarFileFilter;
extern const QString ICalendarProposedName;

// "<staff> - [<type> / ][<note>]", every ";" turned into ",".
QString CalendarSummary(const QString& staff, const QString& type, const QString& note);

// The rows the dataset lists, in its current order and under its filter.
// Reads the columns Id, Data, Personale, TipologiaCalendario, Note; the
// cursor is not moved.
std::vector<CalendarEvent> ListedCalendarEvents(const Dataset& calendario);

struct ICalendarOptions {
    // Zone of the stored wall-clock times; every time is written in UTC.
    QTimeZone zone = QTimeZone::systemTimeZone();
    // DTSTAMP of every event; CREATED is the local midnight of its day.
    QDateTime exportedAt = QDateTime::currentDateTimeUtc();
};

struct ICalendarResult {
    int written = 0;
    int skipped = 0;  // entries without a date: no calendar can place them
};

// The calendar file, UTF-8 with CRLF line ends and folded lines, written
// by libical. Events keep the order given.
ICalendarResult WriteICalendar(QIODevice& out, const std::vector<CalendarEvent>& events,
                               const ICalendarOptions& options = {});
QByteArray ICalendarText(const std::vector<CalendarEvent>& events, const ICalendarOptions& options = {});
// Replaces the file only once all of it is written. On failure returns
// false with a short Italian sentence in *error; an existing file is kept.
bool WriteICalendarFile(const QString& path, const std::vector<CalendarEvent>& events, QString* error = nullptr,
                        ICalendarResult* result = nullptr, const ICalendarOptions& options = {});

// The name chosen in the save dialog with ".ics" added when its file name
// has no extension ("agenda" -> "agenda.ics", "agenda.txt" kept).
QString ICalendarFileName(const QString& chosen);
