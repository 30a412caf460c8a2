#include "icalendar_export.h"

#include "dataset.h"
#include "helpers.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

const QString ICalendarFileFilter = QStringLiteral("Files Ical|*.ics");
const QString ICalendarProposedName = QStringLiteral("Calendario.ics");

namespace {

const char* const kProductId = "-//Quorvix//Calendario//IT";

// Kept for the calendar programs that read them on import.
const char* const kFixedProperties[][2] = {
    {"X-MICROSOFT-CDO-BUSYSTATUS", "BUSY"},   {"X-MICROSOFT-CDO-IMPORTANCE", "1"},
    {"X-MICROSOFT-DISALLOW-COUNTER", "FALSE"}, {"X-MS-OLK-ALLOWEXTERNCHECK", "TRUE"},
    {"X-MS-OLK-AUTOFILLLOCATION", "FALSE"},   {"X-MS-OLK-CONFTYPE", "0"},
};

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The stored value is the local wall-clock time; clients read "Z" times as
// UTC, so the instant is found in the zone first (daylight saving included).
// As the format itself reads local times: a time that occurs twice (clocks
// going back) is the first one; a time that does not exist (clocks going
// forward) takes the offset from before the change.
qint64 UtcSeconds(const QDateTime& naive, const QTimeZone& zone) {
    const qint64 wall = QDateTime(naive.date(), naive.time(), Qt::UTC).toSecsSinceEpoch();  // the digits, as if UTC
    auto offsetAt = [&](qint64 utc) { return qint64(zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC))); };
    const qint64 before = offsetAt(wall - 86400);
    const qint64 after = offsetAt(wall + 86400);
    if (before == after) return wall - before;  // no change of offset that day
    const bool firstFits = offsetAt(wall - before) == before;
    const bool secondFits = offsetAt(wall - after) == after;
    if (firstFits && secondFits) return std::min(wall - before, wall - after);
    if (secondFits) return wall - after;
    return wall - before;
}

icaltimetype UtcTime(const QDateTime& naive, const QTimeZone& zone) {
    return icaltime_from_timet_with_zone(time_t(UtcSeconds(naive, zone)), 0, icaltimezone_get_utc_timezone());
}

QByteArray Serialized(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// One property's folded and escaped lines; the property is freed.
QByteArray Line(icalproperty* property) {
    char* text = icalproperty_as_ical_string_r(property);
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    icalproperty_free(property);
    return bytes;
}

icalproperty* Named(icalproperty* property, const char* name) {
    icalproperty_set_x_name(property, name);
    return property;
}

// The lines every event shares are written by libical once per export; each
// event adds only its own.
struct SharedLines {
    QByteArray created;
    QByteArray stamp;
    QByteArray fixed;
};

void AppendEvent(QByteArray& text, const CalendarEvent& e, const SharedLines& shared, const QTimeZone& zone) {
    const icaltimetype start = UtcTime(e.when, zone);
    // libical escapes commas, semicolons, backslashes and line breaks; a
    // carriage return of a Windows line end is dropped.
    icalproperty* summary = icalproperty_new_summary(CalendarSummary(e.staff, e.type, e.note).toUtf8().constData());
    icalproperty_add_parameter(summary, icalparameter_new_language("it-IT"));
    text += "BEGIN:VEVENT\r\n";
    text += shared.created;
    text += Line(icalproperty_new_dtend(start));
    text += shared.stamp;
    text += Line(icalproperty_new_dtstart(start));
    text += Line(summary);
    // The row's key: a second export of the same entry updates it in the
    // client instead of adding a copy.
    text += Line(icalproperty_new_uid(QByteArray("quorvix-calendario-" + QByteArray::number(e.id)).constData()));
    text += shared.fixed;
    text += "END:VEVENT\r\n";
}

}  // namespace

QString CalendarSummary(const QString& staff, const QString& type, const QString& note) {
    QString s = staff + QStringLiteral(" - ");
    if (!type.isEmpty()) s += type + QStringLiteral(" / ");
    s += note;
    return SemicolonsToCommas(s);
}

std::vector<CalendarEvent> ListedCalendarEvents(const Dataset& calendario) {
    const int id = calendario.fieldIndex(QStringLiteral("Id"));
    const int data = calendario.fieldIndex(QStringLiteral("Data"));
    const int staff = calendario.fieldIndex(QStringLiteral("Personale"));
    const int type = calendario.fieldIndex(QStringLiteral("TipologiaCalendario"));
    const int note = calendario.fieldIndex(QStringLiteral("Note"));
    std::vector<CalendarEvent> events;
    const int rows = calendario.isOpen() ? calendario.recordCount() : 0;
    events.reserve(size_t(rows));
    // Null columns (and columns a statement left out) read as empty.
    auto at = [&](int row, int column) { return column < 0 ? QVariant() : calendario.valueAt(row, column); };
    for (int row = 0; row < rows; ++row) {
        events.push_back({at(row, id).toLongLong(), at(row, data).toDateTime(), at(row, staff).toString(),
                          at(row, type).toString(), at(row, note).toString()});
    }
    return events;
}

ICalendarResult WriteICalendar(QIODevice& out, const std::vector<CalendarEvent>& events,
                               const ICalendarOptions& options) {
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    // The calendar's own lines around the events, which are written one by
    // one so that a large export never holds the whole tree in memory.
    QByteArray frame = Serialized(calendar.get());
    const QByteArray end("END:VCALENDAR\r\n");
    if (frame.endsWith(end)) frame.chop(end.size());
    out.write(frame);

    SharedLines shared;
    shared.stamp = Line(icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
        time_t(options.exportedAt.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone())));
    shared.created = Line(icalproperty_new_created(
        UtcTime(NaiveDateTime(options.exportedAt.toTimeZone(options.zone).date()), options.zone)));
    for (const auto& [name, value] : kFixedProperties) shared.fixed += Line(Named(icalproperty_new_x(value), name));
    ICalendarResult result;
    // Written in large blocks: many small writes cost more than the events.
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block;
    block.reserve(kBlock + 4096);
    for (const CalendarEvent& e : events) {
        if (!e.when.isValid()) {
            ++result.skipped;
            continue;
        }
        AppendEvent(block, e, shared, options.zone);
        ++result.written;
        if (block.size() >= kBlock) {
            out.write(block);
            block.resize(0);
        }
    }
    block += end;
    out.write(block);
    return result;
}

QByteArray ICalendarText(const std::vector<CalendarEvent>& events, const ICalendarOptions& options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteICalendar(buffer, events, options);
    return bytes;
}

bool WriteICalendarFile(const QString& path, const std::vector<CalendarEvent>& events, QString* error,
                        ICalendarResult* result, const ICalendarOptions& options) {
    QSaveFile file(path);
    ICalendarResult written;
    if (file.open(QIODevice::WriteOnly)) {
        written = WriteICalendar(file, events, options);
        if (file.commit()) {
            if (result) *result = written;
            return true;
        }
    }
    qWarning().noquote() << "iCalendar:" << path << file.errorString();
    if (error) *error = QStringLiteral("Impossibile scrivere il file %1.").arg(QFileInfo(path).fileName());
    return false;
}

QString ICalendarFileName(const QString& chosen) { return WithDefaultExtension(chosen, QStringLiteral("ics")); }
