#!/usr/bin/env python3
"""Lists the tests that skipped themselves, and fails when there are any.

A test that cannot run here skips and says why: GoogleTest's GTEST_SKIP
(ctest reports it as not run), a test script's exit status 77 with a line
"skipped: WHY" (tests/support/missing_tool.sh, the end-to-end scenarios),
and the package test's "skipped: WHY" lines. CI's machine is set up to run
every test, so there a skip is a regression that would otherwise pass
unseen: .ci/run fails on any. `make test` only lists them (--list-only).

    check_skips.py [--list-only] FILE...

Each FILE is a ctest JUnit report (ctest --output-junit; the Makefile
writes test-results.xml in each build directory) or a plain log whose
lines "skipped: WHY" count as skips. A missing FILE is an error: the run it
stands for did not happen.
"""
import argparse
import re
import sys
import xml.etree.ElementTree as ET


def reason(output):
    """The skip's reason from a test's output: GoogleTest's line after
    "Skipped", or a "skipped: WHY" line."""
    lines = (output or "").splitlines()
    for i, line in enumerate(lines):
        if line.startswith("skipped: "):
            return line[len("skipped: "):]
        if line.endswith(": Skipped") and i + 1 < len(lines):
            return lines[i + 1]
    return "no reason given"


def skips_in_junit(path):
    found = []
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") != "notrun" and case.find("skipped") is None:
            continue
        out = case.find("system-out")
        found.append((case.get("name"), reason(out.text if out is not None else "")))
    return found


def skips_in_log(path):
    with open(path, errors="replace") as f:
        return [("", line.strip()[len("skipped: "):]) for line in f
                if line.strip().startswith("skipped: ")]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--list-only", action="store_true",
                   help="list the skipped tests, but exit 0 all the same")
    p.add_argument("files", nargs="+")
    args = p.parse_args()
    total = 0
    for path in args.files:
        try:
            with open(path, "rb") as f:
                junit = re.match(rb"\s*<\?xml", f.read(64)) is not None
            skips = skips_in_junit(path) if junit else skips_in_log(path)
        except (OSError, ET.ParseError) as e:
            print("check_skips: cannot read %s: %s" % (path, e))
            return 2
        for name, why in skips:
            print("skipped: %s%s (%s)" % (name + ": " if name else "", why, path))
        total += len(skips)
    if total == 0:
        print("check_skips: no test skipped")
        return 0
    print("check_skips: %d test%s skipped%s" % (total, "" if total == 1 else "s",
                                               "" if args.list_only else
                                               "; every test must run on CI's machine"))
    return 0 if args.list_only else 1


if __name__ == "__main__":
    sys.exit(main())
