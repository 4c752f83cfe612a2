"""The columns of evaluate_many as doubles the library reads: one rule for every kind of column.

A column is a NumPy array (or anything NumPy converts through ``__array__``)
of one dimension and a numeric dtype, any other iterable of real numbers, or
one real number, which stands for the same value in every row. ``str``,
``bytes``, None and other objects that are no number are refused whatever
kind of column holds them, and NumPy is imported only when an array came.
"""

import array
import numbers
import struct
import sys
from typing import Any, List, Sequence, Tuple

# NumPy dtype kinds that hold real numbers: bool, signed, unsigned, floating.
_REAL_KINDS = "biuf"


def is_array(column: object) -> bool:
    return hasattr(type(column), "__array__")


def is_scalar(column: object) -> bool:
    return isinstance(column, numbers.Real)


def numpy_module() -> Any:
    """NumPy, imported now: an array came, or arrays are to be made."""
    import numpy

    return numpy


def prepared(columns: Sequence[Any]) -> Tuple[List[Any], int, bool]:
    """The columns ready to be sliced, the number of rows and whether any is an array.

    Raises TypeError for a column of no kind above, or when every column is
    one number; ValueError when the columns that are sequences differ in
    length or an array has other than one dimension.
    """
    ready: List[Any] = []
    lengths: List[int] = []
    arrays = False
    for index, column in enumerate(columns):
        if isinstance(column, (str, bytes, bytearray)):
            raise TypeError(f"column {index} is {type(column).__name__}, not numbers")
        if is_scalar(column):
            ready.append(column)
            continue
        if is_array(column):
            numpy = numpy_module()
            column = numpy.asarray(column)
            if column.ndim != 1:
                raise ValueError(f"column {index} has {column.ndim} dimensions; columns must be one-dimensional")
            if column.dtype.kind not in _REAL_KINDS:
                raise TypeError(f"column {index} has dtype {column.dtype}, not real numbers")
            arrays = True
        elif not isinstance(column, (list, tuple, range, array.array)):
            try:
                column = list(column)  # a generator or another iterable, read once
            except TypeError:
                raise TypeError(f"column {index} is {type(column).__name__}, neither numbers nor a number") from None
        ready.append(column)
        lengths.append(len(column))
    if columns and not lengths:
        raise TypeError("every column is one number: give at least one column of values, or call evaluate")
    if len(set(lengths)) > 1:
        raise ValueError(f"columns differ in length: {', '.join(str(n) for n in lengths)}")
    return ready, (lengths[0] if lengths else 0), arrays


def doubles(column: Any, start: int, stop: int) -> "array.array[float]":
    """Rows `start` to `stop` of a column that is no array, as doubles.

    A list or tuple goes through ``struct.pack``, which converts each element
    with one call of ``PyFloat_AsDouble`` where ``array.array`` parses a
    format string for each. What struct cannot convert goes to
    ``array.array``, whose TypeError or OverflowError says why.
    """
    count = stop - start
    if is_scalar(column):
        return array.array("d", [float(column)]) * count
    part = column if start == 0 and stop == len(column) else column[start:stop]
    if type(part) is list or type(part) is tuple:
        try:
            packed = struct.pack(f"{count}d", *part)
        except struct.error:
            pass
        else:
            converted = array.array("d")
            converted.frombytes(packed)
            return converted
    return array.array("d", part)


def array_doubles(numpy: Any, column: Any, start: int, stop: int) -> Any:
    """Rows `start` to `stop` of any column as a contiguous float64 array, a copy where it must be."""
    if is_scalar(column):  # before is_array: NumPy's own scalars have __array__ too
        return numpy.full(stop - start, float(column))
    if is_array(column):
        return numpy.ascontiguousarray(column[start:stop], dtype=numpy.float64)
    return numpy.frombuffer(doubles(column, start, stop), dtype=numpy.float64)
