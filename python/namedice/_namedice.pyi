# The extension's calls, for type checkers; namedice's functions check the
# arguments before they reach these.
from typing import Callable, Iterable, List, Literal, Optional, Tuple

class Name:
    """One name: its given names and surnames, as texts of the built-in
    lists in the spelling it was rolled in."""

    @property
    def given(self) -> Tuple[str, ...]:
        """The given names, in order (empty without given names)."""
    @property
    def surnames(self) -> Tuple[str, ...]:
        """The surnames, in order."""
    @property
    def gender(self) -> Literal["male", "female", "none"]:
        """'male' or 'female', whose given names these are, or 'none'."""
    @property
    def spelling(self) -> Literal["listed", "plain", "german"]:
        """The spelling of its texts: 'listed', 'plain' or 'german'."""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    def __lt__(self, other: "Name") -> bool: ...
    def __le__(self, other: "Name") -> bool: ...
    def __gt__(self, other: "Name") -> bool: ...
    def __ge__(self, other: "Name") -> bool: ...
    def __hash__(self) -> int: ...
    def __format__(self, layout: str) -> str: ...
    def __copy__(self) -> "Name": ...
    def __deepcopy__(self, memo: object) -> "Name": ...
    def __reduce__(self) -> Tuple[Callable[[int, int, bytes], "Name"], Tuple[int, int, bytes]]: ...

def version() -> str: ...
def _name(form: int, given: int, places: bytes) -> Name: ...
def names(
    state: int,
    count: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
    unique: bool,
    skip: int,
) -> Tuple[List[Name], int]: ...
def full_names(
    state: int,
    count: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
    unique: bool,
    skip: int,
) -> Tuple[List[str], int]: ...
def skip_state(
    state: int, count: int, gender: int, given: int, surnames: int
) -> int: ...
def check_unique(
    gender: int, given: int, surnames: int, form: int, skip: int, count: int
) -> None: ...
def distinct_from(
    state: int,
    skip: int,
    count: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
) -> List[Name]: ...
def record(
    k: int,
    seed: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
    unique: bool,
) -> Name: ...
def records(
    ks: Iterable[int],
    seed: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
    unique: bool,
) -> List[Name]: ...
# Hands each block to `write` once; what it returns is ignored.
def write(
    write: Callable[[bytes], object],
    count: int,
    seed: int,
    gender: int,
    given: int,
    surnames: int,
    form: int,
    format: int,
    header: bool,
    unique: bool,
    skip: int,
) -> int: ...
def distinct_count(
    gender: int, given: int, surnames: int, form: int
) -> Optional[int]: ...
