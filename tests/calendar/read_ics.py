"""Reads an iCalendar file with the icalendar package and prints, as JSON,
what a calendar program would take from each event."""
import datetime
import json
import sys

import icalendar


def utc(value):
    return value.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ") if value else None


with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())

events = []
for ev in calendar.walk("VEVENT"):
    summary = ev.get("SUMMARY")
    events.append({
        "uid": str(ev.get("UID")),
        "start": utc(ev.decoded("DTSTART")),
        "end": utc(ev.decoded("DTEND")),
        "created": utc(ev.decoded("CREATED")),
        "stamp": utc(ev.decoded("DTSTAMP")),
        "summary": str(summary),
        "language": summary.params.get("LANGUAGE") if summary is not None else None,
        "busy": str(ev.get("X-MICROSOFT-CDO-BUSYSTATUS")),
        "conftype": str(ev.get("X-MS-OLK-CONFTYPE")),
    })
json.dump({"version": str(calendar.get("VERSION")), "prodid": str(calendar.get("PRODID")),
           "errors": [str(e) for c in calendar.walk() for e in getattr(c, "errors", [])],
           "events": events}, sys.stdout, ensure_ascii=False)
