"""A SIGINT stops each bulk call part way with KeyboardInterrupt, as Ctrl-C stops Python code."""

import subprocess
import sys

import pytest

# Each call would take seconds; the signal comes 50 ms in. The program says how
# each call ended, and how long after the signal it stopped.
_PROGRAM = '''
import os, signal, sys, threading, time
import kestrum_physics as kp

calls = {
    "calc_many": lambda: kp.calc_many(["ohms_v 2 50"] * 10_000_000),
    "calc_text": lambda: kp.calc_text("velocity 100 5\\n" * 10_000_000),
    "evaluate_many": lambda: kp.evaluate_many("ohms_v", [2.5] * 10_000_000, 50),
}
if sys.argv[1] == "numpy":
    import numpy
    calls = {"evaluate_many": lambda: kp.evaluate_many("ohms_v", numpy.broadcast_to(2.5, (100_000_000,)), 50)}
for name, call in calls.items():
    sent = []
    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Timer(0.05, interrupt).start()
    try:
        call()
        print(name, "finished")
    except KeyboardInterrupt:
        print(name, "interrupted", file=sys.stdout)
        print(name, f"{(time.perf_counter() - sent[0]) * 1e3:.1f} ms after the signal", file=sys.stderr)
'''


@pytest.mark.parametrize("columns, names", [("lists", ["calc_many", "calc_text", "evaluate_many"]),
                                            ("numpy", ["evaluate_many"])])
def test_sigint_stops_every_bulk_call(columns, names):
    if columns == "numpy":
        pytest.importorskip("numpy")
    done = subprocess.run([sys.executable, "-c", _PROGRAM, columns], capture_output=True, text=True, timeout=600)
    assert done.stdout == "".join(f"{name} interrupted\n" for name in names), done.stderr
    print(done.stderr)
