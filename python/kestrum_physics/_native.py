"""The native library carried in the package, and the signatures of its entry points.

The library is loaded twice over one handle: through ``CDLL``, whose calls
release the GIL for their length, for the bulk calls that compute for a long
time; and through ``PyDLL``, whose calls keep it, for the short ones, where
giving the GIL up and taking it back would cost more than the call and, with
several threads, make each of them wait for the others' hand-overs.
"""

import ctypes
import os

_LIBRARY_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "libs", "libkestrum_physics.so")

bulk = ctypes.CDLL(_LIBRARY_FILE)
short = ctypes.PyDLL(_LIBRARY_FILE)

_size = ctypes.c_size_t
_text = ctypes.c_char_p
_doubles = ctypes.POINTER(ctypes.c_double)


def _declare(library: ctypes.CDLL, name: str, restype: object, *argtypes: object) -> None:
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = argtypes


_declare(short, "kestrum_answer_room", _size)
_declare(short, "kestrum_nul_in_command", _size)
_declare(short, "kestrum_unknown_formula", ctypes.c_int)
_declare(short, "kestrum_wrong_value_count", ctypes.c_int)
_declare(short, "kestrum_calc", _text, _text)
_declare(bulk, "kestrum_calc_many", _size, ctypes.c_void_p, _size, _size, ctypes.c_void_p)
_declare(bulk, "kestrum_calc_text", _size, ctypes.c_void_p, _size, ctypes.c_void_p, _size, ctypes.POINTER(_size))
_declare(short, "kestrum_evaluate", ctypes.c_int, _text, _doubles, _size, _doubles, ctypes.POINTER(_text))
_declare(bulk, "kestrum_evaluate_many", ctypes.c_int, _text, ctypes.POINTER(ctypes.c_void_p), _size, _size,
         ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(_text))
_declare(short, "kestrum_calc_with_units", _text, _text, _size, _text, _size, ctypes.POINTER(ctypes.c_int))
_declare(short, "kestrum_formula_count", _size)
_declare(short, "kestrum_formula_text", ctypes.c_void_p, _size, ctypes.c_int, ctypes.POINTER(_size))
_declare(short, "kestrum_formula_result_count", _size, _size)
_declare(short, "kestrum_suggest", _size, _text, _size, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(_size), _size)

ANSWER_ROOM: int = short.kestrum_answer_room()
"""Bytes an answer takes at most in a bulk call's output, its separator included."""
NUL_IN_COMMAND: int = short.kestrum_nul_in_command()
UNKNOWN_FORMULA: int = short.kestrum_unknown_formula()
WRONG_VALUE_COUNT: int = short.kestrum_wrong_value_count()
