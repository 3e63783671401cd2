#!/usr/bin/env python3
"""A program's --help and its manual page name the same long options.

    check_options.py PROGRAM PAGE.scd

The page's options are the --names that open an item of its OPTIONS
section; the help's are every --name in the output of `PROGRAM --help` and,
for programs with commands, of `PROGRAM COMMAND --help` for each command
that opens an item of the page's COMMANDS section. Each set must equal the
other: an option added to one and not the other fails.
"""
import re
import subprocess
import sys

LONG = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def sections(page):
    """{heading: [lines]} of an scdoc page."""
    out, name = {}, None
    for line in open(page, encoding="utf-8").read().splitlines():
        m = re.match(r"^# (.+)$", line)
        if m:
            name = m.group(1).strip()
            out[name] = []
        elif name:
            out[name].append(line)
    return out


def item_words(lines):
    """The *bold* words that open the items of a section (lines that start
    with a bold word and are not indented)."""
    return [line for line in lines if line.startswith("*")]


def help_text(program, *args):
    # No display: a program that wrongly opened a window fails at once.
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": "", "SDL_VIDEODRIVER": "offscreen"}
    r = subprocess.run([program, *args, "--help"], capture_output=True, text=True, timeout=30,
                       env=env)
    if r.returncode != 0:
        sys.exit("FAIL: %s %s --help: status %d\n%s%s" % (program, " ".join(args), r.returncode,
                                                          r.stdout, r.stderr))
    return r.stdout


def main():
    program, page = sys.argv[1], sys.argv[2]
    secs = sections(page)
    if "OPTIONS" not in secs:
        sys.exit("FAIL: %s has no OPTIONS section" % page)
    in_page = set()
    for line in item_words(secs["OPTIONS"]):
        in_page.update(LONG.findall(line))
    commands = [re.match(r"^\*([a-z][a-z0-9-]*)\*", l).group(1)
                for l in item_words(secs.get("COMMANDS", []))]
    text = help_text(program)
    for c in commands:
        text += help_text(program, c)
    in_help = set(LONG.findall(text))
    ok = True
    for name in sorted(in_help - in_page):
        print("FAIL: %s in --help but not in %s's OPTIONS" % (name, page))
        ok = False
    for name in sorted(in_page - in_help):
        print("FAIL: %s in %s's OPTIONS but not in --help" % (name, page))
        ok = False
    if not ok:
        sys.exit(1)
    print("ok: %s: %s" % (program, " ".join(sorted(in_page))))


if __name__ == "__main__":
    main()
