#!/usr/bin/env python3
"""Calls the shared library from Python through ctypes, as a Python caller would: a Single
result, String results released again, a by-reference string changed in place, and no host
string left behind.

Usage: ctypes_test.py LIBORBELINE
"""
import ctypes
import sys

lib = ctypes.CDLL(sys.argv[1])
HostString = ctypes.c_void_p

lib.HostStringCreate.argtypes = [ctypes.c_char_p, ctypes.c_uint16]
lib.HostStringCreate.restype = HostString
lib.HostStringDestroy.argtypes = [HostString]
lib.HostStringDestroy.restype = None
lib.HostStringDeref.argtypes = [HostString, ctypes.POINTER(ctypes.c_uint16)]
lib.HostStringDeref.restype = ctypes.POINTER(ctypes.c_char)
lib.HostStringLiveCount.restype = ctypes.c_int64
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def routine(name, restype, *argtypes):
    f = getattr(lib, name, None)
    if f is None:
        return None
    f.restype = restype
    f.argtypes = list(argtypes)
    return f


def text(handle):
    n = ctypes.c_uint16()
    p = lib.HostStringDeref(handle, ctypes.byref(n))
    return ctypes.string_at(p, n.value)


def take(handle):
    try:
        return text(handle)
    finally:
        lib.HostStringDestroy(handle)


live = lib.HostStringLiveCount()

version = routine("CGETVERSION", ctypes.c_float)
check("CGETVERSION", abs(version() - 3.52) < 1e-6, version())

date_format = routine("CGETDATEFORMAT", HostString)
check("CGETDATEFORMAT", take(date_format()) == b"dd/mm/yyyy")
get_ini = routine("CGETINI", HostString, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p)
check("CGETINI default", take(get_ini(b"none", b"none", b"fallback", b"NOSUCH.INI")) == b"fallback")

# A string variable is the address of a handle; an in-place routine changes its bytes.
fill = routine("CFILL", ctypes.c_int16, ctypes.POINTER(HostString), ctypes.POINTER(HostString))
variable = HostString(lib.HostStringCreate(b"abcde", 5))
if fill is not None:
    pattern = HostString(lib.HostStringCreate(b"ab", 2))
    check("CFILL result", fill(ctypes.byref(variable), ctypes.byref(pattern)) == -1)
    check("CFILL in place", text(variable) == b"ababa", text(variable))
    lib.HostStringDestroy(pattern)
else:
    # Until the string routines are merged, a routine with a by-reference Integer shows the
    # same mechanism: CGETSECTIONITEMS stores the count into the caller's variable.
    items = routine("CGETSECTIONITEMS", HostString, ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int16))
    count = ctypes.c_int16(99)
    take(items(b"none", b"NOSUCH.INI", ctypes.byref(count)))
    check("by-reference Integer", count.value == 0, count.value)
    print("CFILL is not in the library yet: its in-place check is skipped")
lib.HostStringDestroy(variable)

check("no host string left", lib.HostStringLiveCount() == live, lib.HostStringLiveCount() - live)
for f in failures:
    print("FAILED", f)
sys.exit(1 if failures else 0)
