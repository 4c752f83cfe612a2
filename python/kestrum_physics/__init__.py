"""Kestrum Calculator Physics: the physics-formula engine, from Python.

``calc`` answers a command with exactly the text of the C library's
``CalcPhysics``, ``calc_many`` answers many, and ``calc_text`` answers a text
of lines as the tool's batch does. ``evaluate`` gives the double behind an
answer, and ``evaluate_many`` the same over columns of values. ``formulas``
describes the catalogue and ``suggest`` names the formula words close to a
mistyped one. A wrong word raises ``UnknownFormulaError``, a wrong number of
values ``UsageError``, both ``ValueError``. Every function may be called from
several threads; NumPy is imported only when an array is passed.
"""

from ._catalogue import Formula, formulas, suggest
from ._errors import UnknownFormulaError, UsageError
from ._numbers import evaluate, evaluate_many
from ._text import calc, calc_many, calc_text
from ._version import version as __version__

__all__ = ["Formula", "UnknownFormulaError", "UsageError", "calc", "calc_many", "calc_text", "evaluate",
           "evaluate_many", "formulas", "suggest"]
