"""Typed use of namedice, which mypy --strict must pass (test_api)."""

import io
import sys
from typing import Iterator, List, Optional, Tuple

import namedice


def cast(seed: int) -> List[str]:
    names: List[namedice.Name] = namedice.names(3, seed=seed, gender="mixed")
    parts: Tuple[str, ...] = names[0].given + names[0].surnames
    lead: namedice.Name = namedice.record(5, seed=seed, spelling="german")
    more: List[namedice.Name] = namedice.records([1, 2], seed=seed, unique=True)
    stream: Iterator[namedice.Name] = namedice.iter_names(seed=seed)
    total: Optional[int] = namedice.distinct_count(given=2)
    out = io.BytesIO()
    namedice.write(out, 10, seed=seed, format="csv", header=True)
    namedice.write(io.StringIO(), 10, seed=seed, spelling="german")
    namedice.write(sys.stdout, 0, seed=seed)
    version: str = namedice.__version__
    return [str(name) for name in names + more] + [
        *parts, str(lead), str(next(stream)), str(total), version, name_gender(lead)
    ]


def name_gender(name: namedice.Name) -> str:
    return name.gender
