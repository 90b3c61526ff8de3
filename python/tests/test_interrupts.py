"""Other threads run while the calls roll, and Ctrl-C stops every call."""

import os
import subprocess
import sys
import threading
import time

import namedice
import pytest


def ticks_during(call):
    """The times at which a pure-Python thread ran while `call` ran."""
    ticks = []
    running = threading.Event()
    done = threading.Event()

    def tick():
        running.set()
        while not done.is_set():
            ticks.append(time.perf_counter())

    thread = threading.Thread(target=tick)
    thread.start()
    running.wait()
    start = time.perf_counter()
    call()
    end = time.perf_counter()
    done.set()
    thread.join()
    return [t for t in ticks if start < t < end], end - start


@pytest.mark.parametrize(
    "call",
    [
        lambda: namedice.names(1_000_000, seed=1),
        lambda: namedice.full_names(1_000_000, seed=1),
        lambda: namedice.records(range(0, 2**40, 2**20), seed=1),
        lambda: namedice.names(300_000, seed=1, given=2, surnames=2, unique=True),
    ],
    ids=["names", "full_names", "records", "unique names"],
)
def test_another_thread_runs_while_a_call_rolls(call):
    ticks, seconds = ticks_during(call)
    # The thread runs in many stretches spread over the call, not once at
    # its end: ticks in each quarter of it.
    quarters = {int((t - ticks[0]) * 4 / seconds) for t in ticks} if ticks else set()
    assert len(quarters) >= 3, (len(ticks), seconds)


# Each runs far longer than a second without an interrupt.
LONG_CALLS = {
    "names": "namedice.names(30_000_000, seed=1)",
    "full_names": "namedice.full_names(30_000_000, seed=1)",
    "iter_names": "for _ in namedice.iter_names(seed=1): pass",
    "records": "namedice.records(range(30_000_000), seed=1)",
    "records of a shape that reaches the limit": (
        "namedice.records(range(0, 2**40, 2**20), seed=1, given=20)"),
    "unique records": "namedice.records([2**29 - 1], seed=1, given=2, surnames=2, unique=True)",
    "record after a long skip": "namedice.record(2**64 - 1, seed=1, given=20)",
    "names after a long skip": "namedice.names(2, given=20, skip=2**64 - 1)",
    "write": "namedice.write(open(os.devnull, 'wb'), 10**10, seed=1)",
    "write after a long skip": "namedice.write(open(os.devnull, 'wb'), 1, given=20, skip=2**64 - 1)",
    "unique write after a long skip": (
        "namedice.write(open(os.devnull, 'wb'), 1, given=2, surnames=2, unique=True, skip=2**29 - 1)"),
    "skip": "namedice.Dice(1).skip(2**64 - 1, given=20)",
}

# Sends SIGINT 0.3 s into the call and prints how long the call took to
# raise KeyboardInterrupt after it.
HARNESS = """
import os, signal, sys, threading, time
import namedice
# Python leaves SIGINT ignored where it started so (a job put in the
# background by a shell without job control): take it back.
signal.signal(signal.SIGINT, signal.default_int_handler)
sent = []
def interrupt():
    sent.append(time.perf_counter())
    os.kill(os.getpid(), signal.SIGINT)
threading.Timer(0.3, interrupt).start()
try:
    {call}
except KeyboardInterrupt:
    print(time.perf_counter() - sent[0])
else:
    print("not interrupted")
"""


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=LONG_CALLS.keys())
def test_ctrl_c_stops_a_call_promptly(call):
    done = subprocess.run(
        [sys.executable, "-c", HARNESS.format(call=call)],
        capture_output=True, text=True, timeout=120, check=False,
    )
    assert done.returncode == 0, done.stderr
    # Within milliseconds natively (bench/python prints how long); the
    # bound leaves room for a loaded machine and the sanitizers. Without a
    # look for signals these calls ran for minutes.
    assert float(done.stdout) < 1.0, done.stdout
