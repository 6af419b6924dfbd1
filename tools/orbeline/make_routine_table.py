#!/usr/bin/env python3
"""Writes the routine table of the immediate window from the public header.

Every `ORB_API <result> NAME(args) ORB_NOEXCEPT;` declaration whose name starts with C becomes
one `{"NAME", &NAME},` line, so the table follows the header without anyone editing it; the
compiler then checks each entry's kinds against the routine's signature.

Usage: make_routine_table.py HEADER OUTPUT
"""
import re
import sys

DECLARATION = re.compile(
    r"ORB_API\s+[^;{}]*?\b(C[A-Z0-9_]*)\s*\([^;{}]*?\)\s*ORB_NOEXCEPT\s*;", re.S)


def routine_names(text):
    # Comments may hold words that look like declarations; drop them first.
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    names = []
    for match in DECLARATION.finditer(text):
        if match.group(1) not in names:
            names.append(match.group(1))
    return names


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_routine_table.py HEADER OUTPUT\n")
        return 2
    with open(argv[1], encoding="utf-8") as header:
        names = routine_names(header.read())
    lines = ["// Generated from orbeline.h by make_routine_table.py; do not edit.\n"]
    lines += ['{"%s", &%s},\n' % (name, name) for name in names]
    text = "".join(lines)
    try:
        with open(argv[2], encoding="utf-8") as old:
            if old.read() == text:
                return 0  # unchanged: keep the time stamp so nothing rebuilds
    except OSError:
        pass
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
