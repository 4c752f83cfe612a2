"""evaluate_many over columns: the numbers evaluate gives, one rule for every kind of column.

The result is a NumPy array when a column is one and a list otherwise; what is
refused is refused in every kind of column.
"""

import array
import math
import random
import struct
import sys

import pytest

from kestrum_physics import UnknownFormulaError, UsageError, evaluate, evaluate_many, formulas


def _bits(numbers):
    # NaN's sign is whatever the arithmetic left; the other bits are compared as they are.
    return [b"nan" if math.isnan(x) else struct.pack("<d", x) for x in numbers]


def _result_type_matches(results, columns_kind):
    if columns_kind == "numpy":
        import numpy

        return isinstance(results, numpy.ndarray) and results.dtype == numpy.float64
    return isinstance(results, list) and all(isinstance(x, float) for x in results)


def _as_kind(column, columns_kind):
    if columns_kind == "numpy":
        import numpy

        return numpy.array(column)
    return column


def test_every_formula_row_by_row(columns_kind):
    rng = random.Random(14)
    for formula in formulas():
        rows = 257
        columns = [[rng.choice([0.0, -1.0, 1e-300, 1e300]) if rng.random() < 0.05 else rng.uniform(-50, 500)
                    for _ in range(rows)] for _ in formula.values]
        results = evaluate_many(formula.word, *(_as_kind(c, columns_kind) for c in columns))
        expected = [evaluate(formula.word, *values) for values in zip(*columns)]
        if isinstance(expected[0], tuple):
            assert isinstance(results, tuple) and len(results) == 2
            for got, want in zip(results, zip(*expected)):
                assert _result_type_matches(got, columns_kind)
                assert _bits(got) == _bits(want)
        else:
            assert _result_type_matches(results, columns_kind), formula.word
            assert _bits(results) == _bits(expected), formula.word


def test_columns_of_any_sequence_of_numbers():
    expected = [evaluate("ohms_v", i, 50) for i in range(5)]
    class Current(float):
        pass

    for current in (lambda: [0, 1, 2, 3, 4], lambda: (0.0, 1.0, 2.0, 3.0, 4.0),
                    lambda: [False, True, 2, 3.0, Current(4)], lambda: range(5), lambda: array.array("d", range(5)),
                    lambda: array.array("i", range(5)), lambda: (i for i in range(5)), lambda: iter([0, 1, 2, 3, 4])):
        assert evaluate_many("ohms_v", current(), [50] * 5) == expected
        assert evaluate_many("ohms_v", [50] * 5, current()) == [50.0 * i for i in range(5)]
    assert evaluate_many("ohms_v", [], []) == []


def test_one_number_stands_for_every_row(columns_kind):
    current = _as_kind([0.0, 1.5, 2.0], columns_kind)
    assert list(evaluate_many("ohms_v", current, 50)) == [0.0, 75.0, 100.0]
    assert list(evaluate_many("ohms_v", 2, current)) == [0.0, 3.0, 4.0]
    efficiency, percentage = evaluate_many("carnot_eff", 500, _as_kind([300.0, 400.0], columns_kind))
    assert list(efficiency) == [evaluate("carnot_eff", 500, 300)[0], evaluate("carnot_eff", 500, 400)[0]]
    assert list(percentage) == [evaluate("carnot_eff", 500, 300)[1], evaluate("carnot_eff", 500, 400)[1]]


def test_long_columns_over_several_calls(columns_kind):
    # Past the rows the library is handed in one call, a partial call last.
    rows = (1 << 16) * 2 + 77
    current = [float(i % 1000) for i in range(rows)]
    results = evaluate_many("ohms_v", _as_kind(current, columns_kind), 3)
    assert len(results) == rows
    assert list(results) == [c * 3 for c in current]


def test_numpy_arrays_of_any_layout():
    numpy = pytest.importorskip("numpy")
    current = numpy.arange(20, dtype=numpy.float32)[::2]  # not float64, not contiguous
    resistance = numpy.full(10, 50, dtype=numpy.int64)
    results = evaluate_many("ohms_v", current, resistance)
    assert results.dtype == numpy.float64 and results.shape == (10,)
    assert results.tolist() == [evaluate("ohms_v", float(i), 50) for i in current]
    # a list beside an array is read as a list is, and the result is an array
    mixed = evaluate_many("ohms_v", current, [50] * 10)
    assert isinstance(mixed, numpy.ndarray) and mixed.tolist() == results.tolist()
    assert evaluate_many("ohms_v", numpy.float32(2), current).tolist() == [2.0 * i for i in current]
    with pytest.raises(ValueError, match="one-dimensional"):
        evaluate_many("ohms_v", numpy.ones((2, 2)), numpy.ones((2, 2)))


@pytest.mark.parametrize("word, columns, error, text", [
    ("ohms_v", ([1, 2],), UsageError, "Usage: ohms_v current resistance"),
    ("ohms_v", ([1], [2], [3]), UsageError, "Usage: ohms_v current resistance"),
    ("ohms_v", (), UsageError, "Usage: ohms_v current resistance"),
    ("Ohms_v", ([1], [2]), UnknownFormulaError, "Unknown formula: Ohms_vType 'help' for available formulas"),
    ("ohms_v", ([], []), None, None),
])
def test_wrong_words_and_counts_raise_the_librarys_text(columns_kind, word, columns, error, text):
    columns = tuple(_as_kind(c, columns_kind) for c in columns)
    if text is None:
        assert len(evaluate_many(word, *columns)) == 0
        return
    with pytest.raises(error) as raised:
        evaluate_many(word, *columns)
    assert str(raised.value) == text


@pytest.mark.parametrize("columns, error, message", [
    (([1, 2, 3], [50, 50]), ValueError, "differ in length"),
    (("12", "34"), TypeError, "column 0 is str"),
    (([1], b"34"), TypeError, "column 1 is bytes"),
    (([1], [None]), TypeError, "column 1: must be real number, not NoneType"),
    ((["1"], [2]), TypeError, "column 0: .*str"),
    (([1.0, 10**400], [50, 50]), OverflowError, "column 0"),
    ((1, 2), TypeError, "every column is one number"),
    (([1], None), TypeError, "column 1 is NoneType"),
    (([1], object()), TypeError, "column 1 is object"),
])
def test_what_no_column_of_numbers_is_refused_alike(columns_kind, columns, error, message):
    if columns_kind == "numpy":
        import numpy

        # The same columns, with the first that is a list of numbers an array.
        columns = list(columns)
        for i, column in enumerate(columns):
            if isinstance(column, list) and all(isinstance(x, (int, float)) and abs(x) < 1e300 for x in column):
                columns[i] = numpy.array(column, dtype=numpy.float64)
                break
    with pytest.raises(error, match=message):
        evaluate_many("ohms_v", *columns)


def test_arrays_of_what_are_no_real_numbers_are_refused():
    numpy = pytest.importorskip("numpy")
    for column in (numpy.array(["1", "2"]), numpy.array([1, None], dtype=object), numpy.array([1j, 2j])):
        with pytest.raises(TypeError, match="not real numbers"):
            evaluate_many("ohms_v", column, numpy.ones(2))


def test_numpy_is_imported_only_for_an_array():
    # In a fresh interpreter: importing the package and evaluating lists leaves NumPy out.
    import subprocess

    script = ("import sys, kestrum_physics as k; k.evaluate_many('ohms_v', [1, 2], 50); k.calc_text('ohms_v 2 50');"
              " print('numpy' in sys.modules)")
    assert subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          check=True).stdout == "False\n"
