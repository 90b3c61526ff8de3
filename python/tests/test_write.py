"""write() to every kind of file: the program's bytes, or the file's error."""

import codecs
import functools
import gzip
import io
import os
import signal
import subprocess
import sys

import namedice
import pytest
from conftest import run_program

# (keywords of write(), the program's arguments for the same)
SETTINGS = {
    # Some 390 KB: several 64 KiB blocks, umlauts among them.
    "german": (
        {"count": 12000, "seed": 11, "gender": "mixed", "given": 2, "spelling": "german"},
        ["-n12000", "--seed=11", "--gender=mixed", "-f2", "--spelling=german"],
    ),
    "csv-header": (
        {"count": 300, "seed": 5, "surnames": 2, "format": "csv", "header": True},
        ["-n300", "--seed=5", "-s2", "--format=csv", "--header"],
    ),
    "jsonl-unique": (
        {"count": 200, "seed": 3, "gender": "female", "format": "jsonl", "unique": True, "skip": 50},
        ["-n200", "--seed=3", "-gf", "--format=jsonl", "--unique", "--skip=50"],
    ),
}


@functools.lru_cache(maxsize=None)
def expected(setting):
    done = run_program(SETTINGS[setting][1])
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_the_long_setting_spans_blocks():
    data = expected("german")
    assert len(data) > 4 * 65536
    assert "ü".encode() in data and "ä".encode() in data


class Trickle(io.RawIOBase):
    """A raw file that takes at most 7 bytes a call."""

    def __init__(self):
        self.taken = bytearray()
        self.calls = 0

    def writable(self):
        return True

    def write(self, data):
        self.calls += 1
        part = bytes(data[:7])
        self.taken += part
        return len(part)


class Adapter:
    """Stores the bytes it is given and returns what `returns` makes of them."""

    def __init__(self, returns):
        self.returns = returns
        self.blocks = []

    def write(self, data):
        assert type(data) is bytes
        self.blocks.append(data)
        return self.returns(data)


class Kind:
    """A file object of one kind, and how to read back what it holds."""

    def __init__(self, make, read):
        self.make = make
        self.read = read


def closed_and_read(file, path):
    file.close()
    return path.read_bytes()


def gunzipped(file, path):
    file.close()
    return gzip.decompress(path.read_bytes())


def adapter(returns):
    return Kind(lambda path: Adapter(returns), lambda file, path: b"".join(file.blocks))


KINDS = {
    "binary file": Kind(lambda path: open(path, "wb"), closed_and_read),
    "BytesIO": Kind(lambda path: io.BytesIO(), lambda file, path: file.getvalue()),
    "raw file": Kind(lambda path: open(path, "wb", buffering=0), closed_and_read),
    "raw, 7 bytes a call": Kind(lambda path: Trickle(), lambda file, path: bytes(file.taken)),
    "text file": Kind(lambda path: open(path, "w", encoding="utf-8", newline=""), closed_and_read),
    "StringIO": Kind(lambda path: io.StringIO(), lambda file, path: file.getvalue().encode()),
    "gzip": Kind(lambda path: gzip.open(path, "wb"), gunzipped),
    # Adapters whose write() takes bytes and returns anything: ignored.
    "returns characters": adapter(lambda data: len(data.decode())),
    "returns True": adapter(lambda data: True),
    "returns None": adapter(lambda data: None),
    "returns -1": adapter(lambda data: -1),
    "returns 0": adapter(lambda data: 0),
    "returns a str": adapter(lambda data: "written"),
    "returns an object": adapter(lambda data: object()),
}


@pytest.mark.parametrize("setting", list(SETTINGS))
@pytest.mark.parametrize("kind", list(KINDS))
def test_every_kind_of_file_gets_the_programs_bytes(kind, setting, tmp_path):
    path = tmp_path / "names"
    file = KINDS[kind].make(path)
    namedice.write(file, **SETTINGS[setting][0])
    assert KINDS[kind].read(file, path) == expected(setting)
    if kind == "raw, 7 bytes a call":
        assert file.calls >= len(expected(setting)) // 7


def test_standard_output_gets_the_programs_bytes_in_order():
    # What was printed before stays before: the text goes through sys.stdout,
    # not around it. The encoding is set: a pipe's is the locale's.
    keywords = SETTINGS["german"][0]
    call = ", ".join(f"{key}={value!r}" for key, value in keywords.items())
    code = f"import namedice, sys; print('before'); namedice.write(sys.stdout, {call}); print('after')"
    done = subprocess.run(
        [sys.executable, "-c", code], capture_output=True, check=False,
        env=dict(os.environ, PYTHONIOENCODING="utf-8"),
    )
    assert done.returncode == 0, done.stderr
    assert done.stdout == b"before\n" + expected("german") + b"after\n"


def test_a_text_streams_encoding_and_newlines_apply():
    stream = io.TextIOWrapper(io.BytesIO(), encoding="utf-8", newline="\r\n")
    namedice.write(stream, **SETTINGS["csv-header"][0])
    stream.flush()
    assert stream.buffer.getvalue() == expected("csv-header").replace(b"\n", b"\r\n")
    ascii_only = io.TextIOWrapper(io.BytesIO(), encoding="ascii")
    with pytest.raises(UnicodeEncodeError):
        namedice.write(ascii_only, **SETTINGS["german"][0])


class TextOnly:
    """A text-like object, no io.TextIOBase, whose write takes only str."""

    def __init__(self):
        self.texts = []

    def write(self, text):
        if not isinstance(text, str):
            raise TypeError(f"write() argument must be str, not {type(text).__name__}")
        self.texts.append(text)


@pytest.mark.parametrize(
    "make, written",
    [
        (TextOnly, lambda file: "".join(file.texts)),
        (lambda: codecs.getwriter("utf-8")(io.BytesIO()), lambda file: file.getvalue()),
    ],
    ids=["own class", "codecs StreamWriter"],
)
def test_a_text_like_object_that_refuses_bytes_is_told_what_to_pass(make, written):
    file = make()
    with pytest.raises(TypeError) as raised:
        namedice.write(file, 10, seed=1)
    message = str(raised.value)
    assert "refused the bytes" in message
    assert type(file).__name__ in message
    assert "binary file" in message and "text stream" in message
    assert isinstance(raised.value.__cause__, TypeError)
    assert not written(file)


class FailingText(io.TextIOBase):
    """A text stream whose third write raises."""

    def __init__(self, error):
        self.error = error
        self.parts = []

    def writable(self):
        return True

    def write(self, text):
        if len(self.parts) == 2:
            raise self.error
        self.parts.append(text.encode())
        return len(text)


class FailingRaw(io.RawIOBase):
    """A raw file whose third write raises."""

    def __init__(self, error):
        self.error = error
        self.parts = []

    def writable(self):
        return True

    def write(self, data):
        if len(self.parts) == 2:
            raise self.error
        self.parts.append(bytes(data))
        return len(data)


class FailingAdapter:
    """An object whose write takes bytes, the third time raising."""

    def __init__(self, error):
        self.error = error
        self.parts = []

    def write(self, data):
        if len(self.parts) == 2:
            raise self.error
        self.parts.append(data)


@pytest.mark.parametrize("make", [FailingAdapter, FailingText, FailingRaw])
@pytest.mark.parametrize(
    "error", [OSError(5, "gone"), TypeError("the file's own")], ids=["OSError", "TypeError"]
)
def test_what_a_write_raises_is_raised_after_the_blocks_before(make, error):
    # A TypeError after the first block is the file's own, not refused bytes.
    file = make(error)
    with pytest.raises(type(error)) as raised:
        namedice.write(file, **SETTINGS["german"][0])
    assert raised.value is error
    written = b"".join(file.parts)
    assert len(file.parts) == 2 and len(written) > 65536
    assert written == expected("german")[: len(written)]


class TakesNothing(io.RawIOBase):
    def writable(self):
        return True

    def write(self, data):
        return 0


class TakesTooMuch(TakesNothing):
    def write(self, data):
        return len(data) + 1


class SaysWritten(TakesNothing):
    def write(self, data):
        return "written"


def test_a_raw_file_that_takes_nothing_raises_instead_of_losing_names():
    with pytest.raises(OSError, match="took none"):
        namedice.write(TakesNothing(), 10, seed=1)


@pytest.mark.parametrize("make", [TakesTooMuch, SaysWritten])
def test_a_raw_file_that_returns_no_count_of_the_bytes_raises(make):
    with pytest.raises(OSError, match="raw write"):
        namedice.write(make(), 10, seed=1)


def test_a_raw_file_that_would_block_raises_blocking_io_error():
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    try:
        with open(writer, "wb", buffering=0) as raw, pytest.raises(BlockingIOError):
            namedice.write(raw, 100000, seed=1)  # far more than a pipe holds
    finally:
        os.close(reader)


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
    """A file whose write raises on a call."""

    def __init__(self, raise_on, error):
        self.blocks = []
        self.raise_on = raise_on
        self.error = error

    def write(self, data):
        self.blocks.append(bytes(data))
        if len(self.blocks) == self.raise_on:
            raise self.error()


@pytest.mark.parametrize("unique", [False, True])
def test_an_error_of_write_stops_the_run(unique):
    recorder = Recorder(raise_on=3, error=KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        namedice.write(recorder, 10**7, seed=1, unique=unique, gender="mixed", given=2, surnames=2)
    assert len(recorder.blocks) == 3
    recorder = Recorder(raise_on=1, error=lambda: OSError(5, "gone"))
    with pytest.raises(OSError, match="gone"):
        namedice.write(recorder, 10**6, seed=1, unique=unique, given=2, surnames=2)
    assert len(recorder.blocks) == 1


class FileNumber:
    """An object, no io file, that writes through os.write."""

    def __init__(self, fd):
        self.fd = fd

    def write(self, data):
        return os.write(self.fd, data)

    def close(self):
        os.close(self.fd)


@pytest.mark.parametrize(
    "make",
    [
        lambda path: path,
        lambda path: open(path, "wb", buffering=0),
        lambda path: open(path, "w", encoding="utf-8"),
        lambda path: FileNumber(os.open(path, os.O_WRONLY | os.O_CREAT)),
    ],
    ids=["path", "raw file", "text file", "os.write"],
)
def test_a_signal_stops_a_long_write(make, tmp_path):
    # A thread sends SIGINT once the file has grown: the run stops with
    # KeyboardInterrupt long before its end, whatever the file.
    import threading

    path = tmp_path / "names.txt"
    count = 5 * 10**7  # some 1 GB
    stop = threading.Event()

    def interrupt():
        while not stop.is_set():
            if path.exists() and path.stat().st_size > 0:
                os.kill(os.getpid(), signal.SIGINT)
                return
            stop.wait(0.001)

    # Python leaves SIGINT ignored where it started so (a job put in the
    # background by a shell without job control): take it back.
    handler = signal.signal(signal.SIGINT, signal.default_int_handler)
    thread = threading.Thread(target=interrupt)
    thread.start()
    file = make(path)
    try:
        with pytest.raises(KeyboardInterrupt):
            namedice.write(file, count, seed=1)
    finally:
        stop.set()
        thread.join()
        signal.signal(signal.SIGINT, handler)
        if file is not path:
            file.close()
    assert 0 < path.stat().st_size < count * 20 // 2

