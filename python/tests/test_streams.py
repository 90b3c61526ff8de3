"""Seeds, the Dice stream, and names that travel: pickles, formats, order."""

import concurrent.futures
import copy
import functools
import io
import pickle

import namedice
import pytest
from hypothesis import given, settings as run_settings, strategies as st
from settings import SPELLINGS, shapes


def test_seed_none_draws_a_fresh_seed_each_call():
    # The default shape has 27,100 names: 64 fresh seeds in a row give the
    # same first name twice rarely; a clock seed gives one name a second.
    firsts = {str(namedice.names(1)[0]) for _ in range(64)}
    assert len(firsts) > 48
    seeds = {namedice.Dice().seed for _ in range(64)}
    assert len(seeds) > 60
    assert all(0 <= seed < 2**32 for seed in seeds)


def test_a_dice_tells_its_seed_to_roll_the_same_again():
    dice = namedice.Dice()
    rolled = dice.names(20, given=2)
    assert rolled == namedice.names(20, seed=dice.seed, given=2)


def test_a_dice_continues_one_stream_across_calls():
    dice = namedice.Dice(2026)
    assert dice.names(3) + dice.names(3) == namedice.names(6, seed=2026)
    assert dice.seed == 2026
    # Each kind of call moves the stream past the names it took, whatever
    # the shape (one with names that reach the limit among them).
    whole = namedice.names(40, seed=5, given=20, spelling="german")
    dice = namedice.Dice(5)
    out = io.BytesIO()
    dice.write(out, 10, given=20, spelling="german")
    assert out.getvalue().decode().splitlines() == [str(n) + " " for n in whole[:10]]
    assert dice.full_names(10, given=20, spelling="german") == [str(n) for n in whole[10:20]]
    dice.skip(10, given=20)
    assert dice.names(10, given=20, spelling="german") == whole[30:]


@run_settings(max_examples=40, deadline=None)
@given(
    first=shapes(),
    then=shapes(),
    seed=st.integers(0, 2**32 - 1),
    count=st.integers(0, 300),
)
def test_a_skip_moves_the_stream_as_rolling_does(first, then, seed, count):
    rolled = namedice.Dice(seed)
    rolled.names(count, **first)
    skipped = namedice.Dice(seed)
    skipped.skip(count, **first)
    assert rolled.names(5, **then) == skipped.names(5, **then)
    if first == then:
        assert namedice.names(5, seed=seed, skip=count, **first) == namedice.Dice(
            seed).names(count + 5, **first)[count:]


def test_a_unique_call_ends_just_past_its_last_name():
    # Seed 8's first six default names differ from one another.
    six = namedice.names(6, seed=8)
    assert len(set(six)) == 6
    dice = namedice.Dice(8)
    assert dice.names(3, unique=True) == six[:3]
    assert dice.names(3) == six[3:]


def test_a_dice_pickles_and_copies_with_its_place_in_the_stream():
    dice = namedice.Dice(31)
    dice.names(7, gender="mixed")
    for again in (pickle.loads(pickle.dumps(dice)), copy.copy(dice), copy.deepcopy(dice)):
        assert again.seed == 31
        assert again.names(4) == copy.copy(dice).names(4)
    assert "seed=31" in repr(dice)
    with pytest.raises(ValueError, match="seed must be from 0"):
        namedice.Dice(2**32)


@pytest.mark.parametrize("spelling", SPELLINGS)
def test_names_pickle_to_equal_names(spelling):
    rolled = (
        namedice.names(50, seed=4, given=3, surnames=2, gender="mixed", spelling=spelling)
        + namedice.names(20, seed=4, given=20, surnames=20, spelling=spelling)
        + namedice.names(2, seed=4, given=0)  # the empty name
        + namedice.names(5, seed=4, gender="none", surnames=3, spelling=spelling)
    )
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        again = pickle.loads(pickle.dumps(rolled, protocol))
        assert again == rolled
        assert [(n.given, n.surnames, n.gender, n.spelling) for n in again] == [
            (n.given, n.surnames, n.gender, n.spelling) for n in rolled]


@pytest.mark.parametrize(
    "arguments",
    [
        (0, 1, b"\x00"),            # odd bytes
        (3, 1, b"\x00\x00\xc8\x00"),  # no such spelling
        (0, 1, b"\xc8\x00\xc8\x00"),  # a surname as the given name
        (0, 1, b"\x00\x00\x00\x00"),  # a given name as the surname
        (0, 2, b"\x00\x00\x64\x00\xc8\x00"),  # a male and a female given name
        (0, 0, b"\xd8\x01"),          # place 472: past the lists
        (0, 0, b"\xc8\x00" * 61),     # more parts than any name has
    ],
)
def test_a_pickle_no_name_has_is_refused(arguments):
    with pytest.raises(ValueError, match="not the pickle of a namedice.Name"):
        namedice._namedice._name(*arguments)


def test_records_travel_to_other_processes():
    ks = [0, 10**9, 7]
    record = functools.partial(namedice.record, seed=3, spelling="german")
    with concurrent.futures.ProcessPoolExecutor(2) as pool:
        assert list(pool.map(record, ks)) == [record(k) for k in ks]


def test_names_format_as_their_text():
    name = namedice.names(1, seed=20261217, gender="female", spelling="german")[0]
    for layout in ["", ">30", "<30", "^31", ".3", "*^40"]:
        assert format(name, layout) == format(str(name), layout)
    assert f"{name!r:.5}" == repr(name)[:5]
    with pytest.raises(ValueError):
        format(name, "d")


def test_names_sort_by_their_text():
    rolled = namedice.names(2000, seed=6, gender="mixed", given=2, spelling="german")
    assert [str(n) for n in sorted(rolled)] == sorted(str(n) for n in rolled)
    a, b = sorted(set(rolled))[:2]
    assert a < b and a <= b and b > a and b >= a and not b < a and a <= a
    with pytest.raises(TypeError):
        a < "Adam"  # noqa: B015
