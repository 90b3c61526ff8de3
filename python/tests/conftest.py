"""What the tests share: the namedice program to compare with."""

import os
import subprocess
from typing import List

import pytest


def program_path() -> str:
    path = os.environ.get("NAMEDICE_PROGRAM")
    if not path:
        raise RuntimeError("NAMEDICE_PROGRAM must name the namedice program")
    return path


def run_program(arguments: List[str]) -> subprocess.CompletedProcess:
    """The program's standard output, error and exit status."""
    return subprocess.run(
        [program_path(), *arguments], capture_output=True, check=False
    )


@pytest.fixture(scope="session")
def program() -> str:
    return program_path()
