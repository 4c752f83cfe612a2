"""calc and calc_many give exactly the texts CalcPhysics gives."""

import pytest

from kestrum_physics import calc, calc_many


def test_calc_answers_as_the_library(corpus):
    wrong = [(command, calc(command), answer) for command, answer in corpus if calc(command) != answer]
    assert wrong == []


def test_calc_many_answers_as_the_library(corpus):
    commands = [command for command, _ in corpus]
    answers = [answer for _, answer in corpus]
    assert calc_many(commands) == answers
    assert calc_many(tuple(commands)) == answers
    assert calc_many(command for command in commands) == answers
    # Over several of the library's chunks, a partial one last.
    repeated = commands * 7 + commands[:123]
    assert calc_many(repeated) == answers * 7 + answers[:123]
    assert calc_many(iter(repeated)) == answers * 7 + answers[:123]


def test_calc_many_of_nothing_is_empty():
    assert calc_many([]) == []
    assert calc_many(iter(())) == []
    assert calc_many([""]) == ["Invalid command format. Use: FormulaName value1 value2 ..."]


@pytest.mark.parametrize(
    "command, answer",
    [
        ("ohms_v 2 50", "Voltage = 100.000000 V"),
        ("acceleration 20 4", "Acceleration = 5.000000 m/s\u00b2"),
        # a lone surrogate is a character the code page lacks, as in UTF-16
        ("\ud800 1", "Unknown formula: ?Type 'help' for available formulas"),
        ("\u20ac\u00e9\u4e2d 1", "Unknown formula: \u20ac\u00e9?Type 'help' for available formulas"),
        # a surrogate pair held as two code points is one character, as in UTF-16
        ("\ud83d\ude00", "Unknown formula: ?Type 'help' for available formulas"),
        ("\U0001F600", "Unknown formula: ?Type 'help' for available formulas"),
        ("\ud83d\ud83d\ude00\ude00 1", "Unknown formula: ???Type 'help' for available formulas"),
        ("\ude00\ud83d \ud83d\ude00", "Unknown formula: ??Type 'help' for available formulas"),
    ],
)
def test_texts_beyond_ascii(command, answer):
    assert calc(command) == answer
    assert calc_many([command, command]) == [answer, answer]


@pytest.mark.parametrize("bad, error", [(5, TypeError), (b"ohms_v 2 50", TypeError), (None, TypeError),
                                        ("ohms_v 2 50\0", ValueError), ("\0", ValueError)])
def test_calc_refuses_what_is_no_command(bad, error):
    with pytest.raises(error):
        calc(bad)


@pytest.mark.parametrize("bad, error", [
    ("ohms_v 2 50", TypeError),  # one str is not a list of commands
    ([5], TypeError),
    (["ohms_v 2 50", b"velocity 1 2"], TypeError),
    (["ohms_v 2 50", "velocity\0 1 2"], ValueError),
    (["ohms_v 2 50\0"], ValueError),
    (5, TypeError),
    (b"ohms_v 2 50", TypeError),
])
def test_calc_many_refuses_what_are_no_commands(bad, error):
    with pytest.raises(error):
        calc_many(bad)


@pytest.mark.parametrize("bad, error, message", [
    (None, TypeError, "command 5000 must be str, not NoneType"),
    (b"ohms_v 2 50", TypeError, "command 5000 must be str, not bytes"),
    ("velocity 1\0 2", ValueError, "command 5000 holds a NUL character at 10"),
])
@pytest.mark.parametrize("container", [list, tuple, iter])
def test_calc_many_names_the_command_over_the_whole_input(bad, error, message, container):
    commands = ["ohms_v 2 50"] * 5000 + [bad] + ["ohms_v 2 50"] * 10
    with pytest.raises(error, match="^" + message):
        calc_many(container(commands))
