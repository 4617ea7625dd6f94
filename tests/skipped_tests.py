#!/usr/bin/python3
"""Names the tests a CTest run skipped, each with the reason it gave, from the run's JUnit record.

    skipped_tests.py RESULTS.xml
        prints "<test>: <reason>" for every skipped test: its last output line that says SKIP, or "skipped:" and its
        last line where it says none. Prints nothing, and succeeds, where none was skipped or there is no record.
"""

import sys
import xml.etree.ElementTree as ElementTree


def reason_of(output):
    lines = [line.strip() for line in (output or "").splitlines() if line.strip()]
    said = [line for line in lines if line.upper().startswith("SKIP")]
    if said:
        return said[-1]
    return "skipped: " + (lines[-1] if lines else "(it said nothing)")


def skipped(record):
    """(test, reason) of every skipped test in a JUnit record's text."""
    found = []
    for case in ElementTree.fromstring(record).iter("testcase"):
        if case.find("skipped") is None:
            continue
        output = case.find("system-out")
        found.append((case.get("name", "?"), reason_of(output.text if output is not None else "")))
    return found


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(arguments[0], encoding="utf-8", errors="replace") as record:
            text = record.read()
    except FileNotFoundError:
        return 0
    for test, reason in skipped(text):
        print(f"{test}: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
