#!/usr/bin/env python3
"""Calling bcd58 from Python through ctypes: the shared library's C interface, no binding code.

Usage: ctypes_example.py [path/to/libbcd58.so]
"""
import ctypes
import sys


class BcdNumber(ctypes.Structure):
    """The 32-byte record: flag byte, four exponent digits, 58 mantissa digits, packed BCD."""
    _fields_ = [("bytes", ctypes.c_uint8 * 32)]


FLAG_ERROR = 0x02
BCD_TEXT_SIZE = 67

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "libbcd58.so")
P = ctypes.POINTER(BcdNumber)
lib.bcd_version.restype = ctypes.c_char_p
lib.bcd_from_text.argtypes = [ctypes.c_char_p, P]
lib.bcd_parse.argtypes = [ctypes.c_char_p, P, ctypes.POINTER(ctypes.c_char_p)]
lib.bcd_parse.restype = ctypes.c_int
lib.bcd_to_text.argtypes = [ctypes.c_char_p, P]
lib.bcd_format_sci.argtypes = [ctypes.c_char_p, P, ctypes.c_int]
for name in ("bcd_sqrt", "bcd_gamma", "bcd_exp"):
    getattr(lib, name).argtypes = [P, P]
lib.bcd_div.argtypes = [P, P, P]


def number(text):
    x = BcdNumber()
    status = lib.bcd_parse(text.encode(), ctypes.byref(x), None)
    if status != 0:
        raise ValueError(f"{text!r} is not a number (status {status})")
    return x


def text(x, digits=None):
    out = ctypes.create_string_buffer(BCD_TEXT_SIZE)
    if digits is None:
        lib.bcd_to_text(out, ctypes.byref(x))
    else:
        lib.bcd_format_sci(out, ctypes.byref(x), digits)
    return out.value.decode()


def apply(name, x):
    r = BcdNumber()
    getattr(lib, name)(ctypes.byref(x), ctypes.byref(r))
    return r


print("bcd58", lib.bcd_version().decode())
root2 = apply("bcd_sqrt", number("2"))
print("Sqrt(2)    ", text(root2))
print("Gamma(0.5) ", text(apply("bcd_gamma", number("0.5")), 40))
third = BcdNumber()
lib.bcd_div(ctypes.byref(number("1")), ctypes.byref(number("3")), ctypes.byref(third))
print("1/3        ", text(third, 20))
bad = apply("bcd_sqrt", number("-1"))
print("Sqrt(-1)   ", text(bad), "flag byte", hex(bad.bytes[0]))

try:
    number("1.2.3")
    refused = False
except ValueError:
    refused = True

ok = (text(root2).startswith("+1.41421356237309504880168872420969807856967187537694")
      and bad.bytes[0] == FLAG_ERROR and refused)
sys.exit(0 if ok else 1)
