#!/usr/bin/env python3
"""Writes orbeline/_routines.py, the package's table of routines, from the public header.

Every `ORB_API <result> NAME(args) ORB_NOEXCEPT;` declaration whose name starts with C becomes
one entry: its result kind, its arguments' names and kinds, and its contract comment. The
package is pure Python, so the table is kept in the repository; a test regenerates it and fails
when the checked-in copy has drifted from the header.

Usage: make_bindings.py HEADER OUTPUT
"""
import pprint
import re
import sys

DECLARATION = re.compile(
    r"(?:/\*(?P<doc>(?:(?!\*/).)*)\*/\s*(?:#[^\n]*\n\s*)*)?"
    r"ORB_API\s+(?P<result>[^;{}()]*?)\b(?P<name>C[A-Z0-9_]*)\s*\((?P<args>[^;{}]*?)\)\s*ORB_NOEXCEPT\s*;",
    re.S)

KINDS = {
    "void": None,
    "int16_t": "Integer",
    "uint16_t": "Integer",
    "int32_t": "Long",
    "float": "Single",
    "double": "Double",
    "int64_t": "Currency",
    "HostString": "String",
    "HostString*": "String by reference",
    "const char*": "String by value",
    "int16_t*": "Integer by reference",
    "int32_t*": "Long by reference",
    "float*": "Single by reference",
    "double*": "Double by reference",
    "int64_t*": "Currency by reference",
    "HostVariant*": "Variant",
    "HostArray": "Array",
    "void*": "Record",
    "HostControl": "Control",
}


def kind_of(c_type):
    c_type = re.sub(r"\s+", " ", c_type.strip()).replace(" *", "*")
    if c_type not in KINDS:
        raise ValueError("no kind for the C type %r" % c_type)
    return KINDS[c_type]


def parse_argument(text):
    text = text.strip()
    match = re.match(r"(.*?)([A-Za-z_][A-Za-z0-9_]*)$", text, re.S)
    if not match or not match.group(1).strip():
        return ("value", kind_of(text))
    return (match.group(2), kind_of(match.group(1)))


def doc_of(comment):
    if not comment:
        return ""
    lines = [re.sub(r"^\s*\*?\s?", "", line) for line in comment.strip().splitlines()]
    return " ".join(line.strip() for line in lines if line.strip())


def routines(text):
    # Line comments may hold words that look like declarations; block comments are the contracts.
    text = re.sub(r"//[^\n]*", " ", text)
    table = {}
    for match in DECLARATION.finditer(text):
        name = match.group("name")
        if name in table:
            continue
        args = match.group("args").strip()
        arguments = [] if args in ("", "void") else [parse_argument(a) for a in args.split(",")]
        table[name] = (kind_of(match.group("result")), tuple(arguments), doc_of(match.group("doc")))
    return table


def render(table):
    return ('"""The routines of the library, generated from orbeline.h by make_bindings.py; do not edit.\n\n'
            'Each entry: name -> (result kind or None, ((argument name, kind), ...), contract).\n"""\n'
            "ROUTINES = " + pprint.pformat(table, width=100, sort_dicts=False) + "\n")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_bindings.py HEADER OUTPUT\n")
        return 2
    with open(argv[1], encoding="utf-8") as header:
        text = render(routines(header.read()))
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
