"""The Windows tool's prompt at a console, under wine on a pseudo-terminal:
Ctrl-Z then Enter leaves it with status 0, where Ctrl-D is a character like
any other (answered as an unknown formula).

usage: console_prompt_test.py RUNNER... -- TOOL
"""
import os
import pty
import select
import sys
import termios
import time

separator = sys.argv.index("--")
command = sys.argv[1:separator] + [sys.argv[separator + 1]]


def session(keys_after_answer, then_shown=None):
    """Types a command, then `keys_after_answer`, and once `then_shown` is
    shown (when given) quit; returns what the terminal showed and the exit
    status (None when the tool did not end)."""
    # The terminal's suspend key would stop wine instead of reaching the console.
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("sh", ["sh", "-c", 'stty susp undef; exec "$@"', "sh"] + command)
    shown = b""

    def wait_for(text, seconds=60):
        nonlocal shown
        end = time.time() + seconds
        while text not in shown and time.time() < end:
            if select.select([fd], [], [], 0.2)[0]:
                try:
                    shown += os.read(fd, 4096)
                except OSError:  # the terminal closed: the tool has ended
                    break
        return text in shown

    def wait_for_key_mode(seconds=60):
        # Keys typed while the terminal still reads whole lines would be the
        # terminal's line, not keys for the console: wait for wine's raw mode.
        end = time.time() + seconds
        while termios.tcgetattr(fd)[3] & termios.ICANON and time.time() < end:
            time.sleep(0.1)
        return not termios.tcgetattr(fd)[3] & termios.ICANON

    status = None
    if wait_for(b"physics>") and wait_for_key_mode():
        os.write(fd, b"ohms_v 2 50\r\n")
        if wait_for(b"Voltage = 100.000000 V"):
            os.write(fd, keys_after_answer)
            if then_shown is not None and wait_for(then_shown):
                os.write(fd, b"quit\r\n")
            end = time.time() + 30
            while status is None and time.time() < end:
                done, code = os.waitpid(pid, os.WNOHANG)
                if done:
                    status = os.waitstatus_to_exitcode(code)
                elif select.select([fd], [], [], 0.2)[0]:
                    try:
                        shown += os.read(fd, 4096)
                    except OSError:
                        pass
    if status is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(fd)
    return shown.decode("utf-8", "replace"), status


failures = 0
shown, status = session(b"\x1a\r\n")
if status != 0:
    print(f"FAIL Ctrl-Z then Enter did not leave the prompt (status {status}):\n{shown}")
    failures += 1
unknown = b"Unknown formula: ?Type 'help' for available formulas"
shown, status = session(b"\x04\r\n", unknown)
if status != 0 or unknown.decode() not in shown:
    print(f"FAIL Ctrl-D was not a character at the Windows prompt (status {status}):\n{shown}")
    failures += 1
sys.exit(1 if failures else 0)
