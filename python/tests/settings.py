"""Settings for a call and the program's arguments for the same."""

from typing import Any, Dict, List

from hypothesis import strategies as st

GENDERS = ["male", "female", "mixed", "none"]
SPELLINGS = ["listed", "plain", "german"]
FORMATS = ["text", "tsv", "csv", "jsonl"]


@st.composite
def shapes(draw: Any) -> Dict[str, Any]:
    """given, surnames and gender, now and then past the length limit or
    refused (a count of 0)."""
    given = draw(st.one_of(st.integers(1, 3), st.integers(0, 25)))
    surnames = draw(st.one_of(st.integers(1, 3), st.integers(0, 18)))
    return {"given": given, "surnames": surnames, "gender": draw(st.sampled_from(GENDERS))}


def limit_free(shape: Dict[str, Any]) -> bool:
    """Whether no name of the shape can reach the length limit, so that a
    skip is one jump (the program's help gives the bounds)."""
    given, surnames, gender = shape["given"], shape["surnames"], shape["gender"]
    if given < 1 or surnames < 1:
        return True
    if gender == "none":
        return 16 * surnames <= 236
    per_given = 23 if gender == "female" else 29
    return per_given * given + 16 * surnames <= 236


@st.composite
def settings(draw: Any, formats: bool = True) -> Dict[str, Any]:
    chosen: Dict[str, Any] = draw(shapes())
    chosen["seed"] = draw(
        st.one_of(st.integers(0, 2**32 - 1), st.integers(0, 1000))
    )
    chosen["count"] = draw(st.integers(0, 400))
    spelling = draw(st.sampled_from(SPELLINGS + ["plain=True"]))
    if spelling == "plain=True":
        chosen["plain"] = True
    else:
        chosen["spelling"] = spelling
    chosen["unique"] = draw(st.booleans())
    skips = st.integers(0, 3000)
    if limit_free(chosen) and not chosen["unique"]:
        skips = st.one_of(skips, st.integers(0, 2**64 - 1))
    chosen["skip"] = draw(skips)
    if formats:
        chosen["format"] = draw(st.sampled_from(FORMATS))
        chosen["header"] = chosen["format"] in ("tsv", "csv") and draw(st.booleans())
    return chosen


def arguments(chosen: Dict[str, Any]) -> List[str]:
    """The program's arguments for `chosen`."""
    words = [
        f"--seed={chosen['seed']}",
        f"-n{chosen['count']}",
        f"-f{chosen['given']}",
        f"-s{chosen['surnames']}",
        f"--gender={chosen['gender']}",
    ]
    if chosen.get("plain"):
        words.append("--plain")
    if "spelling" in chosen:
        words.append(f"--spelling={chosen['spelling']}")
    if "format" in chosen:
        words.append(f"--format={chosen['format']}")
    if chosen.get("header"):
        words.append("--header")
    if chosen.get("unique"):
        words.append("--unique")
    if chosen.get("skip"):
        words.append(f"--skip={chosen['skip']}")
    return words


def call_keywords(chosen: Dict[str, Any]) -> Dict[str, Any]:
    """The keywords of namedice.names() for `chosen`."""
    return {
        key: value
        for key, value in chosen.items()
        if key not in ("count", "format", "header")
    }
