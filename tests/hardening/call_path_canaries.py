#!/usr/bin/env python3
"""No function a call runs through sets a stack canary.

usage: call_path_canaries.py OBJDUMP BINARY ROOTS RARE

Under -fstack-protector-strong a function that keeps a local array, takes the
address of a local or receives a result through memory writes a canary on
entry and checks it on return, calling __stack_chk_fail when it was
overwritten. The library and the tool keep such functions off the usual path
of a call. This disassembles BINARY with OBJDUMP, follows the direct calls and
jumps from every function whose name matches the regular expression ROOTS (the
entry, and the rows' compute functions, which are reached through pointers),
and fails naming each reachable function that calls __stack_chk_fail, with the
chain of calls that reaches it. Functions matching RARE are the rare paths
allowed a canary (hard number conversions, huge angles, hints): they are not
entered. Exit status 77 when the binary was built without the stack protector.
"""
import re
import subprocess
import sys

FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
BRANCH = re.compile(r"\s(?:call|jmp|j[a-z]{1,3}|b|bl)\s+[0-9a-f]+ <(.*)>$")
CHECK_FAIL = "__stack_chk_fail"


def disassembly(objdump, binary):
    """Each function's name and the names of the functions it branches to."""
    listing = subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", binary], check=True,
                             capture_output=True, text=True).stdout
    calls, current = {}, None
    for line in listing.splitlines():
        start = FUNCTION.match(line)
        if start:
            current = start.group(1)
            calls.setdefault(current, set())
            continue
        branch = BRANCH.search(line)
        if branch and current is not None:
            target = re.sub(r"\+0x[0-9a-f]+$", "", branch.group(1))
            target = re.sub(r"@plt$", "", target)
            if target != current:
                calls[current].add(target)
    return calls


def main():
    objdump, binary, roots, rare = sys.argv[1:5]
    calls = disassembly(objdump, binary)
    if not any(CHECK_FAIL in targets for targets in calls.values()):
        print(f"SKIPPED: {binary} calls no {CHECK_FAIL}: built without the stack protector")
        return 77
    root_pattern, rare_pattern = re.compile(roots), re.compile(rare)
    starts = sorted(name for name in calls if root_pattern.search(name))
    if not starts:
        print(f"FAIL: no function of {binary} matches {roots}")
        return 1
    # Breadth first, so that each chain printed is a shortest one.
    via = {name: None for name in starts}
    queue, faults = list(starts), []
    while queue:
        name = queue.pop(0)
        if CHECK_FAIL in calls.get(name, ()):
            chain, step = [], name
            while step is not None:
                chain.append(step)
                step = via[step]
            faults.append(" <- ".join(chain))
        for target in sorted(calls.get(name, ())):
            if target in calls and target not in via and not rare_pattern.search(target):
                via[target] = name
                queue.append(target)
    if faults:
        print(f"FAIL: functions on the call path of {binary} set a stack canary:")
        for fault in faults:
            print(f"  {fault}")
        return 1
    print(f"{binary}: none of the {len(via)} functions reached from {len(starts)} entries sets a stack canary")
    return 0


if __name__ == "__main__":
    sys.exit(main())
