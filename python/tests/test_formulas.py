"""formulas() describes the library's own rows; suggest() ranks as the tool's "Did you mean"."""

import pytest

from kestrum_physics import Formula, calc, formulas, suggest


def test_every_row_in_catalogue_order():
    rows = formulas()
    # formulas: begin count
    assert len(rows) == 54
    # formulas: end
    by_word = {row.word: row for row in rows}
    assert by_word["velocity"] == Formula("velocity", ("distance", "time"), "MECHANICS", "Velocity (v = d/t)",
                                          "velocity distance time - Velocity (v = d/t)", ("distance", "time"),
                                          ("m", "s"), "velocity", "m/s")
    assert by_word["kinetic_energy"].listing_label == "Kinetic Energy (KE = \u00bdmv\u00b2)"
    assert by_word["hubble"].category == "ASTRONOMY"
    # Each category's rows together, in the listing's order (found by word: rows may be added anywhere).
    categories = [row.category for row in rows]
    assert [c for i, c in enumerate(categories) if i == 0 or categories[i - 1] != c] == [
        "MECHANICS", "THERMODYNAMICS", "WAVES & OPTICS", "ELECTRICITY", "MODERN PHYSICS", "FLUID MECHANICS",
        "ASTRONOMY"]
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
