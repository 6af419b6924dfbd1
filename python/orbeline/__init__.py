"""The ORBELINE library from Python.

Every routine is a function of this module under its own name, taking and giving the kinds its
C declaration gives it:

- Strings are given as ``bytes`` (or ``str``, whose characters U+0000 to U+00FF stand for one
  byte each) and come back as ``bytes``. A String by reference given as a ``bytearray`` is the
  caller's string variable: what the routine does to it is done to the ``bytearray``. Any other
  String by reference is a copy.
- Integer, Long and Boolean are ``int`` (True is -1), Single and Double ``float``, Currency a
  ``decimal.Decimal`` (an ``int`` or ``float`` is taken too).
- Numbers by reference and Variants are given as values and come back as results: a routine
  with such arguments answers a tuple of its result (when it has one) followed by their values
  after the call, in the order of the arguments.
- Arrays are :class:`Array` objects, changed in place; records are ``bytearray`` (changed in
  place) or ``bytes`` (a copy).

The library is the one named by the environment variable ``ORBELINE_LIBRARY``, else the one the
system's loader finds as ``liborbeline.so.3``. Bad arguments raise ``TypeError`` or
``ValueError`` before the routine is called; every host string made for a call is released.
"""
import ctypes
import ctypes.util
import decimal
import os

from ._routines import ROUTINES

__all__ = ["Array", "library", "routines"] + list(ROUTINES)

_HostString = ctypes.c_void_p
_HostArray = ctypes.c_void_p

_TYPE_CODES = {"Integer": 2, "Long": 3, "Single": 4, "Double": 5, "Currency": 6, "String": 8}
_NUMBERS = {
    "Integer": ctypes.c_int16,
    "Long": ctypes.c_int32,
    "Single": ctypes.c_float,
    "Double": ctypes.c_double,
    "Currency": ctypes.c_int64,
}
_LIMITS = {"Integer": (-32768, 32767), "Long": (-2**31, 2**31 - 1), "Currency": (-2**63, 2**63 - 1)}


class _VariantValue(ctypes.Union):
    _fields_ = [("integer", ctypes.c_int16), ("long_", ctypes.c_int32), ("single", ctypes.c_float),
                ("double_", ctypes.c_double), ("currency", ctypes.c_int64),
                ("string", _HostString)]


class _Variant(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int16), ("reserved", ctypes.c_int16 * 3), ("value", _VariantValue)]


def _load():
    name = os.environ.get("ORBELINE_LIBRARY") or "liborbeline.so.3"
    try:
        return ctypes.CDLL(name)
    except OSError as error:
        found = ctypes.util.find_library("orbeline")
        if found and not os.environ.get("ORBELINE_LIBRARY"):
            return ctypes.CDLL(found)
        raise ImportError("cannot load the ORBELINE library %r (set ORBELINE_LIBRARY to its path): %s"
                          % (name, error)) from error


library = _load()


def _bind(name, restype, *argtypes):
    f = getattr(library, name)
    f.restype = restype
    f.argtypes = list(argtypes)
    return f


_create = _bind("HostStringCreate", _HostString, ctypes.c_char_p, ctypes.c_uint16)
_destroy = _bind("HostStringDestroy", None, _HostString)
_deref = _bind("HostStringDeref", ctypes.POINTER(ctypes.c_char), _HostString,
               ctypes.POINTER(ctypes.c_uint16))
_array_create = _bind("HostArrayCreate", _HostArray, ctypes.c_int16, ctypes.c_uint16, ctypes.c_int16,
                      ctypes.POINTER(ctypes.c_int16), ctypes.POINTER(ctypes.c_int16))
_array_destroy = _bind("HostArrayDestroy", None, _HostArray)
_array_first = _bind("HostArrayFirstElement", ctypes.c_void_p, _HostArray)
_set_variant = _bind("HostSetVariant", ctypes.c_int16, ctypes.POINTER(_Variant), ctypes.c_int16,
                     ctypes.c_void_p)
_clear_variant = _bind("HostVariantClear", None, ctypes.POINTER(_Variant))


def _bytes(value, what):
    if isinstance(value, (bytes, bytearray, memoryview)):
        data = bytes(value)
    elif isinstance(value, str):
        try:
            data = value.encode("latin-1")
        except UnicodeEncodeError:
            raise ValueError("%s: only the characters U+0000 to U+00FF stand for bytes" % what) from None
    else:
        raise TypeError("%s must be bytes or str, not %s" % (what, type(value).__name__))
    if len(data) > 65535:
        raise ValueError("%s: a host string holds at most 65,535 bytes" % what)
    return data


def _text(handle):
    n = ctypes.c_uint16()
    p = _deref(handle, ctypes.byref(n))
    return ctypes.string_at(p, n.value)


def _new_string(data):
    handle = _create(data, len(data))
    if not handle and data:
        raise MemoryError("the host could not make a string")
    return handle


def _number(value, kind, what):
    if kind == "Currency":
        if isinstance(value, bool) or not isinstance(value, (int, float, decimal.Decimal)):
            raise TypeError("%s must be a number, not %s" % (what, type(value).__name__))
        scaled = (decimal.Decimal(value) * 10000).to_integral_value(decimal.ROUND_HALF_EVEN)
        value = int(scaled)
    elif kind in ("Single", "Double"):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise TypeError("%s must be a number, not %s" % (what, type(value).__name__))
        return float(value)
    else:
        if isinstance(value, bool):
            value = -1 if value else 0
        if not isinstance(value, int):
            raise TypeError("%s must be an int, not %s" % (what, type(value).__name__))
    low, high = _LIMITS[kind]
    if not low <= value <= high:
        raise ValueError("%s: %d does not fit a %s" % (what, value, kind))
    return value


def _from_number(value, kind):
    if kind == "Currency":
        return decimal.Decimal(value) / 10000
    return value


class Array:
    """A host array: an element kind ("Integer", "Long", "Single", "Double", "Currency",
    "String" or "Record" with a size), its values in storage order (the first index varying
    fastest) and the bounds of each dimension (one dimension from 0 by default).
    A routine given the array changes ``values`` in place."""

    def __init__(self, kind, values, bounds=None, record_size=0):
        if kind not in _TYPE_CODES and kind != "Record":
            raise ValueError("no array of %r" % (kind,))
        self.kind = kind
        self.values = list(values)
        self.record_size = record_size
        self.bounds = list(bounds) if bounds else [(0, max(len(self.values), 1) - 1)]
        count = 1
        for low, high in self.bounds:
            if low > high:
                raise ValueError("reversed bounds %r" % ((low, high),))
            count *= high - low + 1
        if len(self.values) > count:
            raise ValueError("%d values do not fit bounds %r" % (len(self.values), self.bounds))
        if kind == "Record" and not 1 <= record_size <= 65535:
            raise ValueError("a Record array needs a record_size of 1 to 65,535")
        self._count = count

    def __repr__(self):
        return "Array(%r, %r, bounds=%r)" % (self.kind, self.values, self.bounds)

    def _make(self):
        dims = len(self.bounds)
        lower = (ctypes.c_int16 * dims)(*[b[0] for b in self.bounds])
        upper = (ctypes.c_int16 * dims)(*[b[1] for b in self.bounds])
        code = 36 if self.kind == "Record" else _TYPE_CODES[self.kind]
        handle = _array_create(code, self.record_size, dims, lower, upper)
        if not handle:
            raise ValueError("the host refused an array of bounds %r" % (self.bounds,))
        try:
            first = _array_first(handle)
            if self.kind == "String":
                slots = (_HostString * self._count).from_address(first)
                for i, value in enumerate(self.values):
                    slots[i] = _new_string(_bytes(value, "array element %d" % i))
            elif self.kind == "Record":
                for i, value in enumerate(self.values):
                    data = bytes(value)[:self.record_size]
                    ctypes.memmove(first + i * self.record_size, data, len(data))
            else:
                ctype = _NUMBERS[self.kind]
                slots = (ctype * self._count).from_address(first)
                for i, value in enumerate(self.values):
                    slots[i] = _number(value, self.kind, "array element %d" % i)
        except BaseException:
            _array_destroy(handle)
            raise
        return handle

    def _read_back(self, handle):
        first = _array_first(handle)
        n = len(self.values)
        if self.kind == "String":
            slots = (_HostString * self._count).from_address(first)
            self.values = [_text(slots[i]) for i in range(n)]
        elif self.kind == "Record":
            self.values = [ctypes.string_at(first + i * self.record_size, self.record_size)
                           for i in range(n)]
        else:
            slots = (_NUMBERS[self.kind] * self._count).from_address(first)
            self.values = [_from_number(slots[i], self.kind) for i in range(n)]


def _variant_in(value, what):
    v = _Variant()
    if value is None:
        return v
    if isinstance(value, bool):
        value = -1 if value else 0
    if isinstance(value, int):
        kind = "Integer" if -32768 <= value <= 32767 else "Long"
        box = _NUMBERS[kind](_number(value, kind, what))
    elif isinstance(value, float):
        kind, box = "Double", ctypes.c_double(value)
    elif isinstance(value, decimal.Decimal):
        kind, box = "Currency", ctypes.c_int64(_number(value, "Currency", what))
    else:
        kind = "String"
        handle = _HostString(_new_string(_bytes(value, what)))
        try:
            status = _set_variant(ctypes.byref(v), 8, ctypes.byref(handle))
        finally:
            _destroy(handle)
        if status != 0:
            raise MemoryError("the host could not store %s" % what)
        return v
    if _set_variant(ctypes.byref(v), _TYPE_CODES[kind], ctypes.byref(box)) != 0:
        raise MemoryError("the host could not store %s" % what)
    return v


def _variant_out(v):
    t = v.type
    if t == 2:
        return v.value.integer
    if t == 3:
        return v.value.long_
    if t == 4:
        return v.value.single
    if t in (5, 7):
        return v.value.double_
    if t == 6:
        return decimal.Decimal(v.value.currency) / 10000
    if t == 8:
        return _text(v.value.string)
    return None


_C_TYPES = {
    "Integer": ctypes.c_int16, "Long": ctypes.c_int32, "Single": ctypes.c_float,
    "Double": ctypes.c_double, "Currency": ctypes.c_int64, "String": _HostString,
    "String by reference": ctypes.POINTER(_HostString), "String by value": ctypes.c_char_p,
    "Variant": ctypes.POINTER(_Variant), "Array": _HostArray, "Record": ctypes.c_void_p,
    "Control": ctypes.c_void_p, None: None,
}
for _kind, _ctype in _NUMBERS.items():
    _C_TYPES[_kind + " by reference"] = ctypes.POINTER(_ctype)


def _make_routine(name, result, arguments, doc):
    function = getattr(library, name)
    function.restype = _C_TYPES[result]
    function.argtypes = [_C_TYPES[kind] for _, kind in arguments]
    outputs = [i for i, (_, kind) in enumerate(arguments) if kind.endswith(" by reference")
               and kind != "String by reference" or kind == "Variant"]

    def call(*args):
        if len(args) != len(arguments):
            raise TypeError("%s takes %d arguments (%s), not %d" % (
                name, len(arguments), ", ".join(a for a, _ in arguments), len(args)))
        passed, cleanups, after = [], [], []
        try:
            for value, (arg, kind) in zip(args, arguments):
                what = "%s argument %s" % (name, arg)
                if kind == "String by reference":
                    box = _HostString(_new_string(_bytes(value, what)))
                    cleanups.append(lambda box=box: _destroy(box.value))
                    if isinstance(value, bytearray):
                        after.append((False, lambda box=box, target=value: target.__setitem__(
                            slice(None), _text(box.value))))
                    passed.append(ctypes.byref(box))
                elif kind == "String by value":
                    data = _bytes(value, what)
                    if b"\0" in data:
                        raise ValueError("%s: a text passed by value holds no zero byte" % what)
                    passed.append(data)
                elif kind.endswith(" by reference"):
                    base = kind[:-len(" by reference")]
                    box = _NUMBERS[base](_number(value, base, what))
                    passed.append(ctypes.byref(box))
                    after.append((True, lambda box=box, base=base: _from_number(box.value, base)))
                elif kind == "Variant":
                    v = _variant_in(value, what)
                    cleanups.append(lambda v=v: _clear_variant(ctypes.byref(v)))
                    passed.append(ctypes.byref(v))
                    after.append((True, lambda v=v: _variant_out(v)))
                elif kind == "Array":
                    if not isinstance(value, Array):
                        raise TypeError("%s must be an orbeline.Array" % what)
                    handle = value._make()
                    cleanups.append(lambda handle=handle: _array_destroy(handle))
                    after.append((False, lambda handle=handle, array=value: array._read_back(handle)))
                    passed.append(handle)
                elif kind == "Record":
                    if isinstance(value, bytearray):
                        buffer = (ctypes.c_char * max(len(value), 1)).from_buffer(value) if value \
                            else ctypes.create_string_buffer(1)
                    elif isinstance(value, (bytes, memoryview)):
                        buffer = ctypes.create_string_buffer(bytes(value), max(len(value), 1))
                    else:
                        raise TypeError("%s must be bytes or bytearray" % what)
                    passed.append(ctypes.cast(buffer, ctypes.c_void_p))
                elif kind == "Control":
                    passed.append(value)
                else:
                    passed.append(_number(value, kind, what))
            raw = function(*passed)
            if result == "String":
                handle = raw
                try:
                    raw = _text(handle)
                finally:
                    _destroy(handle)
            elif result == "Currency":
                raw = _from_number(raw, "Currency")
            returned = []
            for is_output, step in after:
                value = step()
                if is_output:
                    returned.append(value)
        finally:
            for cleanup in reversed(cleanups):
                cleanup()
        if not outputs:
            return raw
        if result is None:
            return returned[0] if len(returned) == 1 else tuple(returned)
        return (raw, *returned)

    call.__name__ = name
    call.__qualname__ = name
    call.__doc__ = "%s(%s)%s\n\n%s" % (
        name, ", ".join("%s: %s" % a for a in arguments),
        " -> %s" % result if result else "", doc)
    return call


def routines():
    """The names of every routine, in the order of the library's header."""
    return list(ROUTINES)


for _name, (_result, _arguments, _doc) in ROUTINES.items():
    if hasattr(library, _name):
        globals()[_name] = _make_routine(_name, _result, _arguments, _doc)
