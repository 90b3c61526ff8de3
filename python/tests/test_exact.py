"""The package gives the program's names, byte for byte."""

import io
import json

import namedice
import pytest
from conftest import run_program
from hypothesis import HealthCheck, given, settings as run_settings
from settings import arguments, call_keywords, settings

EXAMPLES = run_settings(
    max_examples=300,
    deadline=None,
    suppress_health_check=[HealthCheck.too_slow],
)


@EXAMPLES
@given(settings())
def test_write_is_the_programs_output(chosen):
    done = run_program(arguments(chosen))
    out = io.BytesIO()
    if done.returncode == 2:
        # A unique run the settings cannot give: refused, nothing written.
        assert chosen["unique"], done.stderr
        with pytest.raises(ValueError, match="unique"):
            namedice.write(out, chosen["count"], **call_keywords(chosen),
                           format=chosen["format"], header=chosen["header"])
        return
    assert done.returncode == 0, done.stderr
    namedice.write(out, chosen["count"], **call_keywords(chosen),
                   format=chosen["format"], header=chosen["header"])
    assert out.getvalue() == done.stdout


@EXAMPLES
@given(settings(formats=False))
def test_names_are_the_programs_lines(chosen):
    keywords = call_keywords(chosen)
    text = run_program(arguments(chosen))
    records = run_program(arguments(chosen) + ["--format=jsonl"])
    if text.returncode == 2:
        with pytest.raises(ValueError, match="unique"):
            namedice.names(chosen["count"], **keywords)
        return
    assert text.returncode == 0 and records.returncode == 0, text.stderr
    names = namedice.names(chosen["count"], **keywords)
    lines = text.stdout.decode().splitlines()
    assert len(names) == len(lines) == chosen["count"]
    for name, line, record in zip(names, lines, records.stdout.splitlines()):
        # The program ends every part with a space.
        assert str(name) == line[:-1] if line else str(name) == ""
        parts = json.loads(record)
        assert name.given == tuple(parts["given"])
        assert name.surnames == tuple(parts["surnames"])
    if chosen["count"] <= 50:
        assert list(namedice.iter_names(chosen["count"], **keywords)) == names


@pytest.mark.parametrize(
    "keywords, words",
    [
        ({"seed": 1}, ["--seed=1"]),
        ({"seed": 1, "spelling": "german", "given": 2}, ["--seed=1", "-f2", "--spelling=german"]),
        ({"seed": 7, "gender": "mixed", "unique": True, "skip": 100},
         ["--seed=7", "--gender=mixed", "--unique", "--skip=100"]),
        ({"seed": 3, "given": 30}, ["--seed=3", "-f30"]),
    ],
)
def test_long_runs_cross_blocks_and_chunks(keywords, words):
    count = 20000  # several 64 KiB blocks, several iterator chunks
    done = run_program(words + [f"-n{count}"])
    assert done.returncode == 0
    out = io.BytesIO()
    namedice.write(out, count, **keywords)
    assert out.getvalue() == done.stdout
    lines = [str(name) for name in namedice.iter_names(count, **keywords)]
    assert lines == [line[:-1] for line in done.stdout.decode().splitlines()]


@pytest.mark.parametrize("format", ["tsv", "csv"])
@pytest.mark.parametrize("unique", [False, True])
def test_header_without_names(format, unique):
    words = ["--seed=5", "-n0", f"--format={format}", "--header"]
    done = run_program(words + (["--unique"] if unique else []))
    out = io.BytesIO()
    namedice.write(out, 0, seed=5, format=format, header=True, unique=unique)
    assert out.getvalue() == done.stdout
    assert out.getvalue().startswith(b"given")


def test_write_to_a_path(tmp_path, program):
    done = run_program(["--seed=9", "-n1000", "--format=jsonl"])
    as_str = tmp_path / "a.jsonl"
    namedice.write(str(as_str), 1000, seed=9, format="jsonl")
    namedice.write(tmp_path / "b.jsonl", 1000, seed=9, format="jsonl")
    assert as_str.read_bytes() == done.stdout
    assert (tmp_path / "b.jsonl").read_bytes() == done.stdout


def test_endless_unique_names_end_with_the_distinct_names():
    # Surnames alone: 271 distinct names (the list holds one twice).
    total = namedice.distinct_count(gender="none")
    assert total == 271
    rolled = list(namedice.iter_names(None, seed=11, gender="none", unique=True))
    done = run_program(["--seed=11", "-gx", "--unique", f"-n{total}"])
    assert [str(name) for name in rolled] == [
        line[:-1] for line in done.stdout.decode().splitlines()
    ]


def test_endless_names_go_on():
    import itertools

    taken = list(itertools.islice(namedice.iter_names(seed=2), 9000))
    assert taken == namedice.names(9000, seed=2)


def test_version_is_the_programs():
    done = run_program(["--version"])
    assert done.stdout.decode() == f"namedice {namedice.__version__}\n"
