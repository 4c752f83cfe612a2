"""Python text narrowed to the library's own, Windows-1252, as the library narrows UTF-16."""

import codecs
from typing import Tuple

_ERRORS = "kestrum-narrowing"


def _question_marks(error: UnicodeError) -> Tuple[str, int]:
    """A '?' for each character of the run that Windows-1252 lacks.

    The library sees UTF-16, where a high surrogate followed by a low one is
    one character, however Python came to hold them as two code points (a
    JSON decoder, "surrogatepass"): such a pair is one '?', as it is there.
    Any other surrogate is a character of its own.
    """
    assert isinstance(error, UnicodeEncodeError)
    run = error.object[error.start:error.end]
    marks = 0
    i = 0
    while i < len(run):
        # Read as UTF-16 is read, left to right.
        paired = "\ud800" <= run[i] <= "\udbff" and i + 1 < len(run) and "\udc00" <= run[i + 1] <= "\udfff"
        i += 2 if paired else 1
        marks += 1
    return "?" * marks, error.end


codecs.register_error(_ERRORS, _question_marks)


def narrow(text: str) -> bytes:
    """`text` in Windows-1252, a character the code page lacks being '?'.

    ASCII is its own Windows-1252, and nearly every command is ASCII.
    """
    return text.encode("ascii") if text.isascii() else text.encode("cp1252", _ERRORS)
