"""The package's functions over the native library."""

from __future__ import annotations

import array
import ctypes
import functools
import itertools
import struct
import threading
from typing import TYPE_CHECKING, Any, Dict, Iterable, List, NamedTuple, Sequence, Tuple, Union

from . import _native

try:
    import numpy
except ImportError:  # NumPy is optional: plain lists then
    numpy = None

if TYPE_CHECKING:
    import numpy.typing

    Column = Union[Sequence[float], "numpy.typing.ArrayLike"]
    Results = Union[List[float], "numpy.typing.NDArray[numpy.float64]"]
else:
    Column = Any
    Results = Any

_lib = _native.library
_calc = _lib.kestrum_calc

# Commands handed to the library in one call: enough to make the call's own
# cost vanish, few enough that the text in and out stays in the cache.
_CHUNK = 4096


class Formula(NamedTuple):
    """One formula of the catalogue, as the library describes it."""

    word: str
    """The command word: ``"velocity"``."""
    values: Tuple[str, ...]
    """The value names in command order: ``("distance", "time")``."""
    category: str
    """The category heading: ``"MECHANICS"``."""
    listing_label: str
    """The category listing's label: ``"Velocity (v = d/t)"``."""
    reference_line: str
    """The reference line: ``"velocity distance time - Velocity (v = d/t)"``."""


def _check_text(text: str, what: str) -> None:
    if not isinstance(text, str):
        raise TypeError(f"{what} must be str, not {type(text).__name__}")
    if "\0" in text:
        raise ValueError(f"embedded null character in {what}")


def _narrow(text: str) -> bytes:
    """The text in Windows-1252, the library's own, narrowed as the library narrows UTF-16.

    ASCII is its own Windows-1252, and nearly every command is ASCII; any other
    character the code page lacks becomes '?', a lone surrogate included.
    """
    return text.encode("ascii") if text.isascii() else text.encode("cp1252", "replace")


def calc(command: str) -> str:
    """The library's answer to one command: exactly the text ``CalcPhysics`` returns.

    >>> calc("ohms_v 2 50")
    'Voltage = 100.000000 V'
    """
    # The checks of _check_text and the narrowing of _narrow, written out: a
    # call of a Python function costs more than the library's answer.
    if type(command) is not str:
        _check_text(command, "command")
    if "\0" in command:
        raise ValueError("embedded null character in command")
    narrow = command.encode("ascii") if command.isascii() else command.encode("cp1252", "replace")
    return _calc(narrow).decode("utf-8")


class _ThreadState(threading.local):
    def __init__(self) -> None:
        self.answers = ctypes.create_string_buffer(_CHUNK * _native.ANSWER_ROOM)


_thread_state = _ThreadState()


def _chunks(commands: Iterable[str]) -> Iterable[Sequence[str]]:
    if isinstance(commands, (list, tuple)):
        for start in range(0, len(commands), _CHUNK):
            yield commands[start:start + _CHUNK]
        return
    if isinstance(commands, str):
        raise TypeError("calc_many takes an iterable of commands, not one str")
    iterator = iter(commands)
    while True:
        chunk = list(itertools.islice(iterator, _CHUNK))
        if not chunk:
            return
        yield chunk


def calc_many(commands: Iterable[str]) -> List[str]:
    """The library's answers to many commands, in order; the GIL is released while they are computed.

    >>> calc_many(["ohms_v 2 50", "velocity 100"])
    ['Voltage = 100.000000 V', 'Usage: velocity distance time']
    """
    answers: List[str] = []
    out = _thread_state.answers
    for chunk in _chunks(commands):
        # One text for the whole chunk, the commands separated by NUL, which no
        # command may hold (the library counts the NULs): one narrowing, one
        # call and one decoding per chunk.
        data = _narrow("\0".join(chunk))
        written = _lib.kestrum_calc_many(data, len(data), len(chunk), out)
        if written == _native.NUL_IN_COMMAND:
            raise ValueError("embedded null character in command")
        texts = str(memoryview(out)[:written], "utf-8").split("\0")
        texts.pop()  # after the last answer's NUL
        answers += texts
    return answers


def evaluate(word: str, *values: float) -> Union[float, Tuple[float, float]]:
    """The formula's result as the double it computed, before it was rounded into text.

    ``carnot_eff`` gives a tuple: the efficiency, and the percentage derived from it.
    A wrong word or number of values raises ValueError with the library's text.

    >>> evaluate("ohms_v", 2, 50)
    100.0
    """
    _check_text(word, "word")
    numbers = (ctypes.c_double * 2)()
    text = ctypes.c_char_p()
    arguments = (ctypes.c_double * len(values))(*values)
    count = _lib.kestrum_evaluate(_narrow(word), arguments, len(values), numbers, ctypes.byref(text))
    if count == 0:
        raise ValueError(text.value.decode("utf-8"))
    return numbers[0] if count == 1 else (numbers[0], numbers[1])


@functools.lru_cache(maxsize=None)
def _result_counts() -> Dict[str, int]:
    return {formula.word: int(_lib.kestrum_formula_result_count(row)) for row, formula in enumerate(formulas())}


def _evaluate_columns(word: str, columns: Sequence[Any], rows: int, pointers: Sequence[int],
                      outputs: Sequence[int]) -> None:
    addresses = (ctypes.c_void_p * max(len(pointers), 1))(*pointers)
    text = ctypes.c_char_p()
    second = outputs[1] if len(outputs) > 1 else None
    if _lib.kestrum_evaluate_many(_narrow(word), addresses, len(columns), rows, outputs[0], second,
                                  ctypes.byref(text)) == 0:
        raise ValueError(text.value.decode("utf-8"))


def _doubles(column: Column) -> "array.array[float]":
    """The column as an array of doubles, a copy that no other thread can change while the library reads it.

    A list or tuple goes through ``struct.pack``, which converts each element
    with one call of ``PyFloat_AsDouble`` where ``array.array`` parses a
    format string for each: on the benchmark's columns about 140 ns a row
    against 220 to 350. What struct cannot convert goes to ``array.array``,
    whose TypeError or OverflowError says why, as before.
    """
    if type(column) is list or type(column) is tuple:
        try:
            packed = struct.pack(f"{len(column)}d", *column)
        except struct.error:
            pass
        else:
            doubles = array.array("d")
            doubles.frombytes(packed)
            return doubles
    return array.array("d", column)


def _rows_of(columns: Sequence[Any]) -> int:
    lengths = {len(column) for column in columns}
    if len(lengths) > 1:
        raise ValueError(f"columns differ in length: {', '.join(str(len(c)) for c in columns)}")
    return lengths.pop() if lengths else 0


def evaluate_many(word: str, *columns: Column) -> Union[Results, Tuple[Results, Results]]:
    """``evaluate`` over columns of values, one column per value of the formula.

    Columns are sequences of numbers or NumPy arrays, all of one length. The
    results come back as a float64 array where NumPy is installed, else as a
    list (a tuple of two for ``carnot_eff``). The GIL is released while they
    are computed.

    >>> list(evaluate_many("ohms_v", [1, 2], [50, 50]))
    [50.0, 100.0]
    """
    _check_text(word, "word")
    count = _result_counts().get(word, 1)
    if numpy is not None:
        arrays = [numpy.ascontiguousarray(column, dtype=numpy.float64) for column in columns]
        if any(a.ndim != 1 for a in arrays):
            raise ValueError("columns must be one-dimensional")
        rows = _rows_of(arrays)
        results = [numpy.empty(rows, dtype=numpy.float64) for _ in range(count)]
        _evaluate_columns(word, arrays, rows, [a.ctypes.data for a in arrays], [r.ctypes.data for r in results])
        return results[0] if count == 1 else (results[0], results[1])
    plain = [_doubles(column) for column in columns]
    rows = _rows_of(plain)
    outputs = [array.array("d", bytes(8 * rows)) for _ in range(count)]
    _evaluate_columns(word, plain, rows, [a.buffer_info()[0] for a in plain], [o.buffer_info()[0] for o in outputs])
    lists = [o.tolist() for o in outputs]
    return lists[0] if count == 1 else (lists[0], lists[1])


def _formula_text(row: int, field: int) -> str:
    size = ctypes.c_size_t()
    address = _lib.kestrum_formula_text(row, field, ctypes.byref(size))
    return ctypes.string_at(address, size.value).decode("utf-8")


@functools.lru_cache(maxsize=None)
def formulas() -> Tuple[Formula, ...]:
    """Every formula of the catalogue, in catalogue order (the order of the reference texts)."""
    return tuple(
        Formula(
            word=_formula_text(row, 0),
            values=tuple(_formula_text(row, 1).split(" ")),
            category=_formula_text(row, 2),
            listing_label=_formula_text(row, 3),
            reference_line=_formula_text(row, 4),
        )
        for row in range(_lib.kestrum_formula_count())
    )


def suggest(word: str) -> List[str]:
    """The formula words closest to ``word``: the tool's "Did you mean", empty when none is close.

    >>> suggest("velocty")
    ['velocity']
    """
    _check_text(word, "word")
    capacity = len(formulas())
    words = (ctypes.c_void_p * capacity)()
    sizes = (ctypes.c_size_t * capacity)()
    units = word.encode("utf-16-le", "surrogatepass")
    count = _lib.kestrum_suggest(units, len(units) // 2, words, sizes, capacity)
    return [ctypes.string_at(words[i], sizes[i]).decode("ascii") for i in range(min(count, capacity))]
