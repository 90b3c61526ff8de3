"""The package's calls: records, refused arguments and Name values."""

import io
import pathlib
import re
import subprocess
import sys

import namedice
import pytest
from hypothesis import given, settings as run_settings, strategies as st
from settings import GENDERS, SPELLINGS, limit_free, shapes

SOURCE = pathlib.Path(__file__).resolve().parents[1]


def test_the_installed_package_is_tested():
    package = pathlib.Path(namedice.__file__).resolve().parent
    assert package != SOURCE / "namedice"
    assert "site-packages" in package.parts


def test_version_is_the_projects():
    cmake = (SOURCE.parent / "CMakeLists.txt").read_text()
    assert f"project(namedice VERSION {namedice.__version__} " in cmake


@run_settings(max_examples=150, deadline=None)
@given(
    shape=shapes(),
    seed=st.integers(0, 2**32 - 1),
    ks=st.lists(st.integers(0, 2000), max_size=12),
    spelling=st.sampled_from(SPELLINGS),
    unique=st.booleans(),
)
def test_records_are_names_after_a_skip(shape, seed, ks, spelling, unique):
    keywords = dict(shape, seed=seed, spelling=spelling, unique=unique)
    total = namedice.distinct_count(
        given=shape["given"], surnames=shape["surnames"],
        gender=shape["gender"], spelling=spelling,
    )
    if unique and total is not None:
        ks = [k for k in ks if k < min(total, 200)]
    expected = [namedice.names(1, skip=k, **keywords)[0] for k in ks]
    assert namedice.records(ks, **keywords) == expected
    for k, name in zip(ks, expected):
        assert namedice.record(k, **keywords) == name
        assert str(namedice.record(k, **keywords)) == str(name)


@pytest.mark.parametrize("k", [0, 1, 10**6, 2**40, 2**64 - 1])
def test_far_records_of_limit_free_shapes(k):
    # A jump, as the program's --skip does.
    from conftest import run_program

    done = run_program(["--seed=77", "-f2", "-s2", f"--skip={k}", "-n1"])
    name = namedice.record(k, seed=77, given=2, surnames=2)
    assert str(name) + " \n" == done.stdout.decode()
    assert namedice.records([k, 0, k], seed=77, given=2, surnames=2) == [
        name, namedice.record(0, seed=77, given=2, surnames=2), name]


def test_unique_names_do_not_repeat():
    names = namedice.names(5000, seed=3, gender="none", surnames=2, unique=True)
    assert len(set(names)) == 5000
    assert len({str(name) for name in names}) == 5000


def test_distinct_count_bounds_unique_names():
    total = namedice.distinct_count(gender="none")
    assert len(namedice.names(total, seed=1, gender="none", unique=True)) == total
    with pytest.raises(ValueError, match=f"only {total} distinct names"):
        namedice.names(total + 1, seed=1, gender="none", unique=True)
    with pytest.raises(ValueError, match=f"only {total} distinct names"):
        namedice.write(io.BytesIO(), 1, seed=1, gender="none", unique=True, skip=total)
    assert namedice.distinct_count(given=20) is None
    assert namedice.distinct_count(given=0) == 1


@pytest.mark.parametrize(
    "keywords, words",
    [
        ({}, []),
        ({"given": 2, "gender": "female", "spelling": "plain"}, ["-f2", "-gf", "--plain"]),
        ({"gender": "mixed", "spelling": "german"}, ["--gender=mixed", "--spelling=german"]),
        ({"gender": "none", "surnames": 2, "spelling": "german"}, ["-gx", "-s2", "--spelling=german"]),
    ],
)
def test_distinct_count_is_the_programs(keywords, words):
    from conftest import run_program

    total = namedice.distinct_count(**keywords)
    done = run_program(["--seed=1", "--unique", f"-n{total + 1}", *words])
    assert done.returncode == 2
    assert f"only {total} distinct names" in done.stderr.decode()


BAD_CALLS = [
    # (call, arguments, keywords, exception, words the message holds)
    ("names", (-1,), {}, ValueError, "count"),
    ("names", (2**64,), {}, ValueError, "count"),
    ("names", (1.5,), {}, TypeError, "count"),
    ("names", ("3",), {}, TypeError, "count"),
    ("names", (True,), {}, TypeError, "count"),
    ("names", (1,), {"seed": -1}, ValueError, "seed must be from 0 to 4294967295"),
    ("names", (1,), {"seed": 2**32}, ValueError, "seed"),
    ("names", (1,), {"seed": "1"}, TypeError, "seed"),
    ("names", (1,), {"gender": "x"}, ValueError, "gender must be one of 'male', 'female', 'none', 'mixed'"),
    ("names", (1,), {"gender": "Male"}, ValueError, "gender"),
    ("names", (1,), {"gender": None}, TypeError, "gender"),
    ("names", (1,), {"given": -1}, ValueError, "given"),
    ("names", (1,), {"surnames": 2**31}, ValueError, "surnames"),
    ("names", (1,), {"spelling": "German"}, ValueError, "spelling must be one of 'listed', 'plain', 'german'"),
    ("names", (1,), {"plain": True, "spelling": "german"}, ValueError, "plain"),
    ("names", (1,), {"plain": 1}, TypeError, "plain"),
    ("names", (1,), {"unique": "yes"}, TypeError, "unique"),
    ("names", (1,), {"skip": -5}, ValueError, "skip"),
    ("names", (1,), {"unique": True, "skip": 2**64 - 1}, ValueError, "unique"),
    ("names", (2**31 + 1,), {"unique": True, "given": 20}, ValueError, "repeat after at most 2147483648 names"),
    ("names", (2**30 + 1,), {"unique": True, "given": 3, "surnames": 3}, ValueError, "repeat after 1073741824 names, fewer than the 1073741825 asked for"),
    ("write", (io.BytesIO(), 1), {"format": "xml"}, ValueError, "format must be one of 'text', 'tsv', 'csv', 'jsonl'"),
    ("write", (io.BytesIO(), 1), {"format": "CSV"}, ValueError, "format"),
    ("write", (io.BytesIO(), 1), {"header": True}, ValueError, "header"),
    ("write", (io.BytesIO(), 1), {"format": "jsonl", "header": True}, ValueError, "header"),
    ("write", (io.BytesIO(), -1), {}, ValueError, "count"),
    ("write", (42, 1), {}, TypeError, "file"),
    ("iter_names", (-1,), {}, ValueError, "count"),
    ("iter_names", (5,), {"gender": "x"}, ValueError, "gender"),
    ("iter_names", (300,), {"gender": "none", "unique": True}, ValueError, "271 distinct names"),
    ("record", (-1,), {"seed": 1}, ValueError, "k"),
    ("record", (1,), {"seed": None}, TypeError, "seed"),
    ("record", (271,), {"seed": 1, "gender": "none", "unique": True}, ValueError, "271 distinct names"),
    ("records", ([1, -1],), {"seed": 1}, ValueError, "ks"),
    ("records", ([1, "a"],), {"seed": 1}, TypeError, "ks"),
    ("records", (5,), {"seed": 1}, TypeError, "ks must be an iterable"),
    ("records", ([2**64 - 1],), {"seed": 1, "unique": True}, ValueError, "18446744073709551615"),
    ("records", ([3, 271],), {"seed": 1, "gender": "none", "unique": True}, ValueError, "271 distinct names"),
    ("distinct_count", (), {"spelling": "x"}, ValueError, "spelling"),
    ("distinct_count", (), {"given": -3}, ValueError, "given"),
]


@pytest.mark.parametrize("call, arguments, keywords, error, words", BAD_CALLS)
def test_bad_arguments_are_refused(call, arguments, keywords, error, words, capfd):
    with pytest.raises(error) as raised:
        getattr(namedice, call)(*arguments, **keywords)
    assert words in str(raised.value)
    assert capfd.readouterr() == ("", "")


def test_names_copy_as_themselves():
    import copy

    name = namedice.names(1, seed=1)[0]
    assert copy.copy(name) is name
    assert copy.deepcopy([name]) == [name]


def test_name_values():
    adam, conrad = namedice.names(2, seed=1)
    assert (adam.given, adam.surnames, adam.gender) == (("Adam",), ("Kruger",), "male")
    assert str(conrad) == "Conrad/Konrad Steinhoff"
    assert repr(adam) == "Name(given=('Adam',), surnames=('Kruger',), gender='male')"
    assert eval(repr(conrad).replace("Name", "dict")) == {
        "given": ("Conrad/Konrad",), "surnames": ("Steinhoff",), "gender": "male"}
    again = namedice.names(1, seed=1)[0]
    assert adam == again and hash(adam) == hash(again) and adam is not again
    assert adam != conrad and not (adam == conrad)
    assert adam != "Adam Kruger" and adam != None  # noqa: E711
    # Equal when they read the same, whatever the spelling asked for.
    plain = namedice.names(2, seed=1, plain=True)
    assert plain[0] == adam and hash(plain[0]) == hash(adam)
    assert plain[1] != conrad and str(plain[1]) == "Conrad Steinhoff"
    assert len({adam, again, plain[0], conrad, plain[1]}) == 3
    with pytest.raises(AttributeError):
        adam.given = ("Bert",)
    with pytest.raises(TypeError):
        namedice.Name()


@pytest.mark.parametrize("gender", GENDERS)
def test_name_parts_and_gender(gender):
    for name in namedice.names(200, seed=5, given=2, surnames=3, gender=gender):
        expected = {"mixed": ("male", "female"), "none": ("none",)}.get(gender, (gender,))
        assert name.gender in expected
        assert len(name.given) == (0 if gender == "none" else 2)
        assert len(name.surnames) == 3
        assert str(name) == " ".join(name.given + name.surnames)
    empty = namedice.names(1, seed=5, surnames=0)[0]
    assert (empty.given, empty.surnames, str(empty)) == ((), (), "")


def test_german_spelling_is_utf8():
    name = namedice.names(1, seed=1, spelling="german")[0]
    assert str(name) == "Adam Krüger" and name.spelling == "german"
    out = io.BytesIO()
    namedice.write(out, 1, seed=1, spelling="german")
    assert out.getvalue() == "Adam Krüger \n".encode()


def test_every_public_name_has_a_docstring():
    assert "seed" in namedice.__doc__ and "every later version" in namedice.__doc__
    for name in namedice.__all__:
        if name != "__version__":
            assert getattr(namedice, name).__doc__, name
    for member in ("given", "surnames", "gender"):
        assert getattr(namedice.Name, member).__doc__


def test_typed_use_passes_mypy_strict(tmp_path):
    example = pathlib.Path(__file__).with_name("typed_example.py")
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
         "--cache-dir", str(tmp_path), str(example)],
        capture_output=True, text=True, cwd=tmp_path, check=False,
    )
    assert done.returncode == 0, done.stdout + done.stderr
    # The package itself, as a module of its own.
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
         "--cache-dir", str(tmp_path), "-p", "namedice"],
        capture_output=True, text=True, cwd=tmp_path, check=False,
    )
    assert done.returncode == 0, done.stdout + done.stderr
    wrong = tmp_path / "wrong.py"
    wrong.write_text("import namedice\nx: int = namedice.names(1)[0].given\n")
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
         "--cache-dir", str(tmp_path), str(wrong)],
        capture_output=True, text=True, cwd=tmp_path, check=False,
    )
    assert done.returncode == 1 and "Incompatible types" in done.stdout


@pytest.mark.parametrize(
    "call",
    [
        lambda: namedice.names(2**64 - 1, seed=1),
        lambda: namedice.full_names(10**13, seed=1),
        lambda: namedice.Dice(1).names(10**12),
    ],
    ids=["names", "full_names", "Dice.names"],
)
def test_a_list_memory_cannot_hold_is_refused_up_front(call):
    with pytest.raises(MemoryError, match=r"not enough memory for \d+ names \(about [\d.]+ TB\)"):
        call()


@pytest.mark.parametrize(
    "call, words",
    [
        (lambda: namedice.record(27100, seed=1, unique=True),
         "only 27100 distinct names, fewer than the 27101 that record k=27100 needs"),
        (lambda: namedice.records([5, 30000], seed=1, unique=True),
         "fewer than the 30001 that the largest of ks, 30000, needs"),
        (lambda: namedice.names(100, seed=1, skip=27050, unique=True),
         "fewer than the 27150 that skip=27050 and count=100 ask for"),
    ],
)
def test_unique_refusals_speak_of_what_the_call_took(call, words):
    with pytest.raises(ValueError, match=re.escape(words)):
        call()


def test_distinct_count_is_what_unique_can_give():
    # -f2 -s2 have 734,410,000 distinct names, but every seed's names
    # repeat after 2^29.
    assert namedice.distinct_count(given=2, surnames=2) == 2**29
    namedice._namedice.check_unique(0, 2, 2, 0, 0, 2**29)
    with pytest.raises(ValueError, match="repeat after 536870912 names"):
        namedice.names(1, given=2, surnames=2, unique=True, skip=2**29)
    assert namedice.distinct_count() == 27100
    assert namedice.distinct_count(plain=True, gender="none") == 271
    with pytest.raises(TypeError, match="plain must be True or False"):
        namedice.distinct_count(plain=1)
    with pytest.raises(ValueError, match="plain=True means spelling='plain'"):
        namedice.distinct_count(plain=True, spelling="german")


def test_records_take_an_iterator_whose_length_hint_is_wrong():
    # A length hint is only a hint: one of 10**15 must not be taken for
    # the count (it would be refused as more than memory holds).
    class Lying:
        def __init__(self, ks):
            self.ks = iter(ks)

        def __iter__(self):
            return self

        def __next__(self):
            return next(self.ks)

        def __length_hint__(self):
            return 10**15

    ks = [5, 10**12, 0]
    assert namedice.records(Lying(ks), seed=9) == namedice.records(ks, seed=9)
