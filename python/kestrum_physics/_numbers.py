"""The numbers behind the answers: one formula call, or columns of them."""

import array
import ctypes
from typing import TYPE_CHECKING, Any, Iterator, List, Literal, Sequence, Tuple, Union, overload

from . import _columns, _native, _units
from ._catalogue import result_counts, suggest
from ._errors import UnknownFormulaError, UsageError
from ._narrowing import narrow

if TYPE_CHECKING:
    import numpy
    import numpy.typing

    FloatArray = numpy.typing.NDArray[numpy.float64]
    ArrayColumn = Union[numpy.typing.NDArray[Any], float]
else:
    FloatArray = Any
    ArrayColumn = Any

_short = _native.short
_bulk = _native.bulk

TwoNumberWord = Literal["carnot_eff"]
"""The words of the formulas that compute two numbers (a test checks it against the rows)."""

ListColumn = Union[Sequence[float], Iterator[float], float]
"""A column that is no array: a list, tuple, range, ``array.array`` or iterator of numbers, or one number."""

# Rows handed to the library in one call: a KeyboardInterrupt, which Python
# raises between calls, comes within a few milliseconds.
_ROWS_A_CALL = 1 << 16


def _check_word(word: object) -> None:
    if not isinstance(word, str):
        raise TypeError(f"word must be str, not {type(word).__name__}")
    if "\0" in word:
        raise ValueError("word holds a NUL character")


def _refusal(code: int, word: str, text: "ctypes.c_char_p", given: int) -> ValueError:
    message = (text.value or b"").decode("utf-8")
    if code == _native.UNKNOWN_FORMULA:
        return UnknownFormulaError(word, message, suggest(word))
    return UsageError(word, message, given)


def _converted(convert: Any, index: int, *arguments: Any) -> Any:
    """`convert(*arguments)`, its TypeError or OverflowError naming column `index`."""
    try:
        return convert(*arguments)
    except (TypeError, OverflowError) as error:
        raise type(error)(f"column {index}: {error}") from None


@overload
def evaluate(word: TwoNumberWord, *values: float) -> Tuple[float, float]:  # type: ignore[misc]
    ...


@overload
def evaluate(word: str, *values: float) -> float:
    ...


@overload
def evaluate(word: str, *values: Union[float, _units.QuantityLike]) -> Any:
    ...


def evaluate(word: str, *values: Any) -> Any:
    """The formula's result as the double it computed, before it was rounded into text.

    Returns a ``float``; for ``carnot_eff`` a tuple of two, the efficiency and
    the percentage derived from it. Each value is a real number (anything
    ``float()`` takes but text).

    With ``pint`` quantities among the values, each is converted to its
    value's SI unit (``Formula.units``) and the result is a quantity in the
    result's unit (``Formula.result_unit``; for ``carnot_eff`` a fraction and a
    percentage); pint's DimensionalityError, a TypeError, when a quantity is
    not of its value's dimension.

    Raises UnknownFormulaError when `word` names no formula, UsageError when
    the formula takes another number of values (both ValueError, their text
    the library's), TypeError when a value is no number, and ValueError when
    `word` holds a NUL character.

    >>> evaluate("ohms_v", 2, 50)
    100.0
    """
    _check_word(word)
    registry = None
    numbers_in: Sequence[Any] = values
    if not all(type(value) is float or type(value) is int for value in values):
        numbers_in, registry = _units.to_si(word, values)
    numbers = (ctypes.c_double * 2)()
    text = ctypes.c_char_p()
    arguments = (ctypes.c_double * len(numbers_in))(*numbers_in)
    count = _short.kestrum_evaluate(narrow(word), arguments, len(values), numbers, ctypes.byref(text))
    if count <= 0:
        raise _refusal(count, word, text, len(values))
    if registry is not None:
        return _units.as_quantities(registry, word, numbers[:count])
    return numbers[0] if count == 1 else (numbers[0], numbers[1])


@overload
def evaluate_many(word: TwoNumberWord, *columns: ArrayColumn) -> Tuple[FloatArray, FloatArray]:  # type: ignore[misc]
    ...


@overload
def evaluate_many(word: str, *columns: ArrayColumn) -> FloatArray:  # type: ignore[misc]
    ...


@overload
def evaluate_many(word: TwoNumberWord, *columns: ListColumn) -> Tuple[List[float], List[float]]:  # type: ignore[misc]
    ...


@overload
def evaluate_many(word: str, *columns: ListColumn) -> List[float]:
    ...


def evaluate_many(word: str, *columns: Any) -> Any:
    """``evaluate`` over columns of values, one column per value of the formula, row by row.

    A column is a one-dimensional NumPy array of real numbers; a list, tuple,
    range, ``array.array`` or other iterable of real numbers; or one number,
    which every row then takes. The columns that are not one number have one
    length, and at least one column is not. Text and None are refused in
    every kind of column.

    Returns a NumPy float64 array when any column is a NumPy array, and a list
    of ``float`` otherwise, whether NumPy is installed or not; for
    ``carnot_eff`` a tuple of two of them. The GIL is released while the
    numbers are computed, some thousands of rows a call.

    Raises UnknownFormulaError or UsageError as ``evaluate`` does; TypeError for
    a column of no such kind, an element that is no number, or columns that
    are all one number; ValueError for columns of unequal length, an array of
    other than one dimension, or a NUL character in `word`; OverflowError for
    an integer too large for a double.

    Columns that are ``pint`` quantities are converted to their values' SI
    units, and the result is then a quantity (of an array or a list) in the
    result's unit, as ``evaluate`` gives one.

    >>> evaluate_many("ohms_v", [1, 2], 50)
    [50.0, 100.0]
    """
    _check_word(word)
    magnitudes, registry = _units.to_si(word, columns)
    if registry is not None:
        result = evaluate_many(word, *magnitudes)
        return _units.as_quantities(registry, word, list(result) if isinstance(result, tuple) else [result])
    ready, rows, arrays = _columns.prepared(columns)
    text = ctypes.c_char_p()
    narrowed = narrow(word)
    count = result_counts().get(word, 1)
    addresses = (ctypes.c_void_p * max(len(ready), 1))()
    if arrays:
        numpy = _columns.numpy_module()
        results = [numpy.empty(rows, dtype=numpy.float64) for _ in range(count)]
        outputs = [result.ctypes.data for result in results]
    else:
        lists: List[List[float]] = [[] for _ in range(count)]
    start = 0
    while True:
        stop = min(start + _ROWS_A_CALL, rows)
        if arrays:
            parts = [_converted(_columns.array_doubles, k, numpy, column, start, stop)
                     for k, column in enumerate(ready)]
            for k, part in enumerate(parts):
                addresses[k] = part.ctypes.data
            first = outputs[0] + 8 * start
            second = outputs[1] + 8 * start if count > 1 else None
        else:
            plain = [_converted(_columns.doubles, k, column, start, stop) for k, column in enumerate(ready)]
            for k, part in enumerate(plain):
                addresses[k] = part.buffer_info()[0]
            made = [array.array("d", bytes(8 * (stop - start))) for _ in range(count)]
            first = made[0].buffer_info()[0]
            second = made[1].buffer_info()[0] if count > 1 else None
        # The first call is made even for no rows, for the library to check the word and the count.
        code = _bulk.kestrum_evaluate_many(narrowed, addresses, len(ready), stop - start, first, second,
                                           ctypes.byref(text))
        if code <= 0:
            raise _refusal(code, word, text, len(ready))
        if not arrays:
            for numbers, part in zip(lists, made):
                numbers += part.tolist()
        start = stop
        if start >= rows:
            break
    if arrays:
        return results[0] if count == 1 else (results[0], results[1])
    return lists[0] if count == 1 else (lists[0], lists[1])
