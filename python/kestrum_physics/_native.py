"""The native library carried in the package, and the signatures of its entry points.

ctypes releases the GIL for the length of every call into it.
"""

from __future__ import annotations

import ctypes
import os

_LIBRARY_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "libkestrum_physics.so")

library = ctypes.CDLL(_LIBRARY_FILE)

_size = ctypes.c_size_t
_text = ctypes.c_char_p
_doubles = ctypes.POINTER(ctypes.c_double)


def _declare(name: str, restype: object, *argtypes: object) -> None:
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = argtypes


_declare("kestrum_answer_room", _size)
_declare("kestrum_nul_in_command", _size)
_declare("kestrum_calc", _text, _text)
_declare("kestrum_calc_many", _size, ctypes.c_void_p, _size, _size, ctypes.c_void_p)
_declare("kestrum_evaluate", ctypes.c_int, _text, _doubles, _size, _doubles, ctypes.POINTER(_text))
_declare("kestrum_evaluate_many", ctypes.c_int, _text, ctypes.POINTER(ctypes.c_void_p), _size, _size,
         ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(_text))
_declare("kestrum_formula_count", _size)
_declare("kestrum_formula_text", ctypes.c_void_p, _size, ctypes.c_int, ctypes.POINTER(_size))
_declare("kestrum_formula_result_count", _size, _size)
_declare("kestrum_suggest", _size, _text, _size, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(_size), _size)

ANSWER_ROOM: int = library.kestrum_answer_room()
NUL_IN_COMMAND: int = library.kestrum_nul_in_command()
