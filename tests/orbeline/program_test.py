#!/usr/bin/env python3
"""The orbeline program as a user meets it: options, exit status, JSON, standard input, the
prompt, and every example script whose routines the library has (the others are skipped).

Usage: program_test.py ORBELINE EXAMPLES_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAM, EXAMPLES = sys.argv[1], sys.argv[2]
ENV = {k: v for k, v in os.environ.items() if k != "ORBELINE_SETTINGS"}
failures = []


def run(args, stdin="", cwd=None):
    return subprocess.run([PROGRAM] + args, input=stdin.encode(), capture_output=True, cwd=cwd,
                          env=ENV, timeout=60)


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


# Options and exit status.
r = run(["--version"])
check("--version", r.returncode == 0 and r.stdout.decode().startswith("orbeline 3.52\n")
      and b"date format" in r.stdout and b"list separator" in r.stdout, r.stdout)
r = run(["--help"])
check("--help", r.returncode == 0 and b"\\xHH" in r.stdout, r.stdout[:200])
r = run(["--list"])
listing = r.stdout.decode().splitlines()
check("--list", r.returncode == 0 and "CGETVERSION() As Single" in listing, listing[:3])
routines = {line.split("(")[0] for line in listing}
# Help from the header: one routine, a pattern, the JSON listing.
r = run(["--help", "cgetini"])
text = r.stdout.decode()
check("--help NAME", r.returncode == 0 and text.startswith(
    "CGETINI(section As String by value, entry As String by value, default_value As String by value,"
    " file As String by value) As String\n") and "Family: Profile files" in text, text)
r = run(["--list", "cswap?"])
check("--list PATTERN", r.returncode == 0 and r.stdout.decode().splitlines() == [
    "CSWAPI(a As Integer by reference, b As Integer by reference)",
    "CSWAPL(a As Long by reference, b As Long by reference)",
    "CSWAPS(a As Single by reference, b As Single by reference)",
    "CSWAPD(a As Double by reference, b As Double by reference)"], r.stdout)
r = run(["--list", "--json"])
entries = json.loads(r.stdout)
check("--list --json", r.returncode == 0 and len(entries) == len(listing)
      and {"name": "CGETVERSION", "family": "Library", "arguments": [], "result": "Single",
           "contract": "The library's version, 3.52 as a Single."} in entries, entries[:2])
r = run(["--list", "nothing*like*this"])
check("--list without a match", r.returncode == 1 and b"no routine matches" in r.stderr, r.stderr)
r = run(["-e", "Help CREVERSE"])
check("Help statement", r.returncode == 0 and r.stdout.startswith(b"CREVERSE(text As String by reference) As String\n"), r.stdout)

r = run(["--bogus"])
check("unknown option", r.returncode == 2 and b"unknown option" in r.stderr, r.stderr)
r = run([os.path.join(tempfile.gettempdir(), "no-such-orbeline-script.bas")])
check("missing script", r.returncode == 2 and b"cannot read" in r.stderr, r.stderr)

# Scripts as porting users have them: DOS line ends, a byte-order mark, a closing Ctrl-Z; an
# error names the file, or the -e it comes from; a folder is not a script.
with tempfile.TemporaryDirectory() as work:
    script = os.path.join(work, "OLD.BAS")
    with open(script, "wb") as f:
        f.write(b"\xef\xbb\xbf? 1\r\n? \"two\"\r\n\x1a")
    r = run([script])
    check("DOS script", r.returncode == 0 and r.stdout == b" 1 \ntwo\n", (r.stdout, r.stderr))
    with open(script, "wb") as f:
        f.write(b"? 1\r\n? 1 / 0\r\n")
    r = run([script])
    check("error names the file", r.returncode == 1
          and r.stderr == f"orbeline: {script}: line 2, column 7: division by zero\n".encode(), r.stderr)
    r = run([work])
    check("a folder", r.returncode == 2 and b"it is a folder" in r.stderr and not r.stdout, (r.stdout, r.stderr))
r = run(["-e", "x = 1", "-e", "? x\n? x / 0"])
check("error names the -e", r.returncode == 1
      and r.stderr == b"orbeline: -e 2: line 2, column 7: division by zero\n", r.stderr)

# Statements from -e, a script on standard input, and errors.
r = run(["-e", "x = 6 * 7", "-e", "? x; \" \"; CGETVERSION"])
check("-e", r.returncode == 0 and r.stdout == b" 42   3.52 \n", r.stdout)
r = run([], stdin="? 1 + 1\r\n? \"a\" & Chr$(7)\n")
check("stdin script", r.returncode == 0 and r.stdout == b" 2 \na\\x07\n", r.stdout)
r = run(["-"], stdin="? 1\n? 1 / 0\n? 3\n")
check("stops at the first error", r.returncode == 1 and r.stdout == b" 1 \n"
      and b"line 2, column 7: division by zero" in r.stderr, (r.stdout, r.stderr))
r = run(["--raw", "-e", "? \"a\" & Chr$(7)"])
check("--raw", r.stdout == b"a\x07\n", r.stdout)
r = run(["-e", "Error \"stopped here\""])
check("Error", r.returncode == 1 and b"stopped here" in r.stderr, r.stderr)

# JSON: one object per statement, errors included.
r = run(["--json", "-e", "Dim n As Integer: ? CGETSECTIONITEMS(\"intl\", \"WIN.INI\", n)", "-e", "? 1 / 0"])
objects = [json.loads(line) for line in r.stdout.decode().splitlines()]
check("json", r.returncode == 1 and len(objects) == 3 and objects[1]["byref"][0]["name"] == "n"
      and objects[1]["results"][0]["kind"] == "String" and objects[2]["error"] == "division by zero", objects)

# Forms: loaded by --form or Load, controls named both ways, an array element, a missing
# control, a malformed file (its name and line), routines on controls, the tree, JSON.
FORM = ("VERSION 2.00\r\nBegin Form Main\r\n   Caption = \"Main\"\r\n"
        "   Begin CommandButton Go\r\n      Caption = \"OK\"\r\n   End\r\n"
        "   Begin Label Tick\r\n      Caption = \"two\"\r\n      Index = 2\r\n   End\r\n"
        "   Begin ListBox Names\r\n   End\r\nEnd\r\n")
with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, "MAIN.FRM"), "w", newline="") as f:
        f.write(FORM)
    with open(os.path.join(work, "BAD.FRM"), "w") as f:
        f.write("VERSION 2.00\nBegin Form Bad\n  Caption \"x\"\nEnd\n")
    with open(os.path.join(work, "NAMES.TXT"), "wb") as f:
        f.write(b"Ann\r\nBob\r\n")
    form = os.path.join(work, "MAIN.FRM")
    r = run(["--form", form, "-e", "? CGETCTLCAPTION(Main!Go); CGETCTLNAME(Main); CGETCTLNAMEINDEX(Main!Tick(2))",
             "-e", "? CSETCTLCAPTION(Main!Go, \"Run\"); CGETCAPTION(Main!Go.hWnd); Main!Go.hWnd = CGETHWND(Main!Go)",
             "-e", "? CFILETOLISTBOX(Main!Names.hWnd, \"names.txt\"); Main!Names.ListCount; Main!Names.List(1)",
             "-e", "Forms"], cwd=work)
    check("--form and controls", r.returncode == 0 and r.stdout == (
        b"OKMainTick(2)\n 0 Run-1 \n-1  2 Bob\n"
        b"Form Main \"Main\"\n  CommandButton Go \"Run\"\n  Label Tick(2) \"two\"\n  ListBox Names \"\"\n"), (r.stdout, r.stderr))
    r = run(["-e", "Load \"main.frm\": Unload Main: Load \"MAIN.FRM\": DoEvents: ? CGETCTLNAME(Main!Stop)"], cwd=work)
    check("missing control", r.returncode == 1 and r.stderr ==
          b"orbeline: line 1, column 72: form Main has no control named Stop\n", r.stderr)
    r = run(["-e", "Load \"bad.frm\""], cwd=work)
    check("malformed form", r.returncode == 1 and b'cannot load the form file "bad.frm": line 3: ' in r.stderr, r.stderr)
    r = run(["--form", os.path.join(work, "BAD.FRM"), "-e", "? 1"], cwd=work)
    check("--form malformed", r.returncode == 2 and b"BAD.FRM\": line 3: " in r.stderr and not r.stdout, (r.stdout, r.stderr))
    r = run(["--form", form, "--json", "-e", "? Main!Tick(2)"], cwd=work)
    check("json control", r.returncode == 0 and json.loads(r.stdout)["results"] ==
          [{"kind": "Control", "value": "Main!Tick(2)", "name": "Tick", "index": 2}], r.stdout)

# The environment report, and the mistakes of a settings file on standard error.
with tempfile.TemporaryDirectory() as work:
    os.makedirs(os.path.join(work, "d", "WINDOWS"))
    with open(os.path.join(work, "d", "WINDOWS", "WIN.INI"), "w") as f:
        f.write("[intl]\r\nsDate=/\r\n")
    settings = os.path.join(work, "orbeline.ini")
    with open(settings, "w") as f:
        f.write(f"[drives]\nD = {work}/d\nE = {work}/missing\n[current]\ndrive = D\n"
                "[windows]\ndirectory = D:\\WINDOWS\n[colours]\nred = 1\n")
    env = dict(ENV, ORBELINE_SETTINGS=settings)
    r = subprocess.run([PROGRAM, "--environment"], capture_output=True, env=env, timeout=60)
    out = r.stdout.decode()
    check("--environment", r.returncode == 0 and f"  D:  {work}/d  current directory D:\\\n" in out
          and "current drive      D:\n" in out and "windows directory  D:\\WINDOWS" in out
          and "system directory   D:\\WINDOWS\\SYSTEM" in out
          and f"WIN.INI            found: {work}/d/WINDOWS/WIN.INI" in out, out)
    warnings = r.stderr.decode().splitlines()
    check("settings warnings", len(warnings) == 2 and all(w.startswith("orbeline: settings: ") for w in warnings)
          and any("colours" in w for w in warnings) and any("missing" in w for w in warnings), warnings)
    r = subprocess.run([PROGRAM, "-e", "? 1"], capture_output=True, env=env, timeout=60)
    check("settings warnings go on", r.returncode == 0 and r.stdout == b" 1 \n" and b"orbeline: settings: " in r.stderr,
          (r.stdout, r.stderr))
    r = subprocess.run([PROGRAM, "--environment"], capture_output=True, env=dict(ENV, ORBELINE_SETTINGS=work + "/none.ini"),
                       timeout=60)
    check("unreadable settings", r.returncode == 0 and r.stderr.startswith(b"orbeline: settings: ")
          and b"WIN.INI            not found" in r.stdout, (r.stdout, r.stderr))

# At the prompt an error is reported and the session goes on.
try:
    master, slave = os.openpty()
    p = subprocess.Popen([PROGRAM], stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV)
    os.close(slave)
    os.write(master, b"? 1 / 0\n? 40 + 2\n\x04")
    out, err = p.communicate(timeout=30)
    os.close(master)
    check("prompt", p.returncode == 0 and b"42" in out and b"division by zero" in err, (out, err))
except OSError as e:  # no terminals here
    print(f"prompt not tested: {e}")

# Examples: each runs in a scratch folder of its own, and only when its routines exist.
BUILT_INS = {"CINT", "CLNG", "CSNG", "CDBL", "CCUR", "CHR"}
for name in sorted(os.listdir(EXAMPLES)):
    if not name.endswith(".bas"):
        continue
    path = os.path.join(EXAMPLES, name)
    with open(path, encoding="latin-1") as f:
        code = "\n".join(re.sub(r"'.*$|\"[^\"]*\"", "", line) for line in f)
    needed = set(re.findall(r"\bC[A-Z0-9]{2,}\b", code)) - BUILT_INS
    missing = sorted(needed - routines)
    if missing:
        print(f"{name}: skipped, the library lacks {', '.join(missing)}")
        continue
    with tempfile.TemporaryDirectory() as work:
        for other in os.listdir(EXAMPLES):
            shutil.copy(os.path.join(EXAMPLES, other), os.path.join(work, other.upper()))
        r = run([name.upper()], cwd=work)
        check(name, r.returncode == 0 and not r.stderr, (r.stdout[-300:], r.stderr))
        print(f"{name}: ran")

for f in failures:
    print("FAILED", f)
sys.exit(1 if failures else 0)
