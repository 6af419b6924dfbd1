#!/usr/bin/env python3
"""The prompt as a user at a terminal meets it, through a pseudo-terminal: the greeting, typing
and editing, completion with Tab, Ctrl-C dropping the line, history within a session and kept
for the next one in the user's data folder, and leaving with Exit or Ctrl-D.

Usage: prompt_test.py ORBELINE
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail!r}")


class Session:
    def __init__(self, data_home):
        env = {k: v for k, v in os.environ.items() if k not in ("ORBELINE_SETTINGS",)}
        env.update({"XDG_DATA_HOME": data_home, "HOME": data_home, "TERM": "dumb", "EDITRC": "/dev/null"})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(PROGRAM, [PROGRAM], env)
        self.seen = b""

    def expect(self, text, timeout=10.0):
        """Reads until text has appeared after what was consumed before; answers what came."""
        end = time.time() + timeout
        while text not in self.seen and time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                self.seen += chunk
        found = text in self.seen
        got = self.seen
        if found:
            self.seen = self.seen[self.seen.index(text) + len(text):]
        return found, got

    def send(self, data):
        os.write(self.fd, data)

    def finish(self, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                try:
                    os.close(self.fd)
                except OSError:
                    pass
                return os.waitstatus_to_exitcode(status)
            try:
                ready, _, _ = select.select([self.fd], [], [], 0.05)
                if ready:
                    os.read(self.fd, 4096)
            except OSError:
                pass
        os.kill(self.pid, 9)
        return None


version = subprocess.run([PROGRAM, "--version"], capture_output=True, timeout=30).stdout
if b"line editing    libedit" not in version:
    # Built without libedit: the prompt reads plain lines, which the program test covers.
    print("prompt: no line editing in this build, not tested")
    sys.exit(0)

with tempfile.TemporaryDirectory() as home:
    s = Session(home)
    ok, got = s.expect(b"End, Exit, Quit or Ctrl-D leaves")
    check("greeting", ok, got)
    ok, got = s.expect(b"> ")
    check("prompt", ok, got)

    s.send(b"x = 6 * 7\r")
    s.expect(b"> ")
    s.send(b"? x\r")
    ok, got = s.expect(b" 42 ")
    check("typing", ok, got)

    # Editing: a word typed, moved over and corrected before Enter.
    s.expect(b"> ")
    s.send(b"? 1 + 3\x7f2\r")
    ok, got = s.expect(b" 3 \r\n")
    check("editing", ok, got)

    # Completion: a routine, then a variable.
    s.expect(b"> ")
    s.send(b"? CREVE\t")
    ok, got = s.expect(b"CREVERSE")
    check("routine completion", ok, got)
    s.send(b'("abc")\r')
    ok, got = s.expect(b"cba")
    check("completed call", ok, got)
    s.expect(b"> ")
    s.send(b"longname = 5\r")
    s.expect(b"> ")
    s.send(b"? longn\t\r")
    ok, got = s.expect(b" 5 ")
    check("variable completion", ok, got)

    # Ctrl-C drops the line being typed; the session goes on. Each line is typed only once the
    # prompt stands: typed ahead, it reaches the terminal before the line editor takes it over,
    # and a loaded machine then loses or mixes it.
    s.expect(b"> ")
    s.send(b"? 1 +")
    s.expect(b"? 1 +")
    s.send(b"\x03")
    ok, got = s.expect(b"^C")
    check("Ctrl-C", ok, got)
    s.expect(b"> ")
    s.send(b"? 9\r")
    ok, got = s.expect(b" 9 ")
    check("after Ctrl-C", ok, got and b"syntax error" not in got)

    # History: the arrow up brings back the last line.
    s.expect(b"> ")
    s.send(b"\x1b[A\r")
    ok, got = s.expect(b" 9 ")
    check("history", ok, got)

    # An error is reported and the session goes on.
    s.expect(b"> ")
    s.send(b"? 1 / 0\r")
    ok, got = s.expect(b"division by zero")
    check("error", ok, got)
    s.send(b"Exit\r")
    check("Exit", s.finish() == 0)

    path = os.path.join(home, "orbeline", "history")
    kept = open(path, "rb").read() if os.path.exists(path) else b""
    # libedit's own format, blanks written as \040.
    check("history kept", b'CREVERSE("abc")' in kept and b"\nExit\n" in kept, kept)

    # The next session starts with that history, and Ctrl-D leaves.
    s = Session(home)
    s.expect(b"> ")
    s.send(b"\x1b[A\x1b[A")
    ok, got = s.expect(b"? 1 / 0")
    check("history loaded", ok, got)
    s.send(b"\x01\x0b\x04")  # start of line, delete to its end, then Ctrl-D on the empty line
    check("Ctrl-D", s.finish() == 0)

for f in failures:
    print("FAILED", f)
sys.exit(1 if failures else 0)
