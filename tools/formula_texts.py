#!/usr/bin/env python3
"""Keeps every committed text that names the formulas in step with the rows.

usage: formula_texts.py check|write SOURCE_DIR GENERATOR [EMULATOR...]

GENERATOR is the formula_texts program (tools/formula_texts.cpp), run under
EMULATOR when given. In each text file of the source tree (the files git
knows, else every file outside build folders):

- a region from a line holding "formulas: begin KIND" to the next line holding
  "formulas: end", in whatever comment the file's language has, holds the
  program's KIND text; in a "count" region every number is the row count;
- anywhere else, a number written before "formulas", "physics formulas" or
  "rows in catalogue order" (or "in the listing's order") is the row count,
  and one before "categories", in figures or words, the category count;

and the fuzz targets' formula seeds (fuzz/make_corpus.py) hold a typical
command of every row. "check" names each stale file and the command that
regenerates it; "write" rewrites them.
"""
import os
import re
import subprocess
import sys
from pathlib import Path

REGENERATE = "cmake --build --preset test --target regenerate"
# A marker quoted in prose (`formulas: end`) is none.
BEGIN = re.compile(r"formulas: begin ([a-z]+)\b(?!`)")
END = re.compile(r"formulas: end\b(?!`)")
# "N formulas", "N physics formulas", "the N rows in catalogue order"; not the
# last group of a number written in groups ("65 536 rows").
COUNT = re.compile(r"(?<![\w.,])(?<!\d )\d+(?=(?: physics)? formulas\b| rows in (?:catalogue|the listing))")
NUMBER = re.compile(r"(?<![\w.])\d+(?![\w.])")
NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                "twelve"]
CATEGORIES = re.compile(r"(?<![\w.,])(\d+|" + "|".join(NUMBER_WORDS) + r")(?= categories\b)", re.IGNORECASE)
SKIPPED_FOLDERS = {".git", "node_modules", "__pycache__"}


def source_files(root: Path):
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
        names = sorted({name for name in listed.decode().split("\0") if name})
        return [root / name for name in names if (root / name).is_file()]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, subfolders, names in os.walk(root):
            # Build trees (the presets' build/, a package build's obj-*) hold copies, not sources.
            subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS and not d.startswith("build")
                                   and not (Path(folder) / d / "CMakeCache.txt").exists())
            files.extend(Path(folder) / name for name in sorted(names))
        return files


def read_text(path: Path):
    try:
        data = path.read_bytes()
        return None if b"\0" in data else data.decode("utf-8")
    except (OSError, UnicodeDecodeError):
        return None


class Generator:
    def __init__(self, command):
        self.command = command
        self.texts = {}

    def text(self, kind: str) -> str:
        if kind not in self.texts:
            run = subprocess.run(self.command + [kind], capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"formula_texts: {' '.join(self.command)} {kind} failed: {run.stderr.strip()}")
            self.texts[kind] = run.stdout
        return self.texts[kind]


def same_form(number: str, value: int) -> str:
    """`value` written as `number` is: in figures, or as a word in the same case."""
    if number.isdigit() or value >= len(NUMBER_WORDS):
        return str(value)
    word = NUMBER_WORDS[value]
    return word.capitalize() if number[0].isupper() else word


def regenerated(text: str, generator: Generator, count: str, categories: int, where: str):
    """The text with its regions and counts made from the rows, and what changed."""
    lines = text.splitlines(keepends=True)
    out, changes, at = [], [], 0
    while at < len(lines):
        line = lines[at]
        begin = BEGIN.search(line)
        if not begin:
            new = CATEGORIES.sub(lambda number: same_form(number[1], categories), COUNT.sub(count, line))
            if new != line:
                changes.append(f"line {at + 1} gives another count of rows or categories than the catalogue's")
            out.append(new)
            at += 1
            continue
        end = next((i for i in range(at + 1, len(lines)) if END.search(lines[i])), None)
        if end is None:
            sys.exit(f"formula_texts: {where}, line {at + 1}: the region '{begin[1]}' has no 'formulas: end'")
        old = "".join(lines[at + 1:end])
        new = NUMBER.sub(count, old) if begin[1] == "count" else generator.text(begin[1])
        if new != old:
            changes.append(f"the region '{begin[1]}' at line {at + 1} is stale")
        out.extend([line, new, lines[end]])
        at = end + 1
    return "".join(out), changes


def main() -> int:
    if len(sys.argv) < 4 or sys.argv[1] not in ("check", "write"):
        sys.exit(__doc__)
    mode, root = sys.argv[1], Path(sys.argv[2]).resolve()
    generator = Generator([*sys.argv[4:], sys.argv[3]])
    count = generator.text("count").strip()
    categories = int(generator.text("categories"))
    stale = []
    for path in source_files(root):
        text = read_text(path)
        if text is None or ("formula" not in text):
            continue
        where = str(path.relative_to(root))
        new, changes = regenerated(text, generator, count, categories, where)
        if changes:
            stale.extend(f"{where}: {change}" for change in changes)
            if mode == "write":
                path.write_text(new, encoding="utf-8")

    sys.path.insert(0, str(root / "fuzz"))
    import make_corpus
    seeds = make_corpus.seed_files(generator.text("commands").splitlines())
    stale.extend(f"{path.relative_to(root)}: the fuzz seed is stale" for path in make_corpus.stale_seeds(seeds))
    if mode == "write":
        make_corpus.replace_seeds(seeds)

    if mode == "check" and stale:
        print("Texts that name the formulas disagree with the rows:", *stale, sep="\n  ")
        print(f"Regenerate them with: {REGENERATE}")
        return 1
    if mode == "write":
        print(f"{len(stale)} texts regenerated" if stale else "every text that names the formulas was current")
    else:
        print(f"every text that names the formulas agrees with the {count} rows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
