"""Speed of the installed package against C, on a million commands, each figure beside its yardstick in one run.

Prints, per command or row: CalcPhysics called from C over the commands (the
yardstick); calc_many, against its floor (that C loop plus making the same
million str objects from one bytes blob of the answers, which any API that
returns a list of str pays); calc_text over the same commands as one text,
against the C loop; evaluate_many from NumPy arrays and from lists, against
the library's own C loop over the compute (one call a formula over whole
columns); calc one at a time from one thread and from eight; and how long each
bulk call takes to stop at a SIGINT. Each time is the best of five runs, what a
call returns being dropped after the clock stops.

usage: python speed.py NATIVE_BUILD_DIR
  NATIVE_BUILD_DIR is the CMake tree the wheel was built in (build/python-native),
  where the yardstick is built.
"""

import ctypes
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

import kestrum_physics
from kestrum_physics import _native

COMMANDS = 1_000_000
ONE_AT_A_TIME = 200_000
THREADS = 8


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
    dropped after the clock stops: the C yardstick frees nothing."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        best = min(best, time.perf_counter() - start)
        del result
    return best


def c_loop_over_calc_physics(build, commands):
    subprocess.run(["cmake", "--build", build, "--target", "kestrum_python_native_timer"], check=True,
                   stdout=subprocess.DEVNULL)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as lines:
        lines.write("\n".join(commands) + "\n")
    try:
        timer = os.path.join(build, "python", "native_calls")
        return float(subprocess.run([timer, lines.name], check=True, capture_output=True, text=True).stdout)
    finally:
        os.unlink(lines.name)


def columns_of(commands):
    """The commands that are results, as columns of values per formula word."""
    rows = {row.word: row for row in kestrum_physics.formulas()}
    columns = {}
    for command in commands:
        words = command.split(" ")
        row = rows.get(words[0])
        if row is not None and len(words) - 1 == len(row.values):
            table = columns.setdefault(row.word, [[] for _ in row.values])
            for column, value in zip(table, words[1:]):
                column.append(float(value))
    return columns


def c_loop_over_compute(numpy, arrays):
    """The library's loop over the compute, one ctypes call a formula over whole contiguous columns."""
    calls = []
    for word, values in arrays.items():
        rows = len(values[0])
        counts = 2 if isinstance(kestrum_physics.evaluate(word, *([1.0] * len(values))), tuple) else 1
        outputs = [numpy.empty(rows) for _ in range(counts)]
        addresses = (ctypes.c_void_p * len(values))(*[v.ctypes.data for v in values])
        second = outputs[1].ctypes.data if counts == 2 else None
        calls.append((word.encode(), addresses, len(values), rows, outputs[0].ctypes.data, second, outputs))
    text = ctypes.c_char_p()
    function = _native.bulk.kestrum_evaluate_many

    def run():
        for word, addresses, count, rows, first, second, _ in calls:
            function(word, addresses, count, rows, first, second, ctypes.byref(text))

    return best_of(5, run)


def calc_from_threads(commands, threads):
    """Seconds a calc call takes, all of `threads` threads calling it at once on their share."""
    calc = kestrum_physics.calc
    barrier = threading.Barrier(threads + 1)
    share = commands[:ONE_AT_A_TIME // threads]

    def work():
        barrier.wait()
        for c in share:
            calc(c)
        barrier.wait()

    best = float("inf")
    for _ in range(5):
        workers = [threading.Thread(target=work) for _ in range(threads)]
        for worker in workers:
            worker.start()
        barrier.wait()
        start = time.perf_counter()
        barrier.wait()
        best = min(best, time.perf_counter() - start)
        for worker in workers:
            worker.join()
    return best / (len(share) * threads)


def stop_latency(call):
    """Seconds from a SIGINT to the KeyboardInterrupt out of `call`, the signal sent 50 ms into it."""
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.05, interrupt)
    timer.start()
    try:
        call()
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    finally:
        timer.cancel()
    return None  # finished before the signal


def main():
    build = os.path.abspath(sys.argv[1])
    commands = mixed_commands(COMMANDS)
    native = c_loop_over_calc_physics(build, commands)

    calc_many = best_of(5, lambda: kestrum_physics.calc_many(commands)) * 1e9 / COMMANDS
    blob = "\0".join(kestrum_physics.calc_many(commands)).encode("utf-8")
    strings = best_of(5, lambda: str(blob, "utf-8").split("\0")) * 1e9 / COMMANDS
    floor = native + strings

    text = "\n".join(commands) + "\n"
    calc_text = best_of(5, lambda: kestrum_physics.calc_text(text)) * 1e9 / COMMANDS

    columns = columns_of(commands)
    rows = sum(len(c[0]) for c in columns.values())

    def evaluate_all(table):
        return lambda: [kestrum_physics.evaluate_many(word, *values) for word, values in table.items()]

    evaluate_lists = best_of(5, evaluate_all(columns)) * 1e9 / rows
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None:
        arrays = {word: [numpy.array(c) for c in values] for word, values in columns.items()}
        evaluate_arrays = best_of(5, evaluate_all(arrays)) * 1e9 / rows
        compute = c_loop_over_compute(numpy, arrays) * 1e9 / rows

    calc = kestrum_physics.calc
    some = commands[:ONE_AT_A_TIME]
    one_thread = best_of(5, lambda: [calc(c) for c in some]) * 1e9 / len(some)
    many_threads = calc_from_threads(commands, THREADS) * 1e9

    bulk = {
        "calc_many": lambda: kestrum_physics.calc_many(commands * 20),
        "calc_text": lambda: kestrum_physics.calc_text(text * 20),
        "evaluate_many, lists": lambda: kestrum_physics.evaluate_many("ohms_v", [2.5] * 20_000_000, 50),
    }
    if numpy is not None:
        bulk["evaluate_many, arrays"] = lambda: kestrum_physics.evaluate_many(
            "ohms_v", numpy.broadcast_to(2.5, (100_000_000,)), 50)
    latencies = {name: stop_latency(call) for name, call in bulk.items()}

    print(f"CalcPhysics from C:                {native:7.1f} ns per command, the yardstick")
    print(f"calc_many:                         {calc_many:7.1f} ns  ({calc_many / native:.2f}x the C loop, "
          f"{calc_many / floor:.2f}x its floor)")
    print(f"  its floor, the C loop and making the answers str from one blob: {floor:.1f} ns "
          f"(of which the str {strings:.1f} ns)")
    print(f"calc_text:                         {calc_text:7.1f} ns  ({calc_text / native:.2f}x the C loop)")
    if numpy is not None:
        print(f"the library's C loop over the compute: {compute:5.1f} ns per row")
        print(f"evaluate_many, NumPy arrays:       {evaluate_arrays:7.1f} ns  ({evaluate_arrays / compute:.2f}x "
              "the C loop over the compute)")
        print(f"evaluate_many, lists:              {evaluate_lists:7.1f} ns  ({evaluate_lists / compute:.2f}x)")
    else:
        print(f"evaluate_many, lists:              {evaluate_lists:7.1f} ns per row")
    print(f"calc from 1 thread:                {one_thread:7.1f} ns per call")
    print(f"calc from {THREADS} threads at once:       {many_threads:7.1f} ns per call  "
          f"({many_threads / one_thread:.2f}x one thread's)")
    for name, latency in latencies.items():
        shown = "finished before the signal" if latency is None else f"{latency * 1e3:.1f} ms"
        print(f"stopped by SIGINT, {name + ':':22} {shown}")


if __name__ == "__main__":
    main()
