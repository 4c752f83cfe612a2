"""Prints what the package gives for calls whose meaning once hung on whether
NumPy was installed: run with and without it, the two outputs are equal."""

import sys

import kestrum_physics as kp


def show(call: str) -> None:
    try:
        result = eval(call, {"kp": kp})
    except Exception as error:  # the kind and text of the refusal are what is compared
        result = f"{type(error).__name__}: {error}"
    print(f"{call} -> {result!r}")


for call in [
    'kp.calc("ohms_v 2 50")',
    'kp.calc("\\ud83d\\ude00")',
    'kp.evaluate("carnot_eff", 500, 300)',
    'kp.evaluate_many("ohms_v", "12", "34")',
    'kp.evaluate_many("ohms_v", [1], [None])',
    'kp.evaluate_many("ohms_v", [1, 2], 50)',
    'kp.evaluate_many("ohms_v", 1, 2)',
    'kp.evaluate_many("ohms_v", (x for x in [1, 2]), [3, 4])',
    'kp.evaluate_many("ohms_v", [1, 2], [3, 4]) + kp.evaluate_many("ohms_v", [1, 2], [3, 4])',
    'kp.evaluate_many("carnot_eff", [500], [300])',
    'kp.suggest("velocty")',
    'kp.calc_many("ohms_v 2 50")',
    'kp.calc_text("ohms_v 2 50\\n\\0 1\\n")',
]:
    show(call)
print("numpy imported:", "numpy" in sys.modules)
