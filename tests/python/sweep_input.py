"""Writes a file of commands for the sweep's test: every formula with values of
every notation, wrong counts, unknown and non-ASCII words, tabs, CRLF line
ends, over-long lines, NUL characters, control characters, and blank and
comment lines, which the tool skips.

usage: python3 sweep_input.py LINES FILE
"""

import random
import sys

import kestrum_physics


def main() -> None:
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(2026)
    rows = kestrum_physics.formulas()
    notations = [
        lambda: f"{rng.uniform(-1000, 1000):.6g}",
        lambda: str(rng.randint(-20, 5000)),
        lambda: f"{rng.uniform(0.1, 10):.3f}e{rng.randint(-30, 30)}",
        lambda: f"{rng.uniform(0, 1e15):.17g}",
        lambda: rng.choice(["0", "-0", "1e400", "2A", "abc", ".5", "5.", "1e-320"]),
    ]
    others = [
        lambda: "Velocity 1 2", lambda: "v\u00e9locit\u00e9 1 2", lambda: "\u20ac\U0001F600 1", lambda: "help",
        lambda: "help ohms_v", lambda: "ohms_v", lambda: "x" * 300, lambda: "ohms_v\t2\t50",
        lambda: "\0", lambda: "ohms_v 2\0 50", lambda: "", lambda: " \t ", lambda: "# a comment",
        lambda: "  #ohms_v 2 50", lambda: "\x1b[31mohms_v 1 2",
    ]
    with open(path, "w", encoding="utf-8", newline="") as lines:
        for i in range(count):
            if i % 20 == 19:
                command = rng.choice(others)()
            else:
                row = rows[rng.randrange(len(rows))]
                arity = len(row.values) + (rng.choice([-1, 1]) if i % 50 == 7 else 0)
                command = " ".join([row.word] + [rng.choice(notations)() for _ in range(arity)])
            lines.write(command + ("\r\n" if i % 97 == 0 else "\n"))


if __name__ == "__main__":
    main()
