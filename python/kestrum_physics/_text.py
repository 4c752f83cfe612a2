"""Commands in, the library's answer texts out: one, many, or a whole text of lines."""

import ctypes
import itertools
import threading
from typing import AbstractSet, Iterable, Iterator, List, MutableSequence, Sequence, Tuple, Union, ValuesView

from . import _native
from ._narrowing import narrow

_short = _native.short
_bulk = _native.bulk

# Commands handed to the library in one call: enough to make the call's own
# cost vanish, few enough that the text in and out stays in the cache and that
# a KeyboardInterrupt, which Python raises between calls, comes at once.
_CHUNK = 4096
# Characters of a text narrowed at a time, for the same reasons.
_TEXT_PIECE = 1 << 17

Commands = Union[MutableSequence[str], Tuple[str, ...], Iterator[str], AbstractSet[str], ValuesView[str]]
"""What ``calc_many`` takes: a list, tuple, set, iterator or generator of commands.

Each is an iterable of ``str`` that a ``str`` is not: one ``str`` is one
command, for ``calc``, or a text of lines, for ``calc_text``.
"""


def _refuse_command(command: object, where: str) -> None:
    if not isinstance(command, str):
        raise TypeError(f"{where} must be str, not {type(command).__name__}")
    if "\0" in command:
        raise ValueError(f"{where} holds a NUL character at {command.index(chr(0))}, "
                         "where CalcPhysics would end it")


def calc(command: str, *, units: bool = False) -> str:
    """The library's answer to one command: exactly the text ``CalcPhysics`` returns.

    With ``units=True`` each value may carry a unit, as ``kestrum-physics
    --units`` reads it ("2mA", "50kohm", "36km/h", "25degC"), and "in UNIT"
    at the end asks for the result in UNIT: the answer is the library's to the
    same command in SI, the result in that unit, or the text that says why a
    value or the unit was refused.

    A result, a usage text, or the library's text for an unknown word, an
    invalid format or a command over 255 characters; each is a text, none
    raises. Characters that Windows-1252 lacks are '?', as the library
    narrows them.

    Raises TypeError when `command` is no ``str``, and ValueError when it holds
    a NUL character, at which CalcPhysics would take the command to end.

    >>> calc("ohms_v 2 50")
    'Voltage = 100.000000 V'
    """
    if type(command) is not str or "\0" in command:
        _refuse_command(command, "command")
    if units:
        return _calc_with_units(command)
    # narrow() written out: a call of a Python function costs a fifth of the answer.
    narrowed = command.encode("ascii") if command.isascii() else narrow(command)
    answer: bytes = _short.kestrum_calc(narrowed)
    return answer.decode("utf-8")


def _calc_with_units(command: str) -> str:
    # UTF-8, so that the unit reader sees "Ω" and "µ"; a surrogate pair given as
    # two code points joined into its character first, and a lone surrogate
    # '?', as the library narrows them.
    if command.isascii():
        encoded = command.encode("ascii")
    else:
        joined = command.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")
        encoded = joined.encode("utf-8", "replace")
    refused = ctypes.c_int()
    answer: bytes = _short.kestrum_calc_with_units(encoded, len(encoded), b"", 0, ctypes.byref(refused))
    return answer.decode("utf-8")


class _ThreadState(threading.local):
    def __init__(self) -> None:
        self.answers = ctypes.create_string_buffer(_CHUNK * _native.ANSWER_ROOM)
        self.consumed = ctypes.c_size_t()


_thread_state = _ThreadState()


def _chunks(commands: Iterable[str]) -> Iterator[Sequence[str]]:
    if isinstance(commands, (list, tuple)):
        for start in range(0, len(commands), _CHUNK):
            yield commands[start:start + _CHUNK]
        return
    iterator = iter(commands)
    while True:
        chunk = list(itertools.islice(iterator, _CHUNK))
        if not chunk:
            return
        yield chunk


def _refuse_chunk(chunk: Sequence[object], start: int) -> None:
    """Raises for the first item of `chunk` that is no command, counted from `start`."""
    for index, command in enumerate(chunk, start):
        _refuse_command(command, f"command {index}")


def calc_many(commands: Commands) -> List[str]:
    """The library's answers to many commands, in order: ``[calc(c) for c in commands]``, faster.

    The GIL is released while they are computed, a chunk of commands at a time.

    Raises TypeError when `commands` is a ``str`` (one command, or a text for
    ``calc_text``) or no iterable, or when a command is no ``str``; ValueError
    when a command holds a NUL character. Either names the command's index,
    counted from 0 over all of `commands`.

    >>> calc_many(["ohms_v 2 50", "velocity 100"])
    ['Voltage = 100.000000 V', 'Usage: velocity distance time']
    """
    if isinstance(commands, (str, bytes)):
        raise TypeError(f"calc_many takes an iterable of commands, not one {type(commands).__name__}; "
                        "calc_text answers a text of lines")
    answers: List[str] = []
    out = _thread_state.answers
    start = 0
    for chunk in _chunks(commands):
        # One text for the whole chunk, the commands separated by NUL, which no
        # command may hold (the library counts the NULs): one narrowing, one
        # call and one decoding per chunk.
        try:
            data = narrow("\0".join(chunk))
        except TypeError:
            _refuse_chunk(chunk, start)
            raise
        written = _bulk.kestrum_calc_many(data, len(data), len(chunk), out)
        if written == _native.NUL_IN_COMMAND:
            _refuse_chunk(chunk, start)
        texts = str(memoryview(out)[:written], "utf-8").split("\0")
        texts.pop()  # after the last answer's NUL
        answers += texts
        start += len(chunk)
    return answers


def _pieces(text: str) -> Iterator[str]:
    """`text` in pieces of whole lines, about _TEXT_PIECE characters each."""
    start = 0
    while start < len(text):
        end = text.find("\n", start + _TEXT_PIECE)
        end = len(text) if end < 0 else end + 1
        yield text[start:end]
        start = end


def calc_text(text: str) -> str:
    """The answers to the lines of `text`, one line each, as ``kestrum-physics -f`` answers a file.

    A line ends at LF, and a CR before the LF is dropped; a blank line (spaces
    and tabs at most) and a comment (its first other character '#') get no
    answer; a byte-order mark at the start is skipped; a NUL character is
    answered as the tool answers it, as a character the code page lacks
    ('?'). Each answer ends with LF; a text with nothing to answer gives "".

    The GIL is released while the answers are computed, some thousands of
    lines at a time.

    Raises TypeError when `text` is no ``str``.

    >>> calc_text("ohms_v 2 50\\n# a comment\\n\\nvelocity 100\\n")
    'Voltage = 100.000000 V\\nUsage: velocity distance time\\n'
    """
    if not isinstance(text, str):
        raise TypeError(f"text must be str, not {type(text).__name__}")
    if text.startswith("\ufeff"):
        text = text[1:]
    state = _thread_state
    out = state.answers
    answers: List[str] = []
    for piece in _pieces(text):
        if "\0" in piece:  # the character the tool reads a NUL as, which narrows to '?'
            piece = piece.replace("\0", "?")
        data = narrow(piece)
        done = 0
        while done < len(data):
            # The piece is kept alive by `data`; the library reads it from `done` on.
            address = ctypes.cast(ctypes.c_char_p(data), ctypes.c_void_p).value or 0
            written = _bulk.kestrum_calc_text(address + done, len(data) - done, out, len(out),
                                              ctypes.byref(state.consumed))
            done += state.consumed.value
            answers.append(str(memoryview(out)[:written], "utf-8"))
    return "".join(answers)
