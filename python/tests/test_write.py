"""write() to files: the file's errors, interrupts and short writes."""

import io
import os
import signal

import namedice
import pytest


def test_a_closed_file_is_refused():
    closed = io.BytesIO()
    closed.close()
    with pytest.raises(ValueError, match="closed"):
        namedice.write(closed, 10, seed=1)


def test_a_refused_unique_write_leaves_the_file_as_it_was(tmp_path):
    path = tmp_path / "kept.txt"
    path.write_bytes(b"precious\n")
    with pytest.raises(ValueError, match="271 distinct names"):
        namedice.write(path, 300, seed=1, gender="none", unique=True)
    assert path.read_bytes() == b"precious\n"


class TakesNothing:
    def write(self, data):
        return 0


def test_a_file_that_takes_nothing_raises_instead_of_losing_names():
    with pytest.raises(OSError, match="took none"):
        namedice.write(TakesNothing(), 10, seed=1)


def test_a_raw_file_that_would_block_raises_blocking_io_error():
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    try:
        with open(writer, "wb", buffering=0) as raw, pytest.raises(BlockingIOError):
            namedice.write(raw, 100000, seed=1)  # far more than a pipe holds
    finally:
        os.close(reader)


def test_a_read_only_file_raises_its_error(tmp_path):
    path = tmp_path / "names.txt"
    path.write_bytes(b"kept")
    with open(path, "rb") as read_only, pytest.raises(OSError):
        namedice.write(read_only, 10, seed=1)
    assert path.read_bytes() == b"kept"


def test_a_full_device_raises_its_error():
    if not os.path.exists("/dev/full"):
        pytest.skip("no /dev/full")
    with pytest.raises(OSError) as raised:
        with open("/dev/full", "wb", buffering=0) as full:
            namedice.write(full, 10, seed=1)
    assert raised.value.errno == 28  # ENOSPC


class Recorder:
    """A file whose write takes a part of each block, or raises on a call."""

    def __init__(self, raise_on=None, error=KeyboardInterrupt, at_most=None):
        self.blocks = []
        self.raise_on = raise_on
        self.error = error
        self.at_most = at_most

    def write(self, data):
        self.blocks.append(bytes(data))
        if len(self.blocks) == self.raise_on:
            raise self.error()
        if self.at_most is not None:
            self.blocks[-1] = self.blocks[-1][: self.at_most]
            return len(self.blocks[-1])
        return len(data)


@pytest.mark.parametrize("unique", [False, True])
def test_an_error_of_write_stops_the_run(unique):
    recorder = Recorder(raise_on=3)
    with pytest.raises(KeyboardInterrupt):
        namedice.write(recorder, 10**7, seed=1, unique=unique, gender="mixed", given=2, surnames=2)
    assert len(recorder.blocks) == 3
    recorder = Recorder(raise_on=1, error=lambda: OSError(5, "gone"))
    with pytest.raises(OSError, match="gone"):
        namedice.write(recorder, 10**6, seed=1, unique=unique, given=2, surnames=2)
    assert len(recorder.blocks) == 1


def test_a_signal_stops_a_long_write():
    # The blocks go through a pipe to a thread that sends SIGINT once it has
    # read the first: only the writer's own check of signals can stop the
    # run, as no Python code runs in the main thread meanwhile.
    import functools
    import threading
    import types

    read_end, write_end = os.pipe()
    received = []

    def drain():
        while True:
            data = os.read(read_end, 1 << 16)
            if not data:
                return
            if not received:
                os.kill(os.getpid(), signal.SIGINT)
            received.append(len(data))

    reader = threading.Thread(target=drain)
    reader.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            pipe = types.SimpleNamespace(write=functools.partial(os.write, write_end))
            namedice.write(pipe, 10**9, seed=1)
    finally:
        os.close(write_end)
        reader.join()
        os.close(read_end)
    # 10**9 names are some 12 GB.
    assert 0 < sum(received) < 10**9


def test_short_writes_are_completed():
    recorder = Recorder(at_most=1000)
    namedice.write(recorder, 30000, seed=4, format="csv")
    whole = io.BytesIO()
    namedice.write(whole, 30000, seed=4, format="csv")
    assert b"".join(recorder.blocks) == whole.getvalue()
    assert max(len(block) for block in recorder.blocks) == 1000
