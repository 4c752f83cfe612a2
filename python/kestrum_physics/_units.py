"""Values as ``pint`` quantities: each converted to its SI unit on the way in,
and the result a quantity in its own unit on the way out.

pint is optional, as NumPy is: nothing here imports it. A quantity is known
by what it carries (``magnitude``, ``units`` and ``to``), and a result is made
with the registry of the first quantity given.
"""

from typing import Any, List, Optional, Protocol, Sequence, Tuple

from ._catalogue import formulas

# The units of the rows in pint's spelling.
_PINT_SPELLING = str.maketrans({"\u03a9": "ohm", "\u00b7": "*", "\u00b0": "degree", "\u00b2": "**2", "\u00b3": "**3"})


class QuantityLike(Protocol):
    """What ``evaluate`` takes of a pint quantity."""

    @property
    def magnitude(self) -> Any: ...

    @property
    def units(self) -> Any: ...

    def to(self, other: Any) -> Any: ...


def pint_unit(unit: str) -> str:
    """A row's unit as pint reads it: ``"m/s²"`` is ``"m/s**2"``, ``"1"`` is ``"dimensionless"``."""
    return "dimensionless" if unit == "1" else unit.translate(_PINT_SPELLING)


def is_quantity(value: object) -> bool:
    """Whether `value` is a pint quantity (or quacks like one)."""
    return hasattr(value, "magnitude") and hasattr(value, "units") and hasattr(value, "to")


def row_units(word: str) -> Optional[Tuple[Tuple[str, ...], str]]:
    """The SI units of `word`'s values and of its result; None for an unknown word."""
    for formula in formulas():
        if formula.word == word:
            return formula.units, formula.result_unit
    return None


def to_si(word: str, values: Sequence[Any]) -> Tuple[Sequence[Any], Any]:
    """`values` with each quantity replaced by its magnitude in the value's SI
    unit, and the registry of the first quantity (None when none is one).

    Raises pint's DimensionalityError when a quantity is not of its value's dimension.
    """
    registry = None
    # Plain numbers first, the common case: the row's units are looked up only for quantities.
    if not any(is_quantity(value) for value in values):
        return values, None
    units = row_units(word)
    if units is None:
        return values, None
    converted = list(values)
    for i, value in enumerate(values):
        if not is_quantity(value) or i >= len(units[0]):
            continue
        if registry is None:
            registry = value._REGISTRY
        converted[i] = value.to(pint_unit(units[0][i])).magnitude
    return converted, registry


def as_quantities(registry: Any, word: str, numbers: List[Any]) -> Any:
    """The result `numbers` as quantities of `word`'s result unit, in
    `registry`: one, or for a formula that derives a percentage two."""
    units = row_units(word)
    assert units is not None
    first = registry.Quantity(numbers[0], pint_unit(units[1]))
    if len(numbers) == 1:
        return first
    # A registry without "percent" (pint before 0.21) gets the percentage as the number it is.
    try:
        return first, registry.Quantity(numbers[1], "percent")
    except Exception:
        return first, numbers[1]
