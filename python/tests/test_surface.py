"""What a notebook sees of the package: its help, its docstrings and its types."""

import inspect
import os
import pydoc
import shutil
import subprocess
import sys
import typing

import pytest

import kestrum_physics
from kestrum_physics import _catalogue, _numbers

_FUNCTIONS = ["calc", "calc_many", "calc_text", "evaluate", "evaluate_many", "formulas", "suggest"]


def test_help_shows_the_package_cleanly():
    text = pydoc.render_doc(kestrum_physics, renderer=pydoc.plaintext)
    for name in kestrum_physics.__all__:
        assert name in text
    for stray in ("ForwardRef", "libkestrum_physics", "Error importing"):
        assert stray not in text


@pytest.mark.parametrize("name", _FUNCTIONS)
def test_each_function_says_what_it_returns_and_raises(name):
    doc = inspect.getdoc(getattr(kestrum_physics, name))
    assert doc is not None and "Raises" in doc, name


def test_the_words_typed_as_giving_two_numbers_are_the_rows_that_do():
    two = sorted(word for word, count in _catalogue.result_counts().items() if count == 2)
    assert sorted(typing.get_args(_numbers.TwoNumberWord)) == two


# Typical use, each line's type as a notebook would rely on it.
_TYPICAL_USE = '''
import numpy
import kestrum_physics as kp

text: str = kp.calc("ohms_v 2 50")
answers: list[str] = kp.calc_many(["ohms_v 2 50", "velocity 1 2"])
lines: str = kp.calc_text("ohms_v 2 50\\n")
velocity: float = kp.evaluate("velocity", 1, 3)
efficiency, percentage = kp.evaluate("carnot_eff", 500, 300)
both: float = efficiency + percentage
listed: list[float] = kp.evaluate_many("ohms_v", [1.0, 2.0], 50)
mean: float = float(kp.evaluate_many("ohms_v", numpy.array([1.0, 2.0]), numpy.array([3.0, 4.0])).mean())
first, second = kp.evaluate_many("carnot_eff", numpy.ones(3), 0.5)
words: list[str] = kp.suggest("velocty")
rows: tuple[kp.Formula, ...] = kp.formulas()
try:
    kp.evaluate("ohms_x", 1, 2)
except kp.UnknownFormulaError as error:
    close: list[str] = error.suggestions
except kp.UsageError as error:
    usage: str = error.usage
'''

# What the types refuse, with the line of each.
_MISUSE = '''
import kestrum_physics as kp

kp.calc_many("ohms_v 2 50")
kp.calc(5)
x: float = kp.evaluate("carnot_eff", 1, 2)
'''


def _mypy(tmp_path, *what):
    mypy = shutil.which("mypy")
    if mypy is None:
        pytest.skip("mypy is not installed (Debian's mypy)")
    done = subprocess.run([mypy, "--strict", "--no-incremental", "--python-executable", sys.executable, *what],
                          capture_output=True, text=True, cwd=tmp_path,
                          env=dict(os.environ, MYPY_CACHE_DIR=str(tmp_path)))
    return done.stdout


def _mypy_script(tmp_path, source):
    (tmp_path / "use.py").write_text(source)
    return _mypy(tmp_path, "use.py")


def test_mypy_strict_accepts_the_package_itself(tmp_path):
    pytest.importorskip("numpy")
    output = _mypy(tmp_path, "-p", "kestrum_physics")
    assert output.startswith("Success"), output


def test_mypy_strict_accepts_typical_use(tmp_path):
    pytest.importorskip("numpy")
    output = _mypy_script(tmp_path, _TYPICAL_USE)
    assert output.startswith("Success"), output


def test_mypy_strict_refuses_misuse(tmp_path):
    output = _mypy_script(tmp_path, _MISUSE)
    for line in (4, 5, 6):
        assert f"use.py:{line}: error" in output, output
