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

- seed: 0 to 2**32 - 1, or None for a fresh seed from the operating
  system's entropy at each call (os.urandom), as random does; to learn a
  seed so as to roll the same names again, roll from a Dice, whose .seed
  says it.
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
naming the argument and what it takes. The calls roll without the GIL, a
chunk of names at a time, make the chunk's objects with it, and look for
signals between chunks: other threads run meanwhile, and Ctrl-C stops a
call at once.
"""

from __future__ import annotations

import operator
import os
import codecs
import errno as _errno
import io as _io
from typing import (
    Callable, Iterable, Iterator, List, Literal, Optional, Protocol, TypeVar, Union,
)
from typing import TextIO

from namedice import _namedice
from namedice._namedice import Name

__all__ = [
    "Dice",
    "Name",
    "Writable",
    "__version__",
    "distinct_count",
    "full_names",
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


def _seed(value: object) -> int:
    if value is None:
        return int.from_bytes(os.urandom(4), "little")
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


def _settings(
    gender: object, given: object, surnames: object, plain: object, spelling: object
) -> tuple[int, int, int, int]:
    return (*_shape(gender, given, surnames), _form(plain, spelling))


_Item = TypeVar("_Item")


def _roll(
    roll: Callable[..., tuple[List[_Item], int]],
    state: int,
    count: object,
    settings: tuple[int, int, int, int],
    unique: object,
    skip: object,
) -> tuple[List[_Item], int]:
    count = _whole("count", count, 0, _COUNT_MAX)
    unique = _flag("unique", unique)
    skip = _whole("skip", skip, 0, _COUNT_MAX)
    if unique:
        # Refused before any room is sought for the names.
        _namedice.check_unique(*settings, skip, count)
    return roll(state, count, *settings, unique, skip)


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
    2**31) have fewer distinct names than skip + count. MemoryError, before
    anything is rolled, where the list would not fit the memory the process
    may take.
    """
    settings = _settings(gender, given, surnames, plain, spelling)
    return _roll(_namedice.names, _seed(seed), count, settings, unique, skip)[0]


def full_names(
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
) -> List[str]:
    """The names of names() as str, each as str(name) gives it: a column of
    names for a table, made without a Name object for each.
    """
    settings = _settings(gender, given, surnames, plain, spelling)
    return _roll(_namedice.full_names, _seed(seed), count, settings, unique, skip)[0]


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
    distinct names do. The arguments are checked at the call, and a fresh
    seed drawn then.
    """
    if count is not None:
        count = _whole("count", count, 0, _COUNT_MAX)
    seed = _seed(seed)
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
                    _namedice.names(seed, size, *shape, form, True, taken)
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
        rolled, state = _namedice.names(state, size, *shape, form, False, 0)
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

    Each record is one jump from the seed where no name of the shape can
    reach the length limit; otherwise the indices are sorted once and the
    dice stepped from one to the next. With unique, one distinct run up to
    the largest index: its table of distinct names grows with the index,
    but only the records asked for are made.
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
    _write(
        file, _seed(seed), count, given, surnames, gender, plain, spelling,
        unique, skip, format, header,
    )


def _write(
    file: object,
    state: int,
    count: object,
    given: object,
    surnames: object,
    gender: object,
    plain: object,
    spelling: object,
    unique: object,
    skip: object,
    format: object,
    header: object,
) -> int:
    # write() from the dice's state `state`; returns its state after.
    count = _whole("count", count, 0, _COUNT_MAX)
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
    arguments = (count, state, *shape, form, kind, header, unique, skip)
    if isinstance(file, (str, os.PathLike)):
        with open(file, "wb") as opened:
            return _namedice.write(opened.write, *arguments)
    write_method = getattr(file, "write", None)
    if not callable(write_method):
        raise TypeError(
            f"file must be a path or have a write method, not {type(file).__name__}"
        )
    return _namedice.write(_writer(file, write_method), *arguments)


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
    plain: bool = False,
    spelling: Optional[Spelling] = None,
) -> Optional[int]:
    """The most distinct names unique=True can give for the settings: the
    settings' distinct names, as written in the spelling, or the names
    after which the stream of every seed repeats where those are fewer
    (2**29 for given=2, surnames=2), as unique's refusals say. Asking for
    more is refused at once; where the period is the bound, a seed's
    stream holds fewer distinct names than that (its names repeat within
    it: 294,591,026 for seed 1, given=2, surnames=2), and a run that asks
    for more raises ValueError once the stream comes round, saying how
    many it found.

    Entries that read the same count once. None for shapes whose names can
    reach the length limit: the stream of each seed then repeats after a
    number of names of its own.
    """
    shape = _shape(gender, given, surnames)
    return _namedice.distinct_count(*shape, _form(plain, spelling))


class Dice:
    """A stream of names from one seed, which each call continues, as the
    C++ library's Dice does: Dice(seed).names(3) then .names(3) give the
    names of names(6, seed=seed). seed None draws a fresh seed from the
    operating system's entropy; .seed tells it, to roll the same again.
    A Dice pickles and copies with its place in the stream. Like a
    random.Random, one Dice is for one thread at a time.

        >>> dice = namedice.Dice(7)
        >>> dice.names(2) + dice.names(1) == namedice.names(3, seed=7)
        True
    """

    __slots__ = ("_seed", "_state")

    def __init__(self, seed: Optional[int] = None) -> None:
        self._seed = _seed(seed)
        self._state = self._seed

    @property
    def seed(self) -> int:
        """The seed the stream started from."""
        return self._seed

    def __repr__(self) -> str:
        return f"<namedice.Dice seed={self._seed} state={self._state}>"

    def __getstate__(self) -> tuple[int, int]:
        return (self._seed, self._state)

    def __setstate__(self, state: tuple[int, int]) -> None:
        self._seed = _whole("seed", state[0], 0, _SEED_MAX)
        self._state = _whole("state", state[1], 0, _SEED_MAX)

    def names(
        self,
        count: int,
        *,
        given: int = 1,
        surnames: int = 1,
        gender: Gender = "male",
        plain: bool = False,
        spelling: Optional[Spelling] = None,
        unique: bool = False,
        skip: int = 0,
    ) -> List[Name]:
        """The stream's next names, as namedice.names() rolls them: after
        `skip` names, or with unique after `skip` distinct names and each
        unlike those before it in this call."""
        settings = _settings(gender, given, surnames, plain, spelling)
        rolled, self._state = _roll(
            _namedice.names, self._state, count, settings, unique, skip
        )
        return rolled

    def full_names(
        self,
        count: int,
        *,
        given: int = 1,
        surnames: int = 1,
        gender: Gender = "male",
        plain: bool = False,
        spelling: Optional[Spelling] = None,
        unique: bool = False,
        skip: int = 0,
    ) -> List[str]:
        """The names of .names() as str, as namedice.full_names() gives
        them."""
        settings = _settings(gender, given, surnames, plain, spelling)
        rolled, self._state = _roll(
            _namedice.full_names, self._state, count, settings, unique, skip
        )
        return rolled

    def write(
        self,
        file: Union[Writable, str, "os.PathLike[str]"],
        count: int,
        *,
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
        """Writes the stream's next names as namedice.write() does. Where
        the write stops on an error, the stream stands where it started."""
        self._state = _write(
            file, self._state, count, given, surnames, gender, plain,
            spelling, unique, skip, format, header,
        )

    def skip(
        self, k: int, *, given: int = 1, surnames: int = 1, gender: Gender = "male"
    ) -> None:
        """Moves the stream past `k` names of the shape, as rolling and
        dropping them would (at once where no name of the shape can reach
        the length limit)."""
        k = _whole("k", k, 0, _COUNT_MAX)
        shape = _shape(gender, given, surnames)
        self._state = _namedice.skip_state(self._state, k, *shape)
