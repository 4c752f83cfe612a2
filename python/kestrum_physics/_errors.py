"""The errors the package raises when the library refuses a formula call."""

from typing import List


class UnknownFormulaError(ValueError):
    """The word names no formula. ``str()`` of it is the library's own text.

    ``word`` is the word as given, ``text`` the library's unknown-formula
    text, and ``suggestions`` the formula words close to it (the tool's
    "Did you mean"), empty when none is close.
    """

    def __init__(self, word: str, text: str, suggestions: List[str]) -> None:
        super().__init__(text)
        self.word = word
        self.text = text
        self.suggestions = suggestions


class UsageError(ValueError):
    """The formula takes another number of values. ``str()`` of it is the usage text.

    ``word`` is the formula's word, ``usage`` the library's usage text
    (``"Usage: ohms_v current resistance"``), ``values`` the value names it
    takes and ``given`` the number of values that came.
    """

    def __init__(self, word: str, usage: str, given: int) -> None:
        super().__init__(usage)
        self.word = word
        self.usage = usage
        self.values = tuple(usage.split(" ")[2:])
        self.given = given
