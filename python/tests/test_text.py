"""calc_text answers a text of lines exactly as the tool's batch answers a file of them."""

import os
import re
import subprocess

import pytest

from kestrum_physics import calc, calc_text

_CONTROLS = re.compile("[\x00-\x08\x0a-\x1f\x7f-\x9f]")


def _tool_answers(text):
    """What kestrum-physics -f prints for `text` written to a file in UTF-8."""
    tool = os.environ.get("KESTRUM_TOOL")
    if not tool:
        pytest.fail("KESTRUM_TOOL names no kestrum-physics to compare with")
    done = subprocess.run([tool, "-f", "-"], input=text.encode("utf-8", "surrogatepass"), stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False)
    assert done.returncode in (0, 1), done.returncode
    return done.stdout.decode("utf-8")


@pytest.mark.parametrize("text", [
    "ohms_v 2 50\nvelocity 100\n",
    "ohms_v 2 50",                                 # no line end after the last line
    "ohms_v 2 50\r\nvelocity 1 3\r\n",             # the CR of CRLF dropped
    "ohms_v 2 50\r\r\nohms_v\r2 50\n",             # only that one
    "\ufeffohms_v 2 50\n",                         # a byte-order mark at the start skipped
    "ohms_v 2 50\n\ufeffohms_v 2 50\n",            # but not in a line
    "\n\n   \n\t\n \t \r\n",                       # blank lines skipped
    "# a comment\n  # another\n\t#\nohms_v 2 50 # not one\n",
    "\0\nohms_v 2\0 50\n\0 1\n",                   # NUL as the tool reads it
    "v\u00e9locit\u00e9 1 2\n\u20ac\U0001F600 1\n\u00b2 1\n",
    "x" * 300 + "\n" + "ohms_v 2 50" + " " * 250 + "\n",
    "",
])
def test_as_the_tool_answers_a_file(text):
    assert calc_text(text) == _tool_answers(text)


def test_the_corpus_as_one_text(corpus):
    # Every command of the corpus that is one line, neither blank nor a comment, as one text.
    commands = [c for c, _ in corpus if "\n" not in c and "\r" not in c and c.strip(" \t") and
                not c.lstrip(" \t").startswith("#")]
    # The library's answers, each control character that an answer echoes shown
    # as '?', as the tool shows it: each answer stays one line.
    answers = {c: _CONTROLS.sub("?", a) for c, a in corpus}
    text = "\n".join(commands * 3) + "\n"
    expected = "".join(answers[c] + "\n" for c in commands * 3)
    assert len(calc_text(text).splitlines()) == 3 * len(commands)
    assert calc_text(text) == expected
    assert calc_text(text) == _tool_answers(text)


def test_long_texts_in_pieces():
    # Past the size of the pieces the text is narrowed and answered in.
    lines = [f"velocity {i} {i % 7 + 1}" for i in range(200_000)]
    assert calc_text("\n".join(lines)) == "".join(calc(line) + "\n" for line in lines)


@pytest.mark.parametrize("bad", [b"ohms_v 2 50\n", ["ohms_v 2 50"], None, 5])
def test_refuses_what_is_no_text(bad):
    with pytest.raises(TypeError, match="text must be str"):
        calc_text(bad)
