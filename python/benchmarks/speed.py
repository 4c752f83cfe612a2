"""Speed of the installed package against the C library, on a million commands.

Prints, per command: CalcPhysics called from C (the yardstick), calc_many,
evaluate_many (the same commands as columns per formula, from lists and, where
NumPy is installed, from arrays), calc one at a time, and a bare ctypes call to
CalcPhysics; and what making a million answers into Python strings costs by
itself (splitting one text of them), the minor page faults of the fresh memory
they take, and dropping them afterwards. Each figure is the best of five runs,
what a call returns being dropped after the clock stops.

usage: python speed.py NATIVE_BUILD_DIR
  NATIVE_BUILD_DIR is the CMake tree the wheel was built in (build/python-native),
  where the yardstick and the shared library are built.
"""

import ctypes
import mmap
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

import kestrum_physics

COMMANDS = 1_000_000
ONE_AT_A_TIME = 200_000


def mixed_commands(count):
    """Every formula with everyday values, and one command in fifty a usage, an unknown word or empty."""
    rng = random.Random(1)
    rows = kestrum_physics.formulas()
    others = ["ohms_v 2", "frobnicate 1 2", ""]
    commands = []
    for i in range(count):
        if i % 50 == 49:
            commands.append(others[i % 3])
            continue
        row = rows[i % len(rows)]
        values = " ".join(f"{rng.uniform(0.5, 900):.4g}" for _ in row.values)
        commands.append(f"{row.word} {values}")
    return commands


def best_of(runs, work):
    """The shortest of `runs` calls of `work`, in seconds. What it returns is
    dropped after the clock stops: the C yardstick frees nothing, and freeing
    the answers is timed by itself."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        best = min(best, time.perf_counter() - start)
        del result
    return best


def freeing(runs, make):
    """The shortest time of dropping what `make` returns, in seconds."""
    best = float("inf")
    for _ in range(runs):
        made = make()
        start = time.perf_counter()
        del made
        best = min(best, time.perf_counter() - start)
    return best


def page_fault_seconds():
    """What the first touch of a fresh page of memory costs here, a minor page
    fault: each page of a new mapping touched twice, the second time to take
    away the loop's own cost."""
    pages = 16384
    memory = mmap.mmap(-1, pages * mmap.PAGESIZE)
    touches = []
    for _ in range(2):
        start = time.perf_counter()
        for offset in range(0, pages * mmap.PAGESIZE, mmap.PAGESIZE):
            memory[offset] = 1
        touches.append(time.perf_counter() - start)
    memory.close()
    return (touches[0] - touches[1]) / pages


def minor_faults():
    return resource.getrusage(resource.RUSAGE_SELF).ru_minflt


def main():
    build = os.path.abspath(sys.argv[1])
    subprocess.run(["cmake", "--build", build, "--target", "kestrum_python_native_timer"], check=True,
                   stdout=subprocess.DEVNULL)
    commands = mixed_commands(COMMANDS)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as lines:
        lines.write("\n".join(commands) + "\n")
    try:
        timer = os.path.join(build, "python", "native_calls")
        native = float(subprocess.run([timer, lines.name], check=True, capture_output=True, text=True).stdout)
    finally:
        os.unlink(lines.name)

    calc_many = best_of(5, lambda: kestrum_physics.calc_many(commands)) * 1e9 / COMMANDS
    calc_many_freed = freeing(5, lambda: kestrum_physics.calc_many(commands)) * 1e9 / COMMANDS
    faults_before = minor_faults()
    answers = kestrum_physics.calc_many(commands)
    calc_many_faults = (minor_faults() - faults_before) / COMMANDS
    del answers

    columns = {}
    for command in commands:
        words = command.split(" ")
        row = next((r for r in kestrum_physics.formulas() if r.word == words[0]), None)
        if row is not None and len(words) - 1 == len(row.values):
            columns.setdefault(row.word, [[] for _ in row.values])
            for column, value in zip(columns[row.word], words[1:]):
                column.append(float(value))
    evaluated = sum(len(c[0]) for c in columns.values())

    def evaluate_all(table):
        return lambda: [kestrum_physics.evaluate_many(word, *values) for word, values in table.items()]

    evaluate_lists = best_of(5, evaluate_all(columns)) * 1e9 / evaluated
    evaluate_arrays = None
    numpy = kestrum_physics._api.numpy
    if numpy is not None:
        arrays = {word: [numpy.array(c) for c in values] for word, values in columns.items()}
        evaluate_arrays = best_of(5, evaluate_all(arrays)) * 1e9 / evaluated
        # lists of floats back, as without NumPy
        kestrum_physics._api.numpy = None
        evaluate_lists = best_of(5, evaluate_all(columns)) * 1e9 / evaluated
        kestrum_physics._api.numpy = numpy

    answers_text = "\0".join(kestrum_physics.calc_many(commands))
    strings = best_of(5, lambda: answers_text.split("\0")) * 1e9 / COMMANDS

    some = commands[:ONE_AT_A_TIME]
    calc = kestrum_physics.calc
    one_at_a_time = best_of(5, lambda: [calc(c) for c in some]) * 1e9 / len(some)

    library = ctypes.CDLL(os.path.join(build, "libKestrumCalculatorPhysics.so"))
    calc_physics = library.CalcPhysics
    calc_physics.restype = ctypes.c_void_p
    calc_physics.argtypes = [ctypes.c_char_p]
    wide = [c.encode("utf-16-le") + b"\0\0" for c in some]
    bare = best_of(5, lambda: [calc_physics(w) for w in wide]) * 1e9 / len(some)

    def against_c(nanoseconds):
        return f"{nanoseconds:7.1f} ns per command  ({nanoseconds / native:.2f}x)"

    print(f"CalcPhysics from C:             {native:7.1f} ns per command")
    print(f"calc_many:                      {against_c(calc_many)}")
    print(f"  of which making the answers Python strings: {strings:.1f} ns")
    print(f"  minor page faults per command: {calc_many_faults:.4f}, each {page_fault_seconds() * 1e6:.2f} us here")
    print(f"  dropping the list of answers afterwards: {calc_many_freed:.1f} ns per command")
    if evaluate_arrays is not None:
        print(f"evaluate_many, NumPy arrays:    {against_c(evaluate_arrays)}")
    print(f"evaluate_many, lists:           {against_c(evaluate_lists)}")
    print(f"calc, one at a time:            {one_at_a_time:7.1f} ns per call")
    print(f"bare ctypes call to CalcPhysics: {bare:6.1f} ns per call")


if __name__ == "__main__":
    main()
