#!/usr/bin/python3
"""Expands the recurrence rule of every VEVENT of an iCalendar file with python-dateutil, an
engine independent of the program's, for checking the rules the program writes.

    expand_rrule.py FILE.ics YEARS

Prints one line per occurrence within YEARS years of the event's start:
    UID <tab> local date and time (YYYY-MM-DD HH:MM) <tab> seconds since 1970 UTC
The event's TZID is looked up in the tz database (zoneinfo), as calendars do.
"""
import sys
from datetime import datetime
from zoneinfo import ZoneInfo

from dateutil.relativedelta import relativedelta
from dateutil.rrule import rrulestr


def unfold(text):
    lines = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if line[:1] in (" ", "\t") and lines:
            lines[-1] += line[1:]
        elif line:
            lines.append(line)
    return lines


def events(lines):
    event, depth = None, 0
    for line in lines:
        if line == "BEGIN:VEVENT":
            event, depth = {}, 0
        elif line == "END:VEVENT":
            yield event
            event = None
        elif event is not None:
            if line.startswith("BEGIN:"):
                depth += 1
            elif line.startswith("END:"):
                depth -= 1
            elif depth == 0:
                head, _, value = line.partition(":")
                name, *params = head.split(";")
                event[name] = (dict(p.split("=", 1) for p in params), value)


def main():
    path, years = sys.argv[1], int(sys.argv[2])
    with open(path, encoding="utf-8") as f:
        lines = unfold(f.read())
    for event in events(lines):
        if "RRULE" not in event:
            continue
        params, value = event["DTSTART"]
        zone = ZoneInfo(params["TZID"]) if "TZID" in params else None
        start = datetime.strptime(value, "%Y%m%dT%H%M%S").replace(tzinfo=zone)
        rule = rrulestr(event["RRULE"][1], dtstart=start)
        exdates = set()
        if "EXDATE" in event:
            exdates.add(datetime.strptime(event["EXDATE"][1], "%Y%m%dT%H%M%S").replace(tzinfo=zone))
        for when in rule.between(start, start + relativedelta(years=years), inc=True):
            if when in exdates:
                continue
            print("%s\t%s\t%d" % (event["UID"][1], when.strftime("%Y-%m-%d %H:%M"),
                                  int(when.timestamp())))


main()
