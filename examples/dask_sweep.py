"""Answers a file of commands on a Dask cluster: one answer a line, in input order.

The file is cut into partitions at line ends; each partition travels to a worker
as one string (one message, not a list of a million small objects), is answered
there with kestrum_physics.calc_many, and comes back as one string. The answers
are written in the order of the partitions, whichever worker finishes first.

Every line is answered, a blank one too (with the library's invalid-format
text); a CR before a line end is dropped, as the tool drops it. Bytes that are
no UTF-8 become U+FFFD, which the library answers as '?'.

usage:
  python3 dask_sweep.py COMMANDS ANSWERS [--workers N] [--partition-bytes N]
  python3 dask_sweep.py COMMANDS ANSWERS --scheduler tcp://HOST:8786

Without --scheduler the sweep starts a LocalCluster of N worker processes on
this machine; with it, the same code runs on that cluster's workers, each of
which needs the kestrum_physics wheel installed.
"""

import argparse
import os
from collections import deque
from typing import Deque, Iterator, List

from dask.distributed import Client, Future, LocalCluster


def answer_partition(text: str) -> str:
    """The answers to the lines of `text`, each followed by a line end."""
    import kestrum_physics

    lines: List[str] = text.split("\n")
    if lines[-1] == "":
        lines.pop()  # after the last line end
    commands = [line[:-1] if line.endswith("\r") else line for line in lines]
    answers = kestrum_physics.calc_many(commands)
    return "\n".join(answers) + "\n" if answers else ""


def partitions(path: str, partition_bytes: int) -> Iterator[str]:
    """The file's text in pieces of about `partition_bytes`, each ending at a line end."""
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
            yield block[:cut].decode("utf-8", "replace")
        if rest:
            yield rest.decode("utf-8", "replace")


def sweep(client: Client, commands_path: str, answers_path: str, partition_bytes: int) -> int:
    """Answers the file on the client's cluster; returns the number of partitions.

    A few partitions a worker are under way at a time, so that neither the
    client nor the cluster holds the whole file.
    """
    in_flight = 4 * max(sum(client.nthreads().values()), 1)
    pending: Deque[Future] = deque()
    count = 0
    with open(answers_path, "w", encoding="utf-8", newline="\n") as answers:
        for text in partitions(commands_path, partition_bytes):
            # Sent straight to a worker, not through the scheduler's task graph.
            [partition] = client.scatter([text], hash=False)
            pending.append(client.submit(answer_partition, partition, pure=False))
            count += 1
            if len(pending) >= in_flight:
                answers.write(pending.popleft().result())  # input order, whichever finished first
        while pending:
            answers.write(pending.popleft().result())
    return count


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("commands", help="the commands, one a line, in UTF-8")
    parser.add_argument("answers", help="where the answers go, one a line")
    parser.add_argument("--scheduler", help="a running scheduler's address, instead of a LocalCluster")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1, help="worker processes of the LocalCluster")
    parser.add_argument("--partition-bytes", type=int, default=1 << 20, help="about this many bytes a partition")
    arguments = parser.parse_args()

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
