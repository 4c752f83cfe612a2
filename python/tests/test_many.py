"""evaluate_many over columns: the numbers evaluate gives, as NumPy arrays or as lists."""

import array
import math
import random
import struct

import pytest

from kestrum_physics import evaluate, evaluate_many, formulas


def _bits(numbers):
    # NaN's sign is whatever the arithmetic left; the other bits are compared as they are.
    return [b"nan" if math.isnan(x) else struct.pack("<d", x) for x in numbers]


def _result_type_matches(results, columns_kind):
    if columns_kind == "numpy":
        import numpy

        return isinstance(results, numpy.ndarray) and results.dtype == numpy.float64
    return isinstance(results, list) and all(isinstance(x, float) for x in results)


def test_every_formula_row_by_row(columns_kind):
    rng = random.Random(14)
    for formula in formulas():
        rows = 257
        columns = [[rng.choice([0.0, -1.0, 1e-300, 1e300]) if rng.random() < 0.05 else rng.uniform(-50, 500)
                    for _ in range(rows)] for _ in formula.values]
        results = evaluate_many(formula.word, *columns)
        expected = [evaluate(formula.word, *values) for values in zip(*columns)]
        if formula.word == "carnot_eff":
            assert isinstance(results, tuple) and len(results) == 2
            for got, want in zip(results, zip(*expected)):
                assert _result_type_matches(got, columns_kind)
                assert _bits(got) == _bits(want)
        else:
            assert _result_type_matches(results, columns_kind), formula.word
            assert _bits(results) == _bits(expected), formula.word


def test_columns_of_any_sequence_of_numbers(columns_kind):
    expected = [evaluate("ohms_v", i, 50) for i in range(5)]
    class Current(float):
        pass

    for current in ([0, 1, 2, 3, 4], (0.0, 1.0, 2.0, 3.0, 4.0), [False, True, 2, 3.0, Current(4)],
                    range(5), array.array("d", range(5)), array.array("i", range(5))):
        assert list(evaluate_many("ohms_v", current, [50] * 5)) == expected
    assert list(evaluate_many("ohms_v", [], [])) == []


def test_numpy_arrays_of_any_layout():
    numpy = pytest.importorskip("numpy")
    current = numpy.arange(20, dtype=numpy.float32)[::2]  # not float64, not contiguous
    resistance = numpy.full(10, 50, dtype=numpy.int64)
    results = evaluate_many("ohms_v", current, resistance)
    assert results.dtype == numpy.float64 and results.shape == (10,)
    assert results.tolist() == [evaluate("ohms_v", float(i), 50) for i in current]
    with pytest.raises(ValueError, match="one-dimensional"):
        evaluate_many("ohms_v", numpy.ones((2, 2)), numpy.ones((2, 2)))


@pytest.mark.parametrize("word, columns, text", [
    ("ohms_v", ([1, 2],), "Usage: ohms_v current resistance"),
    ("ohms_v", ([1], [2], [3]), "Usage: ohms_v current resistance"),
    ("ohms_v", (), "Usage: ohms_v current resistance"),
    ("Ohms_v", ([1], [2]), "Unknown formula: Ohms_vType 'help' for available formulas"),
    ("ohms_v", ([], []), None),
])
def test_wrong_words_and_counts_raise_the_librarys_text(columns_kind, word, columns, text):
    if text is None:
        assert len(evaluate_many(word, *columns)) == 0
        return
    with pytest.raises(ValueError) as raised:
        evaluate_many(word, *columns)
    assert str(raised.value) == text


def test_columns_of_unequal_length_are_refused(columns_kind):
    with pytest.raises(ValueError, match="differ in length"):
        evaluate_many("ohms_v", [1, 2, 3], [50, 50])
    if columns_kind == "lists":  # NumPy converts as NumPy does
        for current, error in ((["1"], TypeError), ((None,), TypeError), ([1.0, 10**400], OverflowError)):
            with pytest.raises(error):
                evaluate_many("ohms_v", current, [50] * len(current))
