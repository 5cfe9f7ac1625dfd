#!/usr/bin/python3
"""Edits an event of a CalDAV calendar as another calendar program would, with python-caldav
(a client independent of Nudgeon's): gives the event whose SUMMARY is OLD the SUMMARY NEW and a
LAST-MODIFIED MINUTES minutes from now (negative: in the past).

    edit_event.py URL USER PASSWORD CALENDAR OLD NEW MINUTES
"""
import re
import sys
from datetime import datetime, timedelta, timezone

import caldav


def main():
    url, user, password, calendar_name, old, new, minutes = sys.argv[1:]
    client = caldav.DAVClient(url, username=user, password=password)
    calendar = next(c for c in client.principal().calendars() if c.name == calendar_name)
    for event in calendar.events():
        data = event.data.replace("\r\n ", "")
        if not re.search(r"^SUMMARY:%s\r?$" % re.escape(old), data, re.M):
            continue
        stamp = (datetime.now(timezone.utc) + timedelta(minutes=int(minutes))).strftime(
            "%Y%m%dT%H%M%SZ")
        data = re.sub(r"^SUMMARY:.*$", "SUMMARY:" + new + "\r", data, count=1, flags=re.M)
        data = re.sub(r"^LAST-MODIFIED:.*$", "LAST-MODIFIED:" + stamp + "\r", data, flags=re.M)
        event.data = data
        event.save()
        return 0
    print("no event with SUMMARY " + old, file=sys.stderr)
    return 1


sys.exit(main())
