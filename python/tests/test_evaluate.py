"""evaluate gives the double behind each answer, and the library's text for a wrong word or count."""

import math
import re
import struct

import pytest

from kestrum_physics import UnknownFormulaError, UsageError, calc, evaluate

# "Label = NUMBER unit", and the Carnot row's "(NUMBER%)" after its first number.
_FIRST_NUMBER = re.compile(r" = (\S+)")
_PERCENTAGE = re.compile(r"\((\S+)%\)")


# A whole token of the library's number grammar: sign, digits with a point, exponent.
_DECIMAL = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def _python_float(token):
    """The value the library reads from a token, where Python reads it the same way; else None."""
    return float(token) if _DECIMAL.fullmatch(token) else None


def _shows(text, number, fixed_decimals):
    """Whether `text` is `number` in fixed notation, or in the library's %.6e for one too wide."""
    return text in (f"{number:.{fixed_decimals}f}", f"{number:.6e}")


def test_evaluate_is_the_number_each_answer_shows(corpus):
    checked = 0
    for command, answer in corpus:
        # Only spaces here: the library splits at tabs too, but Python's split at other white space as well.
        if " = " not in answer or any(c.isspace() and c != " " for c in command):
            continue
        tokens = [token for token in command.split(" ") if token]
        values = [_python_float(token) for token in tokens[1:]]
        if None in values:
            continue
        result = evaluate(tokens[0], *values)
        shown = _FIRST_NUMBER.search(answer).group(1)
        if isinstance(result, tuple):
            assert _shows(shown, result[0], 6), (command, answer, result)
            assert _shows(_PERCENTAGE.search(answer).group(1), result[1], 2), (command, answer, result)
        else:
            assert isinstance(result, float)
            assert _shows(shown, result, 6), (command, answer, result)
        checked += 1
    assert checked > 500


def test_evaluate_keeps_every_digit():
    assert evaluate("velocity", 1, 3) == 1 / 3
    assert calc("velocity 1 3") == "Velocity = 0.333333 m/s"
    assert evaluate("ohms_v", 2, 50) == 100.0
    assert evaluate("carnot_eff", 500, 300) == (1.0 - 300 / 500, (1.0 - 300 / 500) * 100.0)
    # -0.0 and infinities come through as computed
    assert struct.pack("<d", evaluate("velocity", -0.0, 5)) == struct.pack("<d", -0.0)
    assert evaluate("period_freq", 0) == math.inf
    assert math.isnan(evaluate("velocity", 0, 0))
    # values of any type that converts to float
    assert evaluate("ohms_v", True, 2.5) == 2.5


_UNKNOWN = "Unknown formula: {}Type 'help' for available formulas"


@pytest.mark.parametrize(
    "word, values, error, text",
    [
        ("ohms_v", (2,), UsageError, "Usage: ohms_v current resistance"),
        ("ohms_v", (1, 2, 3), UsageError, "Usage: ohms_v current resistance"),
        ("ohms_v", tuple(range(12)), UsageError, "Usage: ohms_v current resistance"),
        ("carnot_eff", (), UsageError, "Usage: carnot_eff hot_temp cold_temp"),
        ("Velocity", (1, 2), UnknownFormulaError, _UNKNOWN.format("Velocity")),
        ("help", (), UnknownFormulaError, _UNKNOWN.format("help")),
        ("", (1,), UnknownFormulaError, _UNKNOWN.format("")),
        ("ohms_v 2", (50,), UnknownFormulaError, _UNKNOWN.format("ohms_v 2")),
        ("v\u00e9locit\u00e9\u4e2d", (1, 2), UnknownFormulaError, _UNKNOWN.format("v\u00e9locit\u00e9?")),
        ("x" * 100, (1,), UnknownFormulaError, calc("x" * 100 + " 1")),
    ],
)
def test_wrong_words_and_counts_raise_the_librarys_text(word, values, error, text):
    with pytest.raises(error) as raised:
        evaluate(word, *values)
    assert isinstance(raised.value, ValueError)
    assert str(raised.value) == text
    assert raised.value.word == word


@pytest.mark.parametrize("word, values, suggestions", [
    ("ohms_x", (1, 2), ["ohms_v", "ohms_i", "ohms_r"]),
    ("Velocity", (1, 2), ["velocity"]),
    ("zzzzzzzzzz", (), []),
])
def test_an_unknown_word_carries_the_words_close_to_it(word, values, suggestions):
    with pytest.raises(UnknownFormulaError) as raised:
        evaluate(word, *values)
    assert raised.value.suggestions == suggestions
    assert raised.value.text == _UNKNOWN.format(word)


def test_a_wrong_count_carries_the_usage():
    with pytest.raises(UsageError) as raised:
        evaluate("carnot_eff", 500)
    assert (raised.value.usage, raised.value.values, raised.value.given) == (
        "Usage: carnot_eff hot_temp cold_temp", ("hot_temp", "cold_temp"), 1)


@pytest.mark.parametrize("args, error", [
    (("ohms_v", "2", 50), TypeError),
    (("ohms_v", None, 50), TypeError),
    ((5, 1, 2), TypeError),
    (("ohms_v\0", 1, 2), ValueError),
])
def test_evaluate_refuses_what_is_no_formula_call(args, error):
    with pytest.raises(error):
        evaluate(*args)
