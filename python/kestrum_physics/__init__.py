"""Kestrum Calculator Physics: the physics-formula engine, from Python.

``calc`` answers a command with exactly the text of the C library's
``CalcPhysics``; ``evaluate`` gives the double behind that text. Both have a
bulk form (``calc_many``, ``evaluate_many``) that computes without the GIL.
``formulas`` describes the catalogue and ``suggest`` names the formula words
close to a mistyped one. Every function may be called from several threads.
"""

from ._api import Formula, calc, calc_many, evaluate, evaluate_many, formulas, suggest

__version__ = "1.0.0.1"

__all__ = ["Formula", "calc", "calc_many", "evaluate", "evaluate_many", "formulas", "suggest"]
