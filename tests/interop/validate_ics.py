#!/usr/bin/python3
"""Checks an iCalendar file with an independent reader (python3-icalendar).

Usage: validate_ics.py FILE
Every component must parse without errors; each event and to-do needs a UID
(unique) and a DTSTAMP; each alarm an ACTION and a TRIGGER. One exception:
Debian's python3-icalendar 4.0.3 cannot read a leap month in a rule
(BYMONTH=5L, RFC 7529), so an RRULE error is accepted on a lunar birthday
(an event carrying X-VESKORILI-LUNAR) whose rule is RSCALE=CHINESE; libical
checks those rules in the C++ tests. Prints the counts and exits 1 on the
first problem.
"""
import sys

import icalendar


def fail(message):
    print("invalid: " + message)
    sys.exit(1)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    if b"\r\n" not in data:
        fail("lines do not end in CRLF")
    for line in data.split(b"\r\n"):
        if len(line) > 75:
            fail("line longer than 75 octets: %r" % line[:40])
    cal = icalendar.Calendar.from_ical(data)
    if cal.name != "VCALENDAR" or "VERSION" not in cal or "PRODID" not in cal:
        fail("not a VCALENDAR with VERSION and PRODID")
    uids = set()
    counts = {}
    for c in cal.walk():
        counts[c.name] = counts.get(c.name, 0) + 1
        for name, error in c.errors:
            lunar = "X-VESKORILI-LUNAR" in c and name == "RRULE" and "RSCALE=CHINESE" in error
            if not lunar:
                fail("%s %s: %s" % (c.name, name, error))
        if c.name in ("VEVENT", "VTODO"):
            uid = str(c.get("UID", ""))
            if not uid or uid in uids:
                fail("missing or repeated UID %r" % uid)
            uids.add(uid)
            if "DTSTAMP" not in c or "DTSTART" not in c:
                fail("%s without DTSTAMP or DTSTART" % uid)
            c.decoded("DTSTART")
            for rdate in c.get("RDATE", []) if isinstance(c.get("RDATE"), list) else [c.get("RDATE")]:
                if rdate is not None:
                    rdate.dts
        if c.name == "VALARM" and ("ACTION" not in c or "TRIGGER" not in c):
            fail("alarm without ACTION or TRIGGER")
    print(" ".join("%s=%d" % kv for kv in sorted(counts.items())))


if __name__ == "__main__":
    main(sys.argv[1])
