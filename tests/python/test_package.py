"""The Python package against the built library: every kind in and out, by-reference results,
errors before the call, and no host string left behind.

Run with ORBELINE_LIBRARY naming the built library and the package's folder on sys.path.
"""
import decimal
import os
import subprocess
import sys
import tempfile
import unittest

import orbeline

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
live = orbeline._bind("HostStringLiveCount", orbeline.ctypes.c_int64)


class Package(unittest.TestCase):
    def setUp(self):
        self.live_at_start = live()

    def tearDown(self):
        self.assertEqual(live(), self.live_at_start, "a host string was left behind")

    def test_every_routine_of_the_header_is_a_function(self):
        self.assertEqual(len(orbeline.routines()), len(orbeline.ROUTINES))
        for name in orbeline.routines():
            self.assertTrue(callable(getattr(orbeline, name)), name)
        self.assertIn("String by reference", orbeline.CREVERSE.__doc__)

    def test_strings_in_and_out(self):
        cases = [
            (orbeline.CREVERSE, (b"abc",), b"cba"),
            (orbeline.CREVERSE, ("\xe9t\xe9",), b"\xe9t\xe9"),
            (orbeline.CREVERSE, (b"a\0b",), b"b\0a"),
            (orbeline.CREVERSE, (b"",), b""),
            (orbeline.CREVERSE, (b"x" * 65535,), b"x" * 65535),
        ]
        for routine, args, expected in cases:
            with self.subTest(args=args[0][:8]):
                self.assertEqual(routine(*args), expected)

    def test_a_bytearray_is_the_callers_variable(self):
        s = bytearray(b"abcde")
        self.assertEqual(orbeline.CFILL(s, b"ab"), -1)
        self.assertEqual(s, bytearray(b"ababa"))
        copy = b"abcde"
        orbeline.CFILL(copy, b"ab")
        self.assertEqual(copy, b"abcde")
        a, b = bytearray(b"one"), bytearray(b"three")
        orbeline.CSWAPSTR(a, b)
        self.assertEqual((a, b), (bytearray(b"three"), bytearray(b"one")))

    def test_numbers_by_reference_come_back_as_results(self):
        self.assertEqual(orbeline.CSWAPI(1, 2), (2, 1))
        self.assertEqual(orbeline.CINCRI(41), 42)
        self.assertEqual(orbeline.CDECRL(-2**31 + 1), -2**31)

    def test_variants_and_currency(self):
        self.assertEqual(orbeline.CMIN(7, -3, None), (0, 7, -3, -3))
        self.assertEqual(orbeline.CMAX(2.9, 100000, "x"), (0, 2.9, 100000, 100000))
        image = orbeline.CMKC(decimal.Decimal("12.3456"))
        self.assertEqual(len(image), 8)
        self.assertEqual(orbeline.CCVC(image), decimal.Decimal("12.3456"))

    def test_arrays_change_in_place(self):
        a = orbeline.Array("Integer", [3, -1, 2])
        orbeline.CSORTI(a)
        self.assertEqual(a.values, [-1, 2, 3])
        d = orbeline.Array("Double", [1.5, 2.5])
        self.assertEqual(orbeline.CSUMD(d), 4.0)

    def test_records(self):
        record = bytearray(b"abcdef")
        orbeline.CTYPECLEAR(record, 3)
        self.assertEqual(record, bytearray(b"\0\0\0def"))
        self.assertEqual(orbeline.CTYPEMID(b"abcdef", 2, 3), b"bcd")

    def test_bad_arguments_raise_before_the_call(self):
        cases = [
            (TypeError, orbeline.CREVERSE, (1,)),
            (TypeError, orbeline.CREVERSE, ()),
            (ValueError, orbeline.CREVERSE, ("\u20ac",)),
            (ValueError, orbeline.CREVERSE, (b"x" * 65536,)),
            (ValueError, orbeline.CINCRI, (32768,)),
            (TypeError, orbeline.CINCRI, ("1",)),
            (TypeError, orbeline.CSORTI, ([1, 2],)),
            (ValueError, orbeline.CFILECRC32, (b"A\0B", 0)),
        ]
        for error, routine, args in cases:
            with self.subTest(routine=routine.__name__, args=repr(args)[:20]):
                with self.assertRaises(error):
                    routine(*args)


class Generated(unittest.TestCase):
    def test_the_table_follows_the_header(self):
        with tempfile.TemporaryDirectory() as folder:
            fresh = os.path.join(folder, "_routines.py")
            subprocess.run([sys.executable, os.path.join(SOURCE, "python", "make_bindings.py"),
                            os.path.join(SOURCE, "include", "orbeline", "orbeline.h"), fresh],
                           check=True)
            with open(fresh, encoding="utf-8") as a, \
                    open(os.path.join(SOURCE, "python", "orbeline", "_routines.py"), encoding="utf-8") as b:
                self.assertEqual(a.read(), b.read(),
                                 "python/orbeline/_routines.py is stale: run python/make_bindings.py")

    def test_pip_installs_it_without_a_compiler(self):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([sys.executable, "-m", "pip", "install", "--quiet", "--no-deps",
                                   "--no-index", "--target", folder,
                                   os.path.join(SOURCE, "python")],
                                  capture_output=True, text=True)
            if done.returncode != 0 and "No module named pip" in done.stderr:
                self.skipTest("pip is not installed")
            self.assertEqual(done.returncode, 0, done.stderr)
            check = subprocess.run([sys.executable, "-c", "import orbeline; print(orbeline.CREVERSE(b'abc'))"],
                                   env=dict(os.environ, PYTHONPATH=folder), capture_output=True,
                                   text=True, cwd=folder)
            self.assertEqual(check.stdout.strip(), "b'cba'", check.stderr)


if __name__ == "__main__":
    unittest.main()
