"""formulas() describes the library's own rows; suggest() ranks as the tool's "Did you mean"."""

import pytest

from kestrum_physics import Formula, calc, formulas, suggest


def test_every_row_in_catalogue_order():
    rows = formulas()
    assert len(rows) == 54
    assert rows[0] == Formula("velocity", ("distance", "time"), "MECHANICS", "Velocity (v = d/t)",
                              "velocity distance time - Velocity (v = d/t)")
    assert rows[3].listing_label == "Kinetic Energy (KE = \u00bdmv\u00b2)"
    assert rows[-1].word == "hubble"
    counts = {}
    for row in rows:
        counts[row.category] = counts.get(row.category, 0) + 1
    assert list(counts.items()) == [("MECHANICS", 14), ("THERMODYNAMICS", 6), ("WAVES & OPTICS", 6),
                                    ("ELECTRICITY", 10), ("MODERN PHYSICS", 8), ("FLUID MECHANICS", 5),
                                    ("ASTRONOMY", 5)]
    assert formulas() is rows


def test_rows_agree_with_the_librarys_answers():
    for row in formulas():
        assert calc(row.word) == "Usage: " + " ".join((row.word,) + row.values)
        assert calc("help " + row.word) == row.reference_line


@pytest.mark.parametrize("word, words", [
    ("velocty", ["velocity"]),
    ("VELOCITY", ["velocity"]),
    ("ohms_x", ["ohms_v", "ohms_i", "ohms_r"]),
    ("hubbel", ["hubble"]),
    ("zzzzzzzzzz", []),
    ("", []),
    ("x" * 300, []),
    ("v\u00e9locity", ["velocity"]),
])
def test_suggest(word, words):
    assert suggest(word) == words


def test_suggest_refuses_what_is_no_word():
    with pytest.raises(TypeError):
        suggest(5)
    with pytest.raises(ValueError):
        suggest("velocity\0")
