"""Randomly composed German-style personal names, the namedice library's.

A name is a run of given names followed by a run of surnames, each part an
entry of one of three built-in lists (100 male given names, 100 female given
names, 272 surnames) picked by a roll of the dice.

    >>> import namedice
    >>> [str(name) for name in namedice.names(2, seed=1)]
    ['Adam Kruger', 'Conrad/Konrad Steinhoff']

The seed promise: the same seed and the same settings give the same names
as the namedice program prints for that seed and those options, byte for
byte, on every platform and in every later version. namedice.write() writes
exactly the program's bytes (`namedice --seed=S -nCOUNT -fGIVEN -sSURNAMES
--gender=G --spelling=SP --format=F [--header] [--unique] [--skip=K]`).

The settings every call takes:

- seed: 0 to 2**32 - 1, or None for the clock (the whole seconds since
  1970, as the program takes them: calls in the same second roll the same).
- given, surnames: how many given names and surnames a name has, 0 to
  2**31 - 1; with 0, every name is empty. A name stops taking parts once
  it is longer than 236 characters.
- gender: "male", "female", "mixed" (each name male or female by a roll of
  its own) or "none" (no given names).
- spelling: "listed" (as the lists have them, alternatives and all),
  "plain" (the first alternative, mended, in ASCII) or "german" (the plain
  form as German writes it, in UTF-8); plain=True is spelling="plain".
- unique: no name repeats an earlier one, compared as written.
- skip: pass over that many names first (with unique, distinct names).

Bad values raise ValueError (TypeError for a value of the wrong type),
naming the argument and what it takes. The calls release the GIL while they
roll.
"""

from __future__ import annotations

import operator
import os
import codecs
import errno as _errno
import io as _io
from typing import Callable, Iterable, Iterator, List, Literal, Optional, Protocol, Union
from typing import TextIO

from namedice import _namedice
from namedice._namedice import Name

__all__ = [
    "Name",
    "Writable",
    "__version__",
    "distinct_count",
    "iter_names",
    "names",
    "record",
    "records",
    "write",
]

__version__: str = _namedice.version()

# The values the settings take, for type checkers.
Gender = Literal["male", "female", "mixed", "none"]
Spelling = Literal["listed", "plain", "german"]
Format = Literal["text", "tsv", "csv", "jsonl"]


class Writable(Protocol):
    """What write() writes to, besides a text stream: anything with a write
    method that takes bytes (a file opened "wb", io.BytesIO,
    gzip.open(..., "wb"), a raw file opened with buffering=0, ...).

    What that method returns is ignored, as shutil.copyfileobj ignores it,
    but for a raw file (io.RawIOBase), whose short writes are completed.
    A text stream (io.TextIOBase: a file opened "w", io.StringIO,
    sys.stdout) is given the same text as str instead."""

    def write(self, data: bytes, /) -> object:
        ...

_GENDERS = {"male": 0, "female": 1, "none": 2, "mixed": 3}
_SPELLINGS = {"listed": 0, "plain": 1, "german": 2}
_FORMATS = {"text": 0, "tsv": 1, "csv": 2, "jsonl": 3}
_SEED_MAX = 2**32 - 1
_COUNT_MAX = 2**64 - 1
_PARTS_MAX = 2**31 - 1
# Names an iterator rolls at a time.
_CHUNK = 4096


def _whole(argument: str, value: object, low: int, high: int) -> int:
    # Not isinstance(value, SupportsIndex): a protocol check costs
    # microseconds a call.
    try:
        if isinstance(value, bool):
            raise TypeError
        number = operator.index(value)  # type: ignore[arg-type]
    except TypeError:
        raise TypeError(
            f"{argument} must be a whole number, not {type(value).__name__}"
        ) from None
    if not low <= number <= high:
        raise ValueError(f"{argument} must be from {low} to {high}, not {number}")
    return number


def _flag(argument: str, value: object) -> bool:
    if not isinstance(value, bool):
        raise TypeError(f"{argument} must be True or False, not {value!r}")
    return value


def _choice(argument: str, value: object, choices: dict[str, int]) -> int:
    allowed = ", ".join(repr(word) for word in choices)
    if not isinstance(value, str):
        raise TypeError(f"{argument} must be a str, one of {allowed}; not {value!r}")
    if value not in choices:
        raise ValueError(f"{argument} must be one of {allowed}; not {value!r}")
    return choices[value]


def _seed(value: object) -> Optional[int]:
    if value is None:
        return None
    return _whole("seed", value, 0, _SEED_MAX)


def _form(plain: object, spelling: object) -> int:
    plain = _flag("plain", plain)
    if spelling is None:
        return _SPELLINGS["plain" if plain else "listed"]
    form = _choice("spelling", spelling, _SPELLINGS)
    if plain and spelling != "plain":
        raise ValueError(
            f"plain=True means spelling='plain'; it cannot go with "
            f"spelling={spelling!r}"
        )
    return form


def _shape(gender: object, given: object, surnames: object) -> tuple[int, int, int]:
    return (
        _choice("gender", gender, _GENDERS),
        _whole("given", given, 0, _PARTS_MAX),
        _whole("surnames", surnames, 0, _PARTS_MAX),
    )


def names(
    count: int,
    *,
    seed: Optional[int] = None,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    plain: bool = False,
    spelling: Optional[Spelling] = None,
    unique: bool = False,
    skip: int = 0,
) -> List[Name]:
    """Rolls `count` names and returns them as Name values.

    The names namedice.write() writes for the same settings, one Name for
    each line. With unique, names unlike every name before them; ValueError
    where the settings (or the seed's names, which repeat after at most
    2**31) have fewer distinct names than skip + count.
    """
    count = _whole("count", count, 0, _COUNT_MAX)
    seed = _seed(seed)
    shape = _shape(gender, given, surnames)
    form = _form(plain, spelling)
    unique = _flag("unique", unique)
    skip = _whole("skip", skip, 0, _COUNT_MAX)
    return _namedice.names(count, seed, *shape, form, unique, skip)


def iter_names(
    count: Optional[int] = None,
    *,
    seed: Optional[int] = None,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    plain: bool = False,
    spelling: Optional[Spelling] = None,
    unique: bool = False,
    skip: int = 0,
) -> Iterator[Name]:
    """The names of names() one at a time, rolled in chunks as they are taken.

    count None goes on for ever; with unique it ends where the seed's
    distinct names do. The arguments are checked at the call, and a clock
    seed is read then.
    """
    if count is not None:
        count = _whole("count", count, 0, _COUNT_MAX)
    seed = _seed(seed)
    if seed is None:
        seed = _namedice.clock_seed()
    shape = _shape(gender, given, surnames)
    form = _form(plain, spelling)
    unique = _flag("unique", unique)
    skip = _whole("skip", skip, 0, _COUNT_MAX)
    if unique and count is not None:
        # Refused at the call, as names() refuses it.
        _namedice.check_unique(*shape, form, skip, count)
    return _iterate(count, seed, shape, form, unique, skip)


def _iterate(
    count: Optional[int],
    seed: int,
    shape: tuple[int, int, int],
    form: int,
    unique: bool,
    skip: int,
) -> Iterator[Name]:
    left = count
    if unique:
        # Each chunk is a distinct run from the seed that passes over the
        # names taken: chunks double, so the runs cost twice the names.
        chunk = _CHUNK
        taken = skip
        while left is None or left > 0:
            size = chunk if left is None else min(chunk, left)
            rolled = _namedice.distinct_from(seed, taken, size, *shape, form)
            yield from rolled
            if len(rolled) < size:
                if left is not None:
                    # The seed's names came round first: raises.
                    _namedice.names(size, seed, *shape, form, True, taken)
                return
            taken += size
            if left is not None:
                left -= size
            chunk *= 2
        return
    state = seed
    if skip:
        state = _namedice.skip_state(state, skip, *shape)
    while left is None or left > 0:
        size = _CHUNK if left is None else min(_CHUNK, left)
        rolled, state = _namedice.roll_on(state, size, *shape, form)
        yield from rolled
        if left is not None:
            left -= size


def record(
    k: int,
    *,
    seed: int,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    plain: bool = False,
    spelling: Optional[Spelling] = None,
    unique: bool = False,
) -> Name:
    """Record k (from 0) of the stream of `seed`: names(1, skip=k, ...)[0].

    O(log k) for shapes whose names cannot reach the length limit; others,
    and unique, roll through the names before it.
    """
    k = _whole("k", k, 0, _COUNT_MAX)
    seed = _whole("seed", seed, 0, _SEED_MAX)
    shape = _shape(gender, given, surnames)
    form = _form(plain, spelling)
    unique = _flag("unique", unique)
    return _namedice.record(k, seed, *shape, form, unique)


def records(
    ks: Iterable[int],
    *,
    seed: int,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    plain: bool = False,
    spelling: Optional[Spelling] = None,
    unique: bool = False,
) -> List[Name]:
    """record(k) for every k of `ks`, in their order, in one call.

    The indices are sorted once and the dice stepped from one to the next;
    with unique, one distinct run up to the largest index, which keeps a
    Name (123 bytes) for every index up to it.
    """
    seed = _whole("seed", seed, 0, _SEED_MAX)
    shape = _shape(gender, given, surnames)
    form = _form(plain, spelling)
    unique = _flag("unique", unique)
    try:
        iter(ks)
    except TypeError:
        raise TypeError(
            f"ks must be an iterable of whole numbers, not {type(ks).__name__}"
        ) from None
    # Each index is checked as the extension takes it.
    return _namedice.records(ks, seed, *shape, form, unique)


def write(
    file: Union[Writable, TextIO, _io.TextIOBase, str, "os.PathLike[str]"],
    count: int,
    *,
    seed: Optional[int] = None,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    plain: bool = False,
    spelling: Optional[Spelling] = None,
    unique: bool = False,
    skip: int = 0,
    format: Format = "text",
    header: bool = False,
) -> None:
    """Writes `count` names exactly as the namedice program prints them.

    `file` is a path, which is created or truncated, or a file object:

    - a binary file, anything whose write takes bytes (a file opened "wb",
      io.BytesIO, gzip.open(..., "wb")), gets the program's bytes; what its
      write returns is ignored (one that may write a part of them, as
      os.write may, belongs in an io.RawIOBase);
    - a raw file (io.RawIOBase: a file opened "wb" with buffering=0) gets
      them too, and each short write is completed: the rest is written
      again. A write that takes none raises OSError, and a non-blocking
      file that would block, BlockingIOError;
    - a text stream (io.TextIOBase: a file opened "w", io.StringIO,
      sys.stdout) gets the same text as str. Its encoding and newline
      translation then apply: open(path, "w", encoding="utf-8",
      newline="") writes the program's bytes.

    An object that is none of these and whose write refuses bytes raises
    TypeError.

    format is "text", "tsv", "csv" or "jsonl"; header (tsv and csv only)
    first writes the line naming the fields. Names are composed in 64 KiB
    blocks of whole lines without the GIL; each block goes to file.write
    with it, and signals are checked after each, so that Ctrl-C stops a
    long write. What file.write raises stops the write and is raised; the
    blocks written before it stay written.
    """
    count = _whole("count", count, 0, _COUNT_MAX)
    seed = _seed(seed)
    shape = _shape(gender, given, surnames)
    form = _form(plain, spelling)
    unique = _flag("unique", unique)
    skip = _whole("skip", skip, 0, _COUNT_MAX)
    kind = _choice("format", format, _FORMATS)
    header = _flag("header", header)
    if header and format not in ("tsv", "csv"):
        raise ValueError(
            f"header=True needs format 'tsv' or 'csv'; not {format!r}"
        )
    if unique:
        # Refused before a path is opened, which would empty the file.
        _namedice.check_unique(*shape, form, skip, count)
    arguments = (count, seed, *shape, form, kind, header, unique, skip)
    if isinstance(file, (str, os.PathLike)):
        with open(file, "wb") as opened:
            _namedice.write(opened.write, *arguments)
        return
    write_method = getattr(file, "write", None)
    if not callable(write_method):
        raise TypeError(
            f"file must be a path or have a write method, not {type(file).__name__}"
        )
    _namedice.write(_writer(file, write_method), *arguments)


def _writer(
    file: object, write_method: Callable[..., object]
) -> Callable[[bytes], None]:
    # The callable the extension hands each block to; it ignores what that
    # returns.
    if isinstance(file, _io.TextIOBase):
        return _text_writer(write_method)
    if isinstance(file, _io.RawIOBase):
        return _raw_writer(write_method)
    return _bytes_writer(file, write_method)


def _text_writer(write_method: Callable[[str], object]) -> Callable[[bytes], None]:
    # Blocks hold whole lines, so each decodes whole; the incremental
    # decoder would carry a character cut at a block's end to the next. The
    # text as a whole is UTF-8, so nothing is left over at its end.
    decode = codecs.getincrementaldecoder("utf-8")().decode

    def write(data: bytes) -> None:
        write_method(decode(data))

    return write


def _raw_writer(write_method: Callable[[bytes], object]) -> Callable[[bytes], None]:
    # A raw file may take a part of the bytes: the rest goes again. One that
    # would block returns None, where a buffered one raises BlockingIOError:
    # raise it here too, rather than lose the block.
    def write(data: bytes) -> None:
        left: Union[bytes, memoryview] = data
        while left:
            took = write_method(left)
            if took is None:
                raise BlockingIOError(_errno.EAGAIN, "write() would block")
            if not isinstance(took, int) or not 0 <= took <= len(left):
                raise OSError(
                    f"raw write() returned {took!r} for {len(left)} bytes"
                )
            if took == 0:
                # Asked again, it would take none again: the block would be
                # lost.
                raise OSError("file.write() took none of the bytes it was given")
            left = memoryview(left)[took:]

    return write


def _bytes_writer(
    file: object, write_method: Callable[[bytes], object]
) -> Callable[[bytes], None]:
    # What the write returns means nothing here (a text adapter may count
    # characters). A TypeError from the first block is a write that takes
    # no bytes; from a later one, the file's own.
    first = True

    def write(data: bytes) -> None:
        nonlocal first
        if not first:
            write_method(data)
            return
        first = False
        try:
            write_method(data)
        except TypeError as error:
            raise TypeError(
                f"the write method of {type(file).__name__} refused the bytes "
                "namedice.write() gives it; pass a binary file (open(path, "
                "'wb')), a text stream (an io.TextIOBase, such as open(path, "
                "'w') or io.StringIO) or a path"
            ) from error

    return write


def distinct_count(
    *,
    given: int = 1,
    surnames: int = 1,
    gender: Gender = "male",
    spelling: Spelling = "listed",
) -> Optional[int]:
    """How many distinct names the settings have, as written in `spelling`.

    Entries that read the same count once. None for shapes whose names can
    reach the length limit (too many to count, more than 10**12). A count
    past 2**64 - 1 (-s8 without given names, say) is given as 2**64 - 1, as
    the library gives it.
    """
    shape = _shape(gender, given, surnames)
    form = _choice("spelling", spelling, _SPELLINGS)
    return _namedice.distinct_count(*shape, form)
