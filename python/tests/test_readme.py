"""The examples of README's "Use from Python": each runs as shown, prints
what the README shows after it, writes the program's bytes into the files
it names, and passes mypy --strict."""

import ast
import pathlib
import re
import subprocess
import sys
from typing import Any, Dict, List, Optional, Tuple

import pytest
from conftest import run_program
from settings import arguments

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def section() -> str:
    text = README.read_text(encoding="utf-8")
    start = text.index("\n## Use from Python\n")
    end = text.find("\n## ", start + 1)
    return text[start:] if end < 0 else text[start:end]


def examples() -> List[Tuple[str, Optional[str]]]:
    """Each ```python block of the section, with the text of a plain ```
    block that follows it before any other block: what it prints."""
    blocks = re.findall(r"^```(\w*)\n(.*?)^```$", section(), re.M | re.S)
    found: List[Tuple[str, Optional[str]]] = []
    for i, (language, body) in enumerate(blocks):
        if language == "python":
            after = blocks[i + 1] if i + 1 < len(blocks) else None
            shown = after[1] if after is not None and after[0] == "" else None
            found.append((body, shown))
    return found


EXAMPLES = examples()


def writes(source: str) -> List[Tuple[str, int, Dict[str, Any]]]:
    """The path, count and keywords of each namedice.write() call of
    `source`, whose arguments must be literals."""
    calls = []
    for node in ast.walk(ast.parse(source)):
        if (
            isinstance(node, ast.Call)
            and isinstance(node.func, ast.Attribute)
            and node.func.attr == "write"
            and isinstance(node.func.value, ast.Name)
            and node.func.value.id == "namedice"
        ):
            path, count = (ast.literal_eval(argument) for argument in node.args)
            keywords = {k.arg: ast.literal_eval(k.value) for k in node.keywords}
            calls.append((path, count, keywords))
    return calls


def test_the_section_has_its_examples():
    assert len(EXAMPLES) >= 3
    assert sum(shown is not None for _, shown in EXAMPLES) >= 2
    # The CSV example: a million rows and a header.
    called = [call for source, _ in EXAMPLES for call in writes(source)]
    assert any(
        count == 10**6 and keywords.get("format") == "csv" and keywords.get("header")
        for _, count, keywords in called
    )


@pytest.mark.parametrize(
    "source, shown", EXAMPLES, ids=[f"example{i}" for i in range(len(EXAMPLES))]
)
def test_example_runs_as_shown(source, shown, tmp_path):
    (tmp_path / "example.py").write_text(source, encoding="utf-8")
    done = subprocess.run(
        [sys.executable, "example.py"],
        cwd=tmp_path, capture_output=True, check=False,
    )
    assert done.returncode == 0, done.stderr.decode()
    assert done.stderr == b""
    if shown is not None:
        assert done.stdout.decode() == shown
    else:
        assert done.stdout == b""
    called = writes(source)
    made = sorted(p.name for p in tmp_path.iterdir() if p.name != "example.py")
    assert made == sorted(path for path, _, _ in called)
    assert shown is not None or called, "an example that shows nothing"
    for path, count, keywords in called:
        chosen = {"given": 1, "surnames": 1, "gender": "male", "count": count}
        chosen.update(keywords)
        expected = run_program(arguments(chosen))
        assert expected.returncode == 0, expected.stderr
        written = (tmp_path / path).read_bytes()
        assert written.count(b"\n") == count + bool(keywords.get("header"))
        assert written == expected.stdout


def test_examples_pass_mypy_strict(tmp_path):
    files = []
    for i, (source, _) in enumerate(EXAMPLES):
        files.append(tmp_path / f"example{i}.py")
        files[-1].write_text(source, encoding="utf-8")
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
         "--cache-dir", str(tmp_path / "cache"), *map(str, files)],
        capture_output=True, text=True, cwd=tmp_path, check=False,
    )
    assert done.returncode == 0, done.stdout + done.stderr
    assert f"no issues found in {len(files)} source files" in done.stdout
