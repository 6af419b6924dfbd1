#!/usr/bin/env python3
"""The generator reads any routine written in the header's style: new family headings (files,
windows), notes in the heading or apart from it, declarations that share a comment, declarations
over several lines, kinds it has not met before; and writes the table, the help, the manual page
and the completion from them.

Usage: generator_test.py GENERATOR USAGE_TXT
"""
import os
import subprocess
import sys
import tempfile

GENERATOR, USAGE = sys.argv[1], sys.argv[2]
HEADER = r"""/*
 * A header in the style of orbeline.h.
 */
#ifndef TEST_H
#define TEST_H
#include "orbeline/host.h"
ORB_EXTERN_C_BEGIN

/* ==== Library ==== */

/* The version, as a Single. */
ORB_API float CGETVERSION(void) ORB_NOEXCEPT;

/* ==== Files and directories ====
 * Names are DOS paths. Result codes:
 *   -1  source missing
 *   -2  destination not created
 * Nothing else. */

/* The size of the file file_name in bytes; -1 when it is missing. */
ORB_API int32_t CFILESIZE(const char* file_name) ORB_NOEXCEPT;
/* Copies the file source to destination; the bytes copied, or a result code: -1 source missing,
 * -2 destination not created. */
ORB_API int32_t CFILECOPY(const char* source,
                          const char* destination) ORB_NOEXCEPT;

/* ==== Windows ==== */
/* Windows are 16-bit handles of the substitute window system. */

/* The caption of control ctl ("?" in a comment: not a trigraph). */
ORB_API HostString CGETCTLCAPTION(HostControl ctl) ORB_NOEXCEPT;
ORB_API HostString CGETCAPTION(int16_t window) ORB_NOEXCEPT;
/* Not the declaration ORB_API int16_t CNOTAROUTINE(void) ORB_NOEXCEPT; of a routine. */
ORB_API void CSETTAG(int16_t window, const char* tag) ORB_NOEXCEPT;
/* The smallest of a and b (a system header may define CMIN). */
#pragma push_macro("CMIN")
#undef CMIN
ORB_API int16_t CMIN(int16_t a, int16_t b) ORB_NOEXCEPT;
#pragma pop_macro("CMIN")

ORB_EXTERN_C_END
#endif
"""

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


with tempfile.TemporaryDirectory() as work:
    header = os.path.join(work, "test.h")
    with open(header, "w", encoding="utf-8") as f:
        f.write(HEADER)
    out = os.path.join(work, "out")
    r = subprocess.run([sys.executable, GENERATOR, header, USAGE, out], capture_output=True, timeout=60)
    check("runs", r.returncode == 0, r.stderr)

    def read(name):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            return f.read()

    table = read("routine_table.inc")
    entries = [line for line in table.splitlines() if line.startswith("{")]
    check("table", entries == ['{"CGETVERSION", &CGETVERSION},', '{"CFILESIZE", &CFILESIZE},',
                               '{"CFILECOPY", &CFILECOPY},', '{"CGETCTLCAPTION", &CGETCTLCAPTION},',
                               '{"CGETCAPTION", &CGETCAPTION},', '{"CSETTAG", &CSETTAG},', '{"CMIN", &CMIN},'], entries)
    check("macros undone", "#ifdef CFILESIZE\n#undef CFILESIZE\n#endif\n" in table, table[:300])
    docs = read("routine_docs.inc").splitlines()[1:]
    expected = [
        '{"CGETVERSION", "Library", "", "The version, as a Single."},',
        '{"CFILESIZE", "Files and directories", "file_name", "The size of the file file_name in bytes; -1 when it is missing."},',
        '{"CFILECOPY", "Files and directories", "source,destination", "Copies the file source to destination; the bytes copied, or a result code: -1 source missing, -2 destination not created."},',
        '{"CGETCTLCAPTION", "Windows", "ctl", "The caption of control ctl (\\"\\?\\" in a comment: not a trigraph)."},',
        '{"CGETCAPTION", "Windows", "window", "The caption of control ctl (\\"\\?\\" in a comment: not a trigraph)."},',
        '{"CSETTAG", "Windows", "window,tag", "Not the declaration ORB_API int16_t CNOTAROUTINE(void) ORB_NOEXCEPT; of a routine."},',
        '{"CMIN", "Windows", "a,b", "The smallest of a and b (a system header may define CMIN)."},',
    ]
    check("docs", docs == expected, "\n".join(docs))
    notes = read("family_notes.inc").splitlines()[1:]
    check("notes", notes == ['{"Files and directories", "Names are DOS paths. Result codes:\\n  -1  source missing\\n  -2  destination not created\\nNothing else."},',
                             '{"Windows", "Windows are 16-bit handles of the substitute window system."},'], notes)
    manual = read("orbeline.1")
    check("manual", manual.startswith(".TH ORBELINE 1") and ".SS Windows" in manual
          and ".B CFILECOPY(source, destination)" in manual and "usage: orbeline" in manual, manual[:400])
    completion = read("orbeline.bash")
    check("completion", "complete -o filenames -F _orbeline orbeline" in completion
          and "CFILECOPY CGETCTLCAPTION" in completion, completion[:300])
    r = subprocess.run(["bash", "-n", os.path.join(out, "orbeline.bash")], capture_output=True)
    check("completion is bash", r.returncode == 0, r.stderr)
    usage = read("usage.inc")
    check("usage", usage.splitlines()[1].startswith('"usage: orbeline'), usage[:200])

for f in failures:
    print("FAILED", f)
sys.exit(1 if failures else 0)
