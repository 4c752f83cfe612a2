#!/usr/bin/env python3
"""The seed corpora of the fuzz targets.

calc_physics_fuzzer: one UTF-16LE command per file. cli_line_fuzzer: one batch
input per file, after the bytes that say how to cut it into pieces (a count,
then that many piece lengths).

The formula seeds are a typical command of every row, its first hand-worked
result, as the formula_texts program prints them: the regenerate target
(tools/formula_texts.py) writes fuzz/corpus/<target>/ and the texts.formulas
test checks it. Run alone: make_corpus.py FORMULA_TEXTS_PROGRAM.
"""
import subprocess
import sys
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"

EDGES = {
    "empty": "",
    "spaces": "   ",
    "tabs-and-spaces": "\t \t ",
    "tabs-between": "velocity\t\t100 5",
    "no-values": "velocity",
    "too-few": "velocity 100",
    "too-many": "velocity 100 5 7",
    "eleven-values": "velocity 1 2 3 4 5 6 7 8 9 10 11",
    "capitalised": "Velocity 100 5",
    "long-name": "x" * 40 + " 1",
    "name-past-63": "y" * 70,
    "newline-after-value": "hubble 5\n",
    "newline-in-name": "hubble\n 5",
    "carriage-return": "ohms_v 2 50\r",
    "length-255": "velocity 100 5" + " " * 241,
    "length-256": "velocity 100 5" + " " * 242,
    "length-255-with-pair": "velocity 100 5" + " " * 240 + "\U0001F600",
    "pair-as-value": "velocity 100 5 \U0001F600",
    "lone-high-surrogate": "\ud800velocity 100 5",
    "lone-low-surrogate": "velocity \udc00 5",
    "pair-in-name": "velo\U0001F600city 100 5",
    "accented-name": "v\u00e9locity 1 2",
    "superscript-value": "velocity 1\u00b2 2",
    "euro-name": "\u20ac 1",
    "cjk-name": "\u901f\u5ea6 1 2",
    "no-break-space": "velocity 100 5\u00a0",
    "help": "help",
    "help-word": "help velocity",
    "help-longest-line": "help bernoulli",
    "help-unknown": "help nosuch",
    "help-two-words": "help a b",
    "help-spaced": "  help  ",
    "help-newline": "help\n",
    "infinite-result": "period_freq 0",
    "overflow": "force_ma 1e200 1e200",
    "wide-fixed": "work 1e60 1",
    "out-of-range-value": "velocity 1e400 1",
    "negative-infinity": "velocity -1e308 1e-10",
    "nan": "velocity 0 0",
    "carnot-both-wide": "carnot_eff 1e-300 1e300",
    "thirty-digits": "velocity 123456789012345678901234567890 1",
    "embedded-nul": "velocity 100 5\0garbage",
    "suffix-letters": "ohms_v 2A 50",
    "not-a-number": "ohms_v abc 50",
    "exponents": "velocity 1e3 -2.5e-1",
    "leading-point": "velocity .5 .25",
    "comma-decimal": "velocity 1,5 2",
    "signs": "velocity +1 -1",
    "hexadecimal": "velocity 0x10 2",
    "inf-and-nan-words": "velocity inf nan",
}


def replace_seeds(files: dict) -> None:
    """Writes the seeds, and removes the other seeds of their folders."""
    for folder in {path.parent for path in files}:
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            if old not in files:
                old.unlink()
    for path, content in files.items():
        path.write_bytes(content)


def stale_seeds(files: dict) -> list:
    """The seeds that differ from `files`, and the other seeds of their folders."""
    stale = [path for path, content in files.items() if not path.is_file() or path.read_bytes() != content]
    for folder in {path.parent for path in files}:
        stale.extend(old for old in sorted(folder.iterdir()) if folder.is_dir() and old not in files)
    return stale


# Batch inputs for the tool's line reader, as bytes. Pieces of one byte, of a
# few bytes, and of one odd length each cut sequences and CRLFs differently.
BYTE_AT_A_TIME = b"\x00"
PIECES_1_3_2 = b"\x03\x01\x03\x02"
PIECES_7 = b"\x01\x07"
PIECES_EMPTY_AND_5 = b"\x02\x00\x05"

BATCHES = {
    "crlf": (PIECES_1_3_2, b"ohms_v 2 50\r\nvelocity 100 5\r\n\r\nhelp\r\n"),
    "carriage-returns": (BYTE_AT_A_TIME, b"a\rb\n\r\r\n\r\nend\r"),
    "lone-cr": (BYTE_AT_A_TIME, b"\r"),
    "comments-and-blanks": (PIECES_7, b"# a comment\n   \n\t# indented\n \t \nvelocity 100 5\n#\n \r\n"),
    "invalid-utf8": (PIECES_1_3_2, b"veloc\xFFty 1 2\n\x80\xBF\n\xC3\nohms_v\xC3\r\n\xFE\xF5 1\n\xC3#\n"),
    "nul-bytes": (PIECES_EMPTY_AND_5, b"ohms_v\x002 50\n\x00\n\x00# no comment\n \x00\n"),
    "overlong": (BYTE_AT_A_TIME, b"x\xC0\xAF\n\xE0\x80\xAF\n\xF0\x80\x80\xAF\n\xC1\xBF\n\xE0\x9F\xBF\n"),
    "surrogates": (PIECES_1_3_2, b"x\xED\xA0\x80\n\xED\xBF\xBF 1\n\xED\xA0\xBD\xED\xB8\x80\n\xED\x9F\xBF\n"),
    "four-byte": (PIECES_7, "velocity \U0001F600 5\n\U0010FFFF\n\U00010000 1\n".encode() + b"\xF4\x90\x80\x80\n\xF0\x9F\x98\n"),
    "two-and-three-byte": (PIECES_1_3_2, "v\u00e9locity 1 2\nvelocity 1\u00b2 2\n\u20ac 1\n\u901f\u5ea6 1 2\n".encode()),
    "length-255": (PIECES_7, ("velocity 100 5" + " " * 241 + "\n").encode()),
    "length-256": (PIECES_7, ("velocity 100 5" + " " * 242 + "\n").encode()),
    "long-line": (PIECES_EMPTY_AND_5, b"x" * 300 + b"\n" + b"# " + b"y" * 400 + b"\nvelocity 100 5\n"),
    "long-four-byte-line": (PIECES_1_3_2, "\U0001F600".encode() * 260 + b"\n"),
    "no-final-newline": (PIECES_1_3_2, b"ohms_v 2 50\nvelocity 100 5"),
    "cut-at-the-end": (BYTE_AT_A_TIME, b"ok\n\xF0\x9F"),
    "help": (PIECES_7, b"help\nhelp velocity\nhelp nosuch\nhelp a b\n  help  \n"),
}


def seed_files(formulas: list) -> dict:
    """Every seed file and its bytes, with `formulas` the typical command of each row."""
    seeds = {"formula-" + command.split()[0]: command for command in formulas}
    seeds.update({"edge-" + name: text for name, text in EDGES.items()})
    commands = {name: text.encode("utf-16-le", "surrogatepass") for name, text in seeds.items()}
    # An odd length: the last byte is no code unit.
    commands["edge-odd-length"] = "velocity 100 5".encode("utf-16-le") + b"\x35"
    batches = dict(BATCHES)
    batches["every-formula"] = (PIECES_7, "\n".join(formulas).encode() + b"\n")
    files = {CORPUS / "calc_physics_fuzzer" / f"{name}.utf16": content for name, content in commands.items()}
    files.update({CORPUS / "cli_line_fuzzer" / f"{name}.batch": pieces + text
                  for name, (pieces, text) in batches.items()})
    return files


def main() -> None:
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    formulas = subprocess.run([sys.argv[1], "commands"], capture_output=True, text=True, check=True).stdout
    replace_seeds(seed_files(formulas.splitlines()))


if __name__ == "__main__":
    main()
