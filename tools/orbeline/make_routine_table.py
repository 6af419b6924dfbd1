#!/usr/bin/env python3
"""Writes what the orbeline program knows of the library's routines, from the public header.

Every `ORB_API <result> NAME(args) ORB_NOEXCEPT;` declaration whose name starts with C becomes
one entry, so nothing is edited by hand and nothing drifts from the header:

  routine_table.inc  `{"NAME", &NAME},` lines; the compiler checks each entry's kinds against
                     the routine's signature
  routine_docs.inc   each routine's family, argument names and contract comment
  family_notes.inc   the notes that open a family ("Dates are year, month, day Integers ...")
  usage.inc          the program's usage text (from usage.txt) as a C++ string
  orbeline.1         the manual page: the usage text and every routine by family
  orbeline.bash      bash completion: options, and routine names after --help and --list

The header's style: a family opens with `/* ==== Family ==== */` (notes may follow in the same
comment, or in a comment set off by a blank line); a routine's contract is the comment right
above it, and declarations that follow one another without a blank line or a comment of their
own share it (CSUMI, CSUML, ...); preprocessor lines between a comment and its declaration
(#pragma push_macro, #undef) do not part them.

Usage: make_routine_table.py HEADER USAGE_TXT OUTPUT_DIR
"""
import os
import re
import sys

ITEM = re.compile(
    r"(?P<comment>/\*.*?\*/)"
    r"|(?P<line_comment>//[^\n]*)"
    r"|(?P<declaration>ORB_API\s+[^;{}]*?\b(?P<name>C[A-Z0-9_]*)\s*\((?P<params>[^;{}]*?)\)\s*ORB_NOEXCEPT\s*;)"
    r"|(?P<blank>\n[ \t]*(?=\n))"
    r"|(?P<space>[ \t]+)"
    r"|(?P<other>(?:(?!/\*|//)[^\n])+)"
    r"|\n",
    re.S)
HEADING = re.compile(r"^====\s*(?P<family>.*?)\s*====\s*(?P<note>.*)$", re.S)


def comment_text(comment):
    """The words of a block comment: its lines joined, except lines indented further (tables of
    codes), which stay lines of their own, each after a "\n" and with its indentation."""
    body = comment[2:-2]
    out = ""
    after_table = False
    for raw in body.split("\n"):
        line = re.sub(r"^\s*\*?", "", raw, count=1).rstrip()
        line = line[1:] if line.startswith(" ") else line
        if not line.strip():
            continue
        if line.startswith(" "):
            out += "\n" + line
            after_table = True
        else:
            out += ("\n" if after_table else (" " if out else "")) + line.strip()
            after_table = False
    return out.strip(" ")


def parameter_names(params):
    params = params.strip()
    if params in ("", "void"):
        return []
    names = []
    for param in params.split(","):
        words = re.findall(r"[A-Za-z_][A-Za-z0-9_]*", param)
        names.append(words[-1] if words else "")
    return names


def parse(text):
    """[(name, family, [argument names], contract)] in header order, and {family: note}."""
    routines, notes, seen = [], {}, set()
    family = ""
    pending = None        # a comment waiting for the declaration right below it
    contract = None       # the comment the current group of declarations shares
    after_blank = True
    for m in ITEM.finditer(text):
        kind = m.lastgroup
        if kind == "blank":
            if pending is not None and family:
                # A comment set off from what follows speaks of the family.
                notes[family] = (notes.get(family, "") + " " + pending).strip()
            pending, contract, after_blank = None, None, True
        elif kind == "comment":
            words = comment_text(m.group("comment"))
            heading = HEADING.match(words)
            if heading:
                family = heading.group("family")
                if heading.group("note"):
                    notes[family] = heading.group("note")
                pending, contract = None, None
            else:
                if pending is not None and family:
                    notes[family] = (notes.get(family, "") + " " + pending).strip()
                pending = words
        elif kind == "declaration":
            if pending is not None:
                contract, pending = pending, None
            name = m.group("name")
            if name not in seen:
                seen.add(name)
                routines.append((name, family, parameter_names(m.group("params")), contract or ""))
        elif kind == "other":
            # Preprocessor lines (a macro pushed aside around one declaration) keep a comment
            # with the declaration below them; anything else parts them.
            if m.group("other").strip() and not m.group("other").lstrip().startswith("#"):
                pending = None
    return routines, notes


def c_string(s):
    out = ['"']
    for ch in s:
        if ch in '"\\?':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def roff(s):
    s = s.replace("\\", "\\e")
    s = re.sub(r"^([.'])", r"\\&\1", s, flags=re.M)
    # Lines of a table start with blanks, which breaks the line in roff; the text after a table
    # starts a line of its own.
    return re.sub(r"\n(?! )", "\n.br\n", s)


def manual(routines, notes, usage):
    lines = [
        '.TH ORBELINE 1 "" "orbeline" "User Commands"',
        ".SH NAME",
        "orbeline \\- an immediate window over the routines of the ORBELINE library",
        ".SH SYNOPSIS",
        ".B orbeline",
        "[\\fIoptions\\fR] [\\fISCRIPT\\fR | \\fB-\\fR]",
        ".SH DESCRIPTION",
        ".nf",
        roff(usage.rstrip("\n")),
        ".fi",
        ".SH ROUTINES",
        "Every routine of the library, by family, with its arguments and its contract.",
    ]
    family = None
    for name, fam, args, contract in routines:
        if fam != family:
            family = fam
            lines.append(".SS " + roff(fam or "Other routines"))
            if notes.get(fam):
                lines.append(roff(notes[fam]))
        lines.append(".TP")
        lines.append(".B " + roff("%s(%s)" % (name, ", ".join(args))))
        lines.append(roff(contract or "(no contract comment)"))
    return "\n".join(lines) + "\n"


def completion(routines):
    names = " ".join(name for name, _, _, _ in routines)
    return """# bash completion for orbeline (generated from orbeline.h; do not edit)
_orbeline() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local routines="%s"
  case $prev in
    --help|--list)
      COMPREPLY=($(compgen -W "$routines" -- "${cur^^}"))
      return ;;
    -e)
      return ;;
    --form)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "-e --json --raw --list --form --environment --version --help" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _orbeline orbeline
""" % names


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return  # unchanged: keep the time stamp so nothing rebuilds
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: make_routine_table.py HEADER USAGE_TXT OUTPUT_DIR\n")
        return 2
    with open(argv[1], encoding="utf-8") as header:
        routines, notes = parse(header.read())
    with open(argv[2], encoding="utf-8") as f:
        usage = f.read()
    out = argv[3]
    os.makedirs(out, exist_ok=True)
    stamp = "// Generated from orbeline.h by make_routine_table.py; do not edit.\n"
    # A system header may define a routine's name as a macro (<termios.h> defines CMIN); the
    # table names the functions, so such macros go before it.
    table = [stamp]
    for name, _, _, _ in routines:
        table.append("#ifdef %s\n#undef %s\n#endif\n" % (name, name))
    table += ['{"%s", &%s},\n' % (name, name) for name, _, _, _ in routines]
    write_if_changed(os.path.join(out, "routine_table.inc"), "".join(table))
    docs = [stamp] + ["{%s, %s, %s, %s},\n" % (c_string(name), c_string(fam), c_string(",".join(args)),
                                               c_string(contract))
                      for name, fam, args, contract in routines]
    write_if_changed(os.path.join(out, "routine_docs.inc"), "".join(docs))
    families = [stamp] + ["{%s, %s},\n" % (c_string(f), c_string(n)) for f, n in notes.items()]
    write_if_changed(os.path.join(out, "family_notes.inc"), "".join(families))
    write_if_changed(os.path.join(out, "usage.inc"), stamp + c_string(usage) + "\n")
    write_if_changed(os.path.join(out, "orbeline.1"), manual(routines, notes, usage))
    write_if_changed(os.path.join(out, "orbeline.bash"), completion(routines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
