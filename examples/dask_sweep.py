"""Answers a file of commands on a Dask cluster, one answer a line, as kestrum-physics -f answers it.

The file is cut into partitions at line ends; each partition travels to a worker
as one string (one message, not a list of a million small objects), is answered
there with kestrum_physics.calc_text, by the tool's batch rules (a blank or
'#' line gets no answer, a CR before the line end is dropped, a NUL is a
character like another), and comes back as one string. The answers are written
in the order of the partitions, whichever worker finishes first, to a file
beside ANSWERS that takes its name only when every partition is answered: a
sweep that fails leaves no answers file, nor a partial one. Bytes that are no
UTF-8 are read as U+FFFD, as the tool reads them, which the library answers as '?'.

usage:
  python3 dask_sweep.py COMMANDS ANSWERS [--workers N] [--partition-bytes N]
  python3 dask_sweep.py COMMANDS ANSWERS --scheduler tcp://HOST:8786 [--partition-bytes N]

Without --scheduler the sweep starts a LocalCluster of N worker processes on
this machine, from this Python; with it, the same code runs on that cluster's
workers, each of which must import kestrum_physics (start them from the
environment the package is installed in: python -m dask worker ADDRESS).
"""

import argparse
import os
import signal
import sys
from collections import deque
from typing import Deque, Dict, Iterator, Optional

from dask.distributed import Client, Future, LocalCluster

# The status a SIGTERM asked for, once one came. The handler raises SystemExit,
# but a signal that lands while the interpreter runs a finalizer (a Future's
# __del__, say) has its exception printed and dropped, so the sweep's loop also
# checks this between partitions and before the answers take their name.
ended_by: Optional[int] = None


def end_on_signal(number: int, frame: object) -> None:
    global ended_by
    ended_by = 128 + number
    sys.exit(ended_by)


def stop_if_ended() -> None:
    if ended_by is not None:
        sys.exit(ended_by)


def answer_partition(text: str) -> str:
    """The answers to the lines of `text`, each followed by a line end."""
    import kestrum_physics

    return kestrum_physics.calc_text(text)


def package_on_worker() -> Optional[str]:
    """None where the worker imports kestrum_physics, else why not."""
    try:
        import kestrum_physics  # noqa: F401
    except ImportError as error:
        return f"{error} (its Python is {sys.executable})"
    return None


def partitions(path: str, partition_bytes: int) -> Iterator[str]:
    """The file's text in pieces of about `partition_bytes`, each ending at a line end."""
    first = True
    with open(path, "rb") as commands:
        rest = b""
        while True:
            block = commands.read(partition_bytes)
            if not block:
                break
            block = rest + block
            cut = block.rfind(b"\n") + 1
            if cut == 0:
                rest = block
                continue
            rest = block[cut:]
            yield piece(block[:cut], first)
            first = False
        if rest:
            yield piece(rest, first)


def piece(data: bytes, first: bool) -> str:
    text = data.decode("utf-8", "replace")
    # calc_text skips a byte-order mark that starts its text, as the tool skips
    # one that starts the file; one that starts a later partition is a line's
    # first character. A blank line before it, which gets no answer, keeps it so.
    return text if first or not text.startswith("\ufeff") else "\n" + text


def sweep(client: Client, commands_path: str, answers_path: str, partition_bytes: int) -> int:
    """Answers the file on the client's cluster; returns the number of partitions.

    A few partitions a worker are under way at a time, so that neither the
    client nor the cluster holds the whole file.
    """
    missing: Dict[str, Optional[str]] = client.run(package_on_worker)
    refused = {worker: why for worker, why in missing.items() if why is not None}
    if refused:
        raise SystemExit("dask_sweep.py: workers cannot import kestrum_physics; start them from the environment "
                         "it is installed in:\n" + "\n".join(f"  {w}: {why}" for w, why in sorted(refused.items())))
    in_flight = 4 * max(sum(client.nthreads().values()), 1)
    pending: Deque[Future] = deque()
    count = 0
    directory, name = os.path.split(os.path.abspath(answers_path))
    partial = os.path.join(directory, f".{name}.{os.getpid()}.partial")
    try:
        with open(partial, "x", encoding="utf-8", newline="\n") as answers:
            for text in partitions(commands_path, partition_bytes):
                stop_if_ended()
                # Sent straight to a worker, not through the scheduler's task graph.
                [partition] = client.scatter([text], hash=False)
                pending.append(client.submit(answer_partition, partition, pure=False))
                count += 1
                if len(pending) >= in_flight:
                    answers.write(pending.popleft().result())  # input order, whichever finished first
            while pending:
                stop_if_ended()
                answers.write(pending.popleft().result())
        stop_if_ended()
        os.replace(partial, answers_path)
    except BaseException:
        if os.path.exists(partial):
            os.remove(partial)
        raise
    return count


def positive(text: str) -> int:
    try:
        number = int(text)
    except ValueError:
        number = 0
    if number < 1:
        raise argparse.ArgumentTypeError(f"{text!r} is not a whole number of at least 1")
    return number


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").split("\n")[0])
    parser.add_argument("commands", help="the commands, one a line, in UTF-8")
    parser.add_argument("answers", help="where the answers go, one a line")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="a running scheduler's address, instead of a LocalCluster")
    where.add_argument("--workers", type=positive, default=os.cpu_count() or 1,
                       help="worker processes of the LocalCluster")
    parser.add_argument("--partition-bytes", type=positive, default=1 << 20, help="about this many bytes a partition")
    arguments = parser.parse_args()
    # A SIGTERM ends the sweep as Ctrl-C does, through the clean-up that removes the partial answers.
    signal.signal(signal.SIGTERM, end_on_signal)
    # A parent may start us with SIGTERM blocked (the mask is inherited across
    # exec); a handler it never reaches would let a stopped sweep run to the end.
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM})
    try:
        with open(arguments.commands, "rb"):
            pass
    except OSError as error:
        parser.error(f"cannot read {arguments.commands}: {error.strerror}")
    if not os.path.isdir(os.path.dirname(os.path.abspath(arguments.answers))):
        parser.error(f"no folder for {arguments.answers}")

    if arguments.scheduler:
        with Client(arguments.scheduler) as client:
            count = sweep(client, arguments.commands, arguments.answers, arguments.partition_bytes)
    else:
        with LocalCluster(n_workers=arguments.workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            count = sweep(client, arguments.commands, arguments.answers, arguments.partition_bytes)
    print(f"answered {count} partitions")


if __name__ == "__main__":
    main()
