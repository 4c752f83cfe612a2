"""Calls from several threads at once each get their own answers."""

import threading

from kestrum_physics import calc, calc_many, evaluate, evaluate_many


def test_threads_get_their_own_answers():
    threads = 8
    barrier = threading.Barrier(threads)
    failures = []

    def work(n):
        command = f"ohms_v {n} 50"
        answer = f"Voltage = {n * 50}.000000 V"
        many = [f"velocity {n * 10} {k + 1}" for k in range(5000)]
        many_answers = [f"Velocity = {n * 10 / (k + 1):.6f} m/s" for k in range(5000)]
        barrier.wait()
        for _ in range(200):
            if calc(command) != answer:
                failures.append((n, "calc"))
            if evaluate("ohms_v", n, 50) != n * 50:
                failures.append((n, "evaluate"))
        for _ in range(5):
            if calc_many(many) != many_answers:
                failures.append((n, "calc_many"))
            if list(evaluate_many("ohms_v", [n] * 1000, [50] * 1000)) != [n * 50.0] * 1000:
                failures.append((n, "evaluate_many"))

    workers = [threading.Thread(target=work, args=(n,)) for n in range(1, threads + 1)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert failures == []
