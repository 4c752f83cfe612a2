"""The catalogue as the library describes it: its rows, and the words close to a mistyped one."""

import ctypes
import functools
from typing import Dict, List, NamedTuple, Tuple

from . import _native

_short = _native.short


class Formula(NamedTuple):
    """One formula of the catalogue, as the library describes it."""

    word: str
    """The command word: ``"velocity"``."""
    values: Tuple[str, ...]
    """The value names in command order: ``("distance", "time")``."""
    category: str
    """The category heading: ``"MECHANICS"``."""
    listing_label: str
    """The category listing's label: ``"Velocity (v = d/t)"``."""
    reference_line: str
    """The reference line: ``"velocity distance time - Velocity (v = d/t)"``."""
    quantities: Tuple[str, ...]
    """Each value's quantity, in command order: ``("distance", "time")``."""
    units: Tuple[str, ...]
    """Each value's SI unit, in command order: ``("m", "s")``; ``"1"`` for a plain number."""
    result_quantity: str
    """The result's quantity: ``"velocity"``."""
    result_unit: str
    """The result's SI unit: ``"m/s"``."""


def _formula_text(row: int, field: int) -> str:
    size = ctypes.c_size_t()
    address = _short.kestrum_formula_text(row, field, ctypes.byref(size))
    return ctypes.string_at(address, size.value).decode("utf-8")


@functools.lru_cache(maxsize=None)
def formulas() -> Tuple[Formula, ...]:
    """Every formula of the catalogue, in catalogue order (the order of the reference texts).

    The same tuple each call. Raises nothing.
    """
    return tuple(
        Formula(
            word=_formula_text(row, 0),
            values=tuple(_formula_text(row, 1).split(" ")),
            category=_formula_text(row, 2),
            listing_label=_formula_text(row, 3),
            reference_line=_formula_text(row, 4),
            quantities=tuple(_formula_text(row, 5).split("|")),
            units=tuple(_formula_text(row, 6).split(" ")),
            result_quantity=_formula_text(row, 7),
            result_unit=_formula_text(row, 8),
        )
        for row in range(_short.kestrum_formula_count())
    )


@functools.lru_cache(maxsize=None)
def result_counts() -> Dict[str, int]:
    """How many numbers each formula computes: 1, or 2 where its row derives a second."""
    return {formula.word: int(_short.kestrum_formula_result_count(row)) for row, formula in enumerate(formulas())}


def suggest(word: str) -> List[str]:
    """The formula words closest to ``word``: the tool's "Did you mean", empty when none is close.

    Ranked by fewest edits (at most two), ASCII case ignored, then in
    catalogue order.

    Raises TypeError when `word` is no ``str``, and ValueError when it holds a
    NUL character.

    >>> suggest("velocty")
    ['velocity']
    """
    if not isinstance(word, str):
        raise TypeError(f"word must be str, not {type(word).__name__}")
    if "\0" in word:
        raise ValueError("word holds a NUL character")
    capacity = len(formulas())
    words = (ctypes.c_void_p * capacity)()
    sizes = (ctypes.c_size_t * capacity)()
    units = word.encode("utf-16-le", "surrogatepass")
    count = _short.kestrum_suggest(units, len(units) // 2, words, sizes, capacity)
    return [ctypes.string_at(words[i] or 0, sizes[i]).decode("ascii") for i in range(min(count, capacity))]
