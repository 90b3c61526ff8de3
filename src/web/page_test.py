"""Tests the page in headless Chromium against the namedice program.

Usage: page_test.py PAGE PROGRAM OUT [--speed | TEST...]

Opens PAGE (index.html) from disk and checks, for many seeds and settings,
that the text of #names is what PROGRAM prints for the same options, and
with kept names that each kept line is what PROGRAM prints for its seed and
index; that links, good, partial and bad, show names and say what they could
not use; that every action (New roll, copying, keeping, Download, editing,
Back and Forward) does what it says from each of those states; that a big
roll runs away from the page and can be cancelled; that the page is
accessible (roles, language, contrast, focus rings seen on screenshots,
keyboard, zoom) and makes no network request. Writes screenshots at a
desktop and a phone width, and the downloads, into OUT. With --speed after
OUT, prints instead how the page performs for a person: first names
painted, 100,000 names painted, a million names downloaded, the longest
task of the page during a big roll and its memory over two, and a thousand
long names painted with and without the list items' content-visibility,
and its longest task in each action on big rolls.
"""

import base64
import functools
import http.server
import io
import json
import os
import pathlib
import random
import re
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE, PROGRAM, OUT = (pathlib.Path(argument).resolve() for argument in sys.argv[1:4])
GENDERS = ["male", "female", "none", "mixed"]
FORMATS = ["text", "tsv", "csv", "jsonl"]
SPELLINGS = ["listed", "plain", "german"]
DEFAULTS = {"n": "10", "f": "1", "s": "1", "gender": "male", "format": "text",
            "spelling": "plain", "unique": "0"}
SETTINGS = ["seed", "n", "f", "s", "gender", "format", "spelling", "unique"]
BIG_ROLL = {"seed": "1", "n": "1000000", "f": "1000", "s": "1000"}


def program_run(settings, skip=None, count=None):
    """What the program prints for the page's query settings, and its exit
    status: names `skip` on, `count` of them (all the query's by default)."""
    settings = {**DEFAULTS, **settings}
    arguments = [str(PROGRAM), "--seed=" + settings["seed"],
                 "-n" + (str(count) if count is not None else settings["n"]),
                 "-f" + settings["f"], "-s" + settings["s"],
                 "--gender=" + settings["gender"], "--format=" + settings["format"],
                 "--spelling=" + settings["spelling"]]
    if skip is not None:
        arguments.append(f"--skip={skip}")
    if settings.get("unique") == "1":
        arguments.append("--unique")
    done = subprocess.run(arguments, check=False, capture_output=True)
    return done.returncode, done.stdout


def program_output(settings, skip=None, count=None):
    """What the program prints for the page's query settings, which it takes."""
    status, output = program_run(settings, skip, count)
    if status != 0:
        raise AssertionError(f"the program refuses {settings}")
    return output


def shown(output):
    """The part of the program's output the page shows: its first 1,000 lines."""
    return b"".join(output.splitlines(keepends=True)[:1000]).decode()


def expected_text(settings, keep=()):
    """The text #names shows: the program's names for `settings` (their
    first 1,000), each kept line (LINE, SEED, INDEX) being name INDEX of
    SEED's stream."""
    lines = shown(program_run(settings)[1]).splitlines(keepends=True)
    for line, seed, index in keep:
        lines[line - 1] = program_output({**settings, "seed": str(seed)}, index, 1).decode()
    return "".join(lines)


def start_browser(trace=None):
    """Chromium driven by Selenium; with `trace`, a list of trace
    categories, its performance log holds those trace events."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--enable-precise-memory-info"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    if trace:
        options.add_experimental_option("perfLoggingPrefs", {"traceCategories": ",".join(trace)})
    service = Service(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(OUT)})
    return driver


# Keeps what the page copies, where the test can read it: through the
# clipboard API, or a copy event where the browser refuses that.
CATCH_COPIES = """
  window.copied = [];
  navigator.clipboard.writeText = (text) => { window.copied.push(text); return Promise.resolve(); };
  addEventListener("copy", (event) => window.copied.push(event.clipboardData.getData("text/plain")));
"""
# The clipboard API refused, as some browsers do for pages opened from disk.
REFUSE_CLIPBOARD = """
  navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
"""
# The most bytes Copy all copies; beyond, it copies the names shown.
COPY_MOST = 4 * 1024 * 1024


class Browser(unittest.TestCase):
    """A test with a browser and the calls that drive the page."""

    address = PAGE.as_uri()  # where open() opens the page

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def open(self, query, raw=None):
        """Opens the page with `query` (or the query string `raw`) and waits
        until it has shown its names."""
        url = self.address
        if raw is not None:
            url += "?" + raw
        elif query:
            url += "?" + urllib.parse.urlencode(query)
        self.driver.get(url)
        self.wait_idle(0)
        self.driver.execute_script(CATCH_COPIES)

    def rolls(self):
        return int(self.driver.execute_script("return document.body.dataset.rolls || '0'"))

    def wait_idle(self, rolls_before, timeout=60):
        """Waits until the page has finished a roll after `rolls_before`."""
        WebDriverWait(self.driver, timeout, poll_frequency=0.01).until(
            lambda d: d.execute_script(
                "const b = document.body.dataset;"
                "return b.ready === '1' && b.busy === '0' && Number(b.rolls || 0) > arguments[0]",
                rolls_before))

    def act(self, action):
        """Runs `action` (a callable) and waits for the roll it starts."""
        before = self.rolls()
        action()
        self.wait_idle(before)

    def click(self, element_id):
        self.unfold_for(element_id)
        self.driver.find_element(By.ID, element_id).click()

    def unfold_for(self, element_id):
        """Opens the settings where `element_id` is one of their fields and
        they are folded, as a person would before using it."""
        panel = self.driver.find_element(By.ID, "panel")
        if (not panel.get_attribute("open") and
                panel.find_elements(By.CSS_SELECTOR, f"form #{element_id}")):
            self.driver.find_element(By.ID, "summary").click()

    def select(self, element_id, value):
        self.unfold_for(element_id)
        Select(self.driver.find_element(By.ID, element_id)).select_by_value(value)

    def downloaded(self, action):
        """Runs `action`, which starts a download, and returns the file once
        it is whole, its name as the page's message gives it."""
        for earlier in OUT.glob("names-*"):  # a name taken makes the browser pick another
            earlier.unlink()
        action()
        name = re.search(r"^Downloading (\S+): ", self.message()).group(1)
        target = OUT / name
        wait_for_file(self.driver, target)
        return target

    def names(self):
        return self.driver.execute_script("return document.getElementById('names').textContent")

    def message(self):
        return self.driver.find_element(By.ID, "message").text

    def query(self):
        return urllib.parse.parse_qs(urllib.parse.urlparse(self.driver.current_url).query)

    def settings(self):
        """The page's settings, as its address gives them."""
        return {key: values[0] for key, values in self.query().items() if key != "keep"}

    def kept(self):
        """The kept names the address gives: (LINE, SEED, INDEX) each."""
        return [tuple(int(part) for part in k.split(".")) for k in self.query().get("keep", [])]

    def copied(self):
        return self.driver.execute_script("return window.copied")

    def assert_shows_the_address(self):
        """#names is exactly what the address reproduces."""
        self.assertEqual(self.names(), expected_text(self.settings(), self.kept()))

    def set_field(self, element_id, text):
        self.unfold_for(element_id)
        field = self.driver.find_element(By.ID, element_id)
        field.clear()
        field.send_keys(text + "\t")


# The states the actions start from: a query, what the page shows for it
# (the settings it falls back to), and what its message says.
STATES = [
    ("good link", {"seed": "42", "n": "10", "f": "1", "s": "1", "gender": "mixed",
                   "format": "text", "spelling": "german", "unique": "0"},
     {}, ["10 names rolled, seed 42."]),
    ("link cut short", "seed=42&n=10&f=1&s=1&gender=mi", {"seed": "42", "gender": "male"},
     ["Gender: 'mi' is not male, female, mixed or none; showing male."]),
    ("seed only", "seed=7", {"seed": "7"}, ["10 names rolled, seed 7."]),
    ("bad count", "seed=3&n=abc&f=2", {"seed": "3", "f": "2"},
     ["Names: 'abc' is not a whole number from 0 to 1,000,000; showing 10."]),
    ("bad fraction", "seed=3&n=1.5", {"seed": "3"}, ["Names: '1.5' is not a whole number"]),
    ("bad given names", "seed=3&f=1001", {"seed": "3"},
     ["Given names each: '1001' is not a whole number from 0 to 1,000; showing 1."]),
    ("bad surnames", "seed=3&s=-1", {"seed": "3"}, ["Surnames each: '-1' is not"]),
    ("bad format", "seed=3&format=xml", {"seed": "3"},
     ["Format: 'xml' is not text, tsv, csv or jsonl; showing text."]),
    ("bad spelling", "seed=3&spelling=German", {"seed": "3"},
     ["'German' is not listed, plain or german"]),
    ("bad plain", "seed=3&plain=yes", {"seed": "3"}, ["Plain forms: 'yes' is not 0 or 1"]),
    ("bad distinct", "seed=3&unique=2", {"seed": "3"}, ["Distinct names: '2' is not 0 or 1"]),
    ("bad seed", "seed=4294967296&n=4", {"n": "4"},
     ["Seed: '4294967296' is not a whole number from 0 to 4,294,967,295; rolled one."]),
    ("blank seed", "seed=&n=4", {"n": "4"}, ["4 names rolled, seed "]),
    ("bad kept name", "seed=3&keep=2.x.1", {"seed": "3"}, ["Kept names: '2.x.1' is not"]),
    ("beyond distinct", "seed=1&n=300&gender=none&unique=1",
     {"seed": "1", "n": "300", "gender": "none", "unique": "1"},
     ["These settings give only 271 distinct names, fewer than the 300 asked for."]),
    ("no names", "seed=3&n=0", {"seed": "3", "n": "0"}, ["0 names rolled, seed 3."]),
]

# The field each bad value is tied to.
BAD_FIELDS = {"link cut short": "gender", "bad count": "n", "bad fraction": "n",
              "bad given names": "f", "bad surnames": "s", "bad format": "format",
              "bad spelling": "plain", "bad plain": "plain", "bad distinct": "unique",
              "bad seed": "seed"}

# Links the page reads as people and the program write them: a query, the
# settings the page takes from it, what its message says (the whole of it
# where a string, else parts of it), and whether it says so as an error.
BAD_KEEPS = "&".join(f"keep={line}.x.1" for line in range(1, 301))
LINKS = [
    ("unknown key near one", "sed=42&n=3", {"n": "3"},
     ["Left out 'sed', not a setting of the page (did you mean 'seed'?)."], True),
    ("another word for a key", "seed=1&count=5", {"seed": "1", "n": "10"},
     ["Left out 'count', not a setting of the page (did you mean 'n'?)."], True),
    ("unknown key near none", "seed=1&utm_source=mail",
     {"seed": "1", "spelling": "plain"},
     "Left out 'utm_source', not a setting of the page. 10 names rolled, seed 1.", True),
    ("unknown keys", "seed=1&names=3&given=2&surnames=2&speling=german&x=1",
     {"seed": "1", "n": "10", "f": "1", "s": "1", "spelling": "plain"},
     ["Left out 5 keys the page does not know: 'names' (did you mean 'n'?), 'given' (did "
      "you mean 'f'?), 'surnames' (did you mean 's'?) and 2 more."], True),
    ("keys every object has", "seed=1&constructor=1&__proto__=x", {"seed": "1"},
     ["Left out 2 keys the page does not know: 'constructor' and '__proto__'."], True),
    ("keys in another case", "Seed=42&N=5", {"seed": "42", "n": "5"},
     "Read 'Seed' as 'seed' and 'N' as 'n'. 5 names rolled, seed 42.", False),
    ("header", "seed=1&header=1&format=csv", {"seed": "1", "format": "csv"},
     ["Left out 'header': the page shows no header line, and its download is the "
      "program's output without --header."], True),
    ("skip", "seed=1&Skip=5", {"seed": "1"},
     ["Left out 'skip': the page starts at a seed's first name; to show name K of a seed's "
      "stream, keep it on a line with keep=LINE.SEED.K."], True),
    ("key given twice", "seed=42&n=4&seed=43", {"seed": "43", "n": "4"},
     "Seed given twice; the last, 43, is used. 4 names rolled, seed 43.", False),
    ("keys given more than once", "n=2&seed=1&n=3&Seed=9&seed=7&n=3", {"seed": "7", "n": "3"},
     "Seed and Names given more than once; the last of each is used: 7 and 3. "
     "Read 'Seed' as 'seed'. 3 names rolled, seed 7.", False),
    ("the last given bad", "seed=1&n=4&n=4x", {"seed": "1", "n": "10"},
     ["Names: '4x' is not a whole number from 0 to 1,000,000; showing 10.",
      "Names given twice; only the last is read."], True),
    ("gender=m", "seed=1&gender=m", {"gender": "male"}, "10 names rolled, seed 1.", False),
    ("gender=M", "seed=1&gender=female&gender=M", {"gender": "male"},
     "Gender given twice; the last, M, is used. 10 names rolled, seed 1.", False),
    ("gender=f", "seed=1&gender=f", {"gender": "female"}, "10 names rolled, seed 1.", False),
    ("gender=F", "seed=1&gender=F&f=2", {"gender": "female", "f": "2"},
     "10 names rolled, seed 1.", False),
    ("gender in another case", "seed=1&gender=Female", {"gender": "male"},
     ["Gender: 'Female' is not male, female, mixed or none (did you mean 'female'?); "
      "showing male."], True),
    ("values in another case", "seed=1&format=CSV&spelling=GERMAN", {"format": "text"},
     ["Format: 'CSV' is not text, tsv, csv or jsonl (did you mean 'csv'?); showing text.",
      "Spelling: 'GERMAN' is not listed, plain or german (did you mean 'german'?)"], True),
    ("thousands with commas", "seed=1&n=1,000", {"n": "1000"},
     "1,000 names rolled, seed 1.", False),
    ("thousands with dots", "seed=4.294.967.295&n=1.200", {"seed": "4294967295", "n": "1200"},
     ["1,200 names rolled, seed 4294967295."], False),
    ("thousands with spaces", "seed=1+000+000&n=2%C2%A0000&s=0%E2%80%AF002",
     {"seed": "1000000", "n": "2000", "s": "2"}, ["2,000 names rolled, seed 1000000."], False),
    ("look-alikes of thousands", "seed=1&n=1,000.5&f=1,00&s=1.5",
     {"seed": "1", "n": "10", "f": "1", "s": "1"},
     ["Names: '1,000.5' is not a whole", "Given names each: '1,00' is not a whole",
      "Surnames each: '1.5' is not a whole"], True),
    ("mixed marks", "seed=1&n=1,000.000", {"n": "10"}, ["Names: '1,000.000' is not"], True),
    ("no settings", "", {"spelling": "german"}, ["10 names rolled, seed "], False),
    ("unknown keys only", "utm_source=mail&Header=1", {"spelling": "german"},
     ["Left out 'utm_source', not a setting", "Left out 'header'"], True),
    ("settings without spelling", "n=3", {"n": "3", "spelling": "plain"},
     ["3 names rolled"], False),
    ("a key in another case only", "N=3", {"n": "3", "spelling": "plain"},
     ["Read 'N' as 'n'."], False),
    ("spelling and plain", "seed=2&spelling=german&plain=0", {"spelling": "german"},
     ["Left out 'plain': 'spelling' says how names are spelt."], True),
    ("no names, a kept name", "seed=1&n=0&keep=1.1.1", {"n": "0"},
     "With no names there is no line to keep: the kept name '1.1.1' left out. "
     "0 names rolled, seed 1.", True),
    ("bad kept names", "seed=1&" + BAD_KEEPS, {"seed": "1"},
     ["300 kept names could not be used: '1.x.1', '2.x.1', '3.x.1' and 297 more; left out"],
     True),
    ("thousands marks in a kept name", "seed=1&keep=2.1,000.5", {"seed": "1"},
     ["Kept names: '2.1,000.5' is not LINE.SEED.INDEX"], True),
    ("kept lines given more than once", "seed=1&keep=2.5.5&keep=2.5.6&keep=3.1.1&keep=3.1.2",
     {"seed": "1"}, ["Kept names: lines 2 and 3 are given more than once; the last of each "
                     "stays."], True),
]


class States(Browser):
    """Each state, and each action from it."""

    def open_state(self, query):
        if isinstance(query, str):
            self.open(None, raw=query)
        else:
            self.open(query)

    def check_state(self, label, shows, said):
        settings = self.settings()
        for key, value in shows.items():
            self.assertEqual(settings[key], value, key)
        for key in SETTINGS:  # every setting is in the address
            self.assertIn(key, settings)
        self.assertRegex(settings["seed"], r"^[0-9]+$")
        status, expected = program_run(settings)
        self.assertEqual(self.names(), shown(expected))
        for text in said:
            self.assertIn(text, self.message())
        has_names = expected != b""
        for button in ["copy", "download"]:
            self.assertEqual(self.driver.find_element(By.ID, button).is_enabled(), has_names,
                             button)
        if label in BAD_FIELDS:  # the field says what was wrong with it
            field = self.driver.find_element(By.ID, BAD_FIELDS[label])
            self.assertEqual(field.get_attribute("aria-invalid"), "true")
            described = field.get_attribute("aria-describedby").split()
            said_there = " ".join(self.driver.find_element(By.ID, i).text for i in described)
            self.assertIn(re.search("'[^']*' is not", said[0]).group(0), said_there)
        else:
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]"), [])
        return status

    def test_each_state_shows_names_and_says_what_it_could_not_use(self):
        for label, query, shows, said in STATES:
            with self.subTest(state=label):
                self.open_state(query)
                self.check_state(label, shows, said)
                # The corrected address shows the same names again.
                names = self.names()
                self.open(self.settings())
                self.assertEqual(self.names(), names)

    def test_each_action_from_each_state(self):
        actions = [self.new_roll, self.copy_all, self.copy_one, self.keep_then_reroll,
                   self.download, self.edit_a_field, self.back_and_forward]
        for label, query, shows, said in STATES:
            for action in actions:
                with self.subTest(state=label, action=action.__name__):
                    self.open_state(query)
                    action(label)

    def new_roll(self, label):
        seed = self.settings()["seed"]
        self.act(lambda: self.click("roll"))
        self.assertNotEqual(self.settings()["seed"], seed)
        self.assert_shows_the_address()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]"), [])
        if label == "beyond distinct":
            self.assertIn("only 271 distinct names", self.message())
        else:
            self.assertIn(f"rolled, seed {self.settings()['seed']}.", self.message())

    def copy_all(self, label):
        button = self.driver.find_element(By.ID, "copy")
        if self.names() == "":
            self.assertFalse(button.is_enabled())
            return
        button.click()
        WebDriverWait(self.driver, 10).until(lambda d: self.copied())
        self.assertEqual(self.copied(), [self.names()])
        self.assertRegex(self.message(), r"^Copied [0-9,]+ names?\.$")

    def copy_one(self, label):
        names = self.driver.find_elements(By.CSS_SELECTOR, "#names .name")
        self.assertEqual(len(names), self.names().count("\n"))
        if not names:
            return
        lines = self.names().splitlines()
        names[2].send_keys(Keys.ENTER)  # the keyboard copies a name too
        names[0].click()
        WebDriverWait(self.driver, 10).until(lambda d: len(self.copied()) == 2)
        self.assertEqual(self.copied(), [lines[2].rstrip(" "), lines[0].rstrip(" ")])
        self.assertEqual(self.message(), "Copied: " + lines[0].rstrip(" "))

    def keep_then_reroll(self, label):
        keeps = self.driver.find_elements(By.CSS_SELECTOR, "#names button.keep")
        if not keeps:
            return
        lines = self.names().splitlines(keepends=True)
        seed = int(self.settings()["seed"])
        keeps[1].click()
        self.assertEqual(keeps[1].get_attribute("aria-pressed"), "true")
        self.assertEqual(self.kept(), [(2, seed, 1)])
        self.act(lambda: self.click("roll"))
        after = self.names().splitlines(keepends=True)
        self.assertEqual(after[1], lines[1])  # kept, in its place
        self.assertNotEqual(after, lines)
        self.assert_shows_the_address()
        # The link shows what is on screen, kept name and all.
        names = self.names()
        self.open(None, raw=urllib.parse.urlparse(self.driver.current_url).query)
        self.assertEqual(self.names(), names)

    def download(self, label):
        button = self.driver.find_element(By.ID, "download")
        if self.names() == "":
            self.assertFalse(button.is_enabled())
            return
        settings = self.settings()
        target = self.downloaded(button.click)
        self.assertEqual(target.read_bytes(), program_output(settings))
        # The name says the seed and the count, and ends as the format.
        self.assertTrue(target.name.startswith(f"names-{settings['seed']}-{settings['n']}"))
        self.assertEqual(target.suffix,
                         "." + ["txt", "tsv", "csv", "jsonl"][FORMATS.index(settings["format"])])
        target.unlink()

    def edit_a_field(self, label):
        names = self.names()
        url = self.driver.current_url
        # A bad value: the field says so, and the names stay.
        self.set_field("n", "12x")
        field = self.driver.find_element(By.ID, "n")
        WebDriverWait(self.driver, 10).until(lambda d: field.get_attribute("aria-invalid") == "true")
        self.assertIn("Names: '12x' is not a whole number", self.message())
        self.assertIn("12x", self.driver.find_element(By.ID, "n-error").text)
        self.assertEqual(self.names(), names)
        self.assertEqual(self.driver.current_url, url)
        # New roll asks for it mended first.
        self.click("roll")
        self.assertIn("Names: '12x' is not a whole number from 0 to 1,000,000: mend it, then roll.",
                      self.message())
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "n")
        self.assertEqual((self.names(), self.driver.current_url), (names, url))
        # A good one rolls, and clears the mark.
        self.act(lambda: self.set_field("n", "7"))
        self.assertIsNone(field.get_attribute("aria-invalid"))
        self.assertEqual(self.settings()["n"], "7")
        self.assert_shows_the_address()

    def back_and_forward(self, label):
        first_url, first = self.driver.current_url, self.names()
        self.act(lambda: self.click("roll"))
        second_url, second = self.driver.current_url, self.names()
        self.act(self.driver.back)
        self.assertEqual((self.driver.current_url, self.names()), (first_url, first))
        self.act(self.driver.forward)
        self.assertEqual((self.driver.current_url, self.names()), (second_url, second))


class Page(Browser):
    def test_names_are_the_programs(self):
        cases = []
        for i, seed in enumerate([0, 1, 42, 2026, 99999, 2147483648, 4294967295]):
            for j, (f, s) in enumerate([(1, 1), (2, 2), (3, 1), (0, 1), (25, 2)]):
                k = i * 5 + j
                cases.append({"seed": str(seed), "n": str(50 + 37 * k), "f": str(f), "s": str(s),
                              "gender": GENDERS[k % 4], "format": FORMATS[(k // 4) % 4],
                              "spelling": SPELLINGS[k % 3], "unique": str((k // 2) % 2)})
        for settings in cases:
            with self.subTest(**settings):
                self.open(settings)
                status, expected = program_run(settings)
                self.assertEqual(self.names(), shown(expected))
                if status == 0:
                    self.assertIn(f"{int(settings['n']):,} names rolled", self.message())
                else:  # too few distinct names: the page says how many
                    self.assertEqual(status, 2)
                    self.assertRegex(self.message(), r"give only [0-9,]+ distinct names?, fewer")

    def test_links_read_as_people_and_the_program_write_them(self):
        for label, query, shows, said, error in LINKS:
            with self.subTest(link=label):
                self.open(None, raw=query)
                settings = self.settings()
                for key in SETTINGS:  # every setting is written back
                    self.assertIn(key, settings)
                for key, value in shows.items():
                    self.assertEqual(settings[key], value, key)
                self.assert_shows_the_address()
                message = self.message()
                if isinstance(said, str):
                    self.assertEqual(message, said)
                else:
                    for text in said:
                        self.assertIn(text, message)
                self.assertEqual(self.driver.find_element(By.ID, "message").get_attribute("class")
                                 == "error", error)
                self.assertEqual(self.driver.find_element(By.ID, "german").is_selected(),
                                 settings["spelling"] == "german")
                # The address as the page wrote it shows the same names, and
                # has nothing left to say.
                names = self.names()
                self.open(None, raw=urllib.parse.urlparse(self.driver.current_url).query)
                self.assertEqual(self.names(), names)
                self.assertRegex(self.message(), r"^[0-9,]+ names? rolled, seed [0-9]+\.( Showing "
                                 r"the first 1,000; the download holds all [0-9,]+\.)?$")

    def test_a_flood_of_bad_values_gets_a_short_message(self):
        # 200,000 characters of junk, keys and values, some of them escaped.
        pick = random.Random(5)
        letters = "abcdefghijklmnopqrstuvwxyzNFS0123456789.,-_~ %+&&===\u00e4\u202e\U0001f600"
        junk = urllib.parse.quote("".join(pick.choice(letters) for _ in range(200000)),
                                  safe="&=%+.,")
        every_kind = ("n=" + "9" * 1000 + "&f=x&s=y&gender=q&format=w&spelling=e&unique=3"
                      "&seed=-1&Seed=zz&header=1&skip=2&plain=1&" +
                      "&".join(f"keep={i % 15 + 1}.{i if i % 3 else 'x'}.{i}" for i in range(3000)))
        for label, query, said in [
                ("bad kept names", f"seed=5&n=12&{BAD_KEEPS}&{junk}",
                 "300 kept names could not be used"),
                ("every kind", f"{every_kind}&{junk}", "kept names could not be used")]:
            with self.subTest(link=label):
                self.open(None, raw=query)
                self.assert_shows_the_address()
                message = self.message()
                self.assertIn(said, message)
                self.assertLessEqual(len(message), 500, message)
                for error in self.driver.find_elements(By.CSS_SELECTOR, ".field .error"):
                    self.assertLessEqual(len(error.text), 150, error.text)
                names = self.names()
                self.open(None, raw=urllib.parse.urlparse(self.driver.current_url).query)
                self.assertEqual(self.names(), names)

    def test_fields_read_numbers_as_people_write_them(self):
        self.open({"seed": "7", "n": "5"})
        field = self.driver.find_element(By.ID, "n")
        for text, n in [("1,000", "1000"), ("2.000", "2000"), ("1\u00a0500", "1500"),
                        ("0 012", "12")]:
            with self.subTest(text=text):
                self.act(lambda: self.set_field("n", text))
                self.assertEqual(self.settings()["n"], n)
                self.assertEqual(field.get_attribute("value"), n)
                self.assert_shows_the_address()
        # Typed over (a field cleared first would roll a seed).
        self.unfold_for("seed")
        self.act(lambda: self.driver.find_element(By.ID, "seed").send_keys(
            Keys.CONTROL, "a", Keys.NULL, "4.294.967.295\t"))
        self.assertEqual(self.settings()["seed"], "4294967295")
        url = self.driver.current_url
        for text in ["1.5", "1,00", "1,000.5", "1 000,000", "1,0000"]:
            with self.subTest(text=text):
                self.set_field("n", text)
                WebDriverWait(self.driver, 10).until(lambda d: f"'{text}' is not" in self.message())
                self.assertEqual(field.get_attribute("aria-invalid"), "true")
                self.assertIn(f"Names: '{text}' is not a whole number", self.message())
                self.assertEqual(self.driver.current_url, url)

    def test_on_a_phone_a_value_to_check_opens_the_settings(self):
        size = self.driver.get_window_size()
        self.driver.set_window_size(390, 844)
        try:
            for query, marked in [("seed=3&n=4", None), ("seed=3&n=abc", "n"),
                                  ("seed=3&n=4&gender=mi", "gender"), ("seed=3&sed=4", None)]:
                with self.subTest(query=query):
                    self.open(None, raw=query)
                    panel = self.driver.find_element(By.ID, "panel")
                    self.assertEqual(panel.get_attribute("open") is not None, marked is not None)
                    if marked:
                        self.assertTrue(self.driver.find_element(By.ID, marked).is_displayed())
                        self.assertTrue(self.driver.find_element(By.ID, "summary").text
                                        .endswith("(1 to check)"))
        finally:
            self.driver.set_window_size(size["width"], size["height"])

    def test_plain_forms_unless_the_link_says_otherwise(self):
        for query, spelling in [({"seed": "9"}, "plain"), ({"seed": "9", "plain": "1"}, "plain"),
                                ({"seed": "9", "plain": "0"}, "listed"),
                                ({"seed": "9", "spelling": "listed"}, "listed"),
                                ({"seed": "9", "spelling": "german"}, "german")]:
            with self.subTest(query=query):
                self.open({**query, "n": "40", "f": "2", "gender": "mixed"})
                self.assertEqual(self.settings()["spelling"], spelling)
                self.assertNotIn("plain", self.query())
                self.assert_shows_the_address()
                plain = self.driver.find_element(By.ID, "plain")
                self.assertEqual(plain.is_selected(), spelling != "listed")
        self.open({"seed": "1", "n": "3", "spelling": "german"})
        self.assertEqual(self.names(), "Adam Kr\u00fcger \nConrad Steinhoff \nKaspar Kannicher \n")

    def test_the_form_puts_its_settings_in_the_link(self):
        self.open({"seed": "7", "n": "5"})
        self.act(lambda: self.set_field("f", "2"))
        self.act(lambda: self.select("gender", "none"))
        self.act(lambda: self.click("german"))
        self.act(lambda: self.click("unique"))
        self.act(lambda: self.select("format", "jsonl"))
        self.assertEqual(self.settings(), {"seed": "7", "n": "5", "f": "2", "s": "1",
                                           "gender": "none", "format": "jsonl",
                                           "spelling": "german", "unique": "1"})
        self.assert_shows_the_address()
        # Plain forms off: German letters cannot be had without them.
        self.act(lambda: self.click("plain"))
        self.assertEqual(self.settings()["spelling"], "listed")
        self.assertFalse(self.driver.find_element(By.ID, "german").is_enabled())
        # A blank seed rolls one.
        self.act(lambda: self.set_field("seed", ""))
        self.assertNotEqual(self.settings()["seed"], "7")
        self.assertEqual(self.driver.find_element(By.ID, "seed").get_attribute("value"),
                         self.settings()["seed"])
        self.assert_shows_the_address()

    def test_kept_names_stay_exactly_through_rolls_and_settings(self):
        for settings in [{"seed": "11", "n": "12", "f": "2", "s": "2", "gender": "mixed"},
                         {"seed": "12", "n": "8", "unique": "1", "format": "csv"},
                         {"seed": "13", "n": "1500", "spelling": "listed", "f": "3"}]:
            with self.subTest(**settings):
                self.open(settings)
                seed = int(settings["seed"])
                keeps = self.driver.find_elements(By.CSS_SELECTOR, "#names button.keep")
                for line in [1, 5, 8]:
                    keeps[line - 1].click()
                self.act(lambda: self.click("roll"))
                second = int(self.settings()["seed"])
                # Keep one more of the second roll; let one of the first go,
                # which gives its line the second roll's name.
                self.driver.find_elements(By.CSS_SELECTOR, "#names button.keep")[2].click()
                self.act(lambda: self.driver.find_elements(
                    By.CSS_SELECTOR, "#names button.keep")[4].click())
                self.assertEqual(self.kept(), [(1, seed, 0), (3, second, 2), (8, seed, 7)])
                self.act(lambda: self.click("roll"))
                self.assertEqual(self.kept(), [(1, seed, 0), (3, second, 2), (8, seed, 7)])
                self.assert_shows_the_address()
                pressed = [b.get_attribute("aria-pressed") == "true" for b in
                           self.driver.find_elements(By.CSS_SELECTOR, "#names button.keep")]
                self.assertEqual([i + 1 for i, p in enumerate(pressed) if p], [1, 3, 8])
                # Another spelling writes the same kept names in it.
                self.act(lambda: self.click("plain"))
                self.assertEqual(len(self.kept()), 3)
                self.assert_shows_the_address()
        # Another shape would make other names of them: they are let go.
        self.act(lambda: self.set_field("f", "1"))
        self.assertEqual(self.kept(), [])
        self.assertIn("Kept names let go", self.message())
        self.assert_shows_the_address()
        # Distinct names are distinct within their roll; the page says where
        # a kept name is one of the roll's too.
        self.open(None, raw="seed=13&n=200&gender=none&unique=1&keep=2.5.1")
        self.assertIn("The name kept on line 2 is on line 12 too.", self.message())
        self.assert_shows_the_address()
        # Fewer names: kept lines past the last are let go, in one sentence.
        self.open(None, raw="seed=5&n=10&keep=2.9.4&keep=9.9.100")
        self.act(lambda: self.set_field("n", "5"))
        self.assertEqual(self.kept(), [(2, 9, 4)])
        self.assertIn("The name kept on line 9 let go: past the last line.", self.message())
        self.assert_shows_the_address()
        self.open(None, raw="seed=5&n=40&" + "&".join(f"keep={line}.9.{line}"
                                                      for line in range(3, 41)))
        self.act(lambda: self.set_field("n", "5"))
        self.assertEqual(self.kept(), [(3, 9, 3), (4, 9, 4), (5, 9, 5)])
        self.assertIn("The names kept on line 6, 7, 8 and 32 more let go: past the last line.",
                      self.message())
        # With distinct names, many kept names found again in the roll: one sentence.
        self.open(None, raw="seed=13&n=200&gender=none&unique=1&keep=2.5.1&keep=3.5.1")
        self.assertIn("Kept names on other lines of this roll too: lines 2 (also on 3) and "
                      "3 (also on 2).", self.message())

    def test_empty_names_are_said(self):
        # 0 given names or 0 surnames make empty lines, as the program's.
        empty = "Each name is an empty line"
        for settings, said in [({"f": "0"}, True), ({"s": "0"}, True),
                               ({"f": "0", "gender": "none"}, True), ({"n": "0", "f": "0"}, False),
                               ({"gender": "none"}, False), ({}, False)]:
            with self.subTest(settings=settings):
                query = {"seed": "21", "n": "3", **settings}
                self.open(query)
                self.assertEqual(self.names(), program_output(query).decode())
                self.assertEqual(empty in self.message(), said, self.message())

    def test_history_lists_earlier_rolls(self):
        # Empty names (no given names and no surnames) are said, not shown as commas.
        self.open({"seed": "21", "n": "3", "f": "0"})
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#history a").text,
                         "empty names")
        self.open({"seed": "21", "n": "3"})
        seen = [(self.driver.current_url, self.names())]
        for _ in range(3):
            self.act(lambda: self.click("roll"))
            seen.append((self.driver.current_url, self.names()))
        links = self.driver.find_elements(By.CSS_SELECTOR, "#history a")
        self.assertEqual(len(links), 4)
        self.assertEqual(links[0].get_attribute("aria-current"), "page")
        first_name = seen[0][1].splitlines()[0].rstrip(" ")
        self.assertIn(first_name, links[-1].text)
        self.act(links[-1].click)
        self.assertEqual((self.driver.current_url, self.names()), seen[0])
        for url, names in reversed(seen):
            self.act(self.driver.back)
            self.assertEqual((self.driver.current_url, self.names()), (url, names))

    def test_distinct_names_beyond_the_settings_offer_all_there_are(self):
        self.open({"seed": "1", "n": "300", "gender": "none", "unique": "1"})
        self.assertEqual(self.names(), "")
        offer = self.driver.find_element(By.ID, "show-all")
        self.assertEqual(offer.text, "Show all 271")
        self.act(offer.click)
        self.assertEqual(self.settings()["n"], "271")
        self.assertEqual(self.names().count("\n"), 271)
        self.assert_shows_the_address()
        self.assertFalse(offer.is_displayed())

    def test_download_holds_the_programs_bytes(self):
        settings = {"seed": "5", "n": "12345", "f": "2", "s": "1", "gender": "mixed",
                    "format": "csv", "spelling": "german", "unique": "1"}
        self.open({**settings, "keep": "3.77.5"})
        self.assertIn("Showing the first 1,000; the download holds all 12,345.", self.message())
        self.assertEqual(self.names().count("\n"), 1000)
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#names .name")), 1000)
        target = self.downloaded(lambda: self.click("download"))
        self.assertEqual(target.name, "names-5-12345-f2-mixed-german-distinct-kept.csv")
        lines = program_output(settings).splitlines(keepends=True)
        lines[2] = program_output({**settings, "seed": "77"}, 5, 1)
        self.assertEqual(target.read_bytes(), b"".join(lines))
        self.assertEqual(self.names().encode(), b"".join(lines[:1000]))

    def test_copy_all_copies_every_byte_up_to_its_bound_and_the_names_shown_beyond(self):
        settings = {"seed": "8", "f": "2", "s": "2", "gender": "mixed", "format": "csv",
                    "spelling": "german"}
        # The most names of these settings whose bytes the bound holds.
        ends = [i + 1 for i, byte in enumerate(program_output({**settings, "n": "200000"}))
                if byte == 10]
        most = max(n for n, end in enumerate(ends, 1) if end <= COPY_MOST)
        for refused in [False, True]:
            for n in [most, most + 1]:
                with self.subTest(refused=refused, n=n):
                    self.open({**settings, "n": str(n)})
                    if refused:
                        self.driver.execute_script(REFUSE_CLIPBOARD)
                    self.click("copy")
                    WebDriverWait(self.driver, 10).until(lambda d: self.copied())
                    copied = self.copied()
                    WebDriverWait(self.driver, 10).until(lambda d: "Copied" in self.message())
                    if n == most:
                        self.assertEqual([text.encode() for text in copied],
                                         [program_output({**settings, "n": str(n)})])
                        self.assertEqual(self.message(), f"Copied {n:,} names.")
                    else:
                        self.assertEqual(copied, [self.names()])
                        self.assertEqual(self.names().count("\n"), 1000)
                        self.assertEqual(self.message(), "Copied the first 1,000 names; "
                                         f"Download holds all {n:,}.")
        # Copying one name takes the older way too, and says where it fails.
        self.open({"seed": "3", "n": "3"})
        self.driver.execute_script(REFUSE_CLIPBOARD)
        first = self.driver.find_element(By.CSS_SELECTOR, "#names .name")
        first.click()
        WebDriverWait(self.driver, 10).until(lambda d: self.copied())
        self.assertEqual(self.copied(), [first.text])
        self.driver.execute_script("document.execCommand = () => false")
        self.click("copy")
        WebDriverWait(self.driver, 10).until(lambda d: "not allow" in self.message())
        self.assertEqual(self.message(), "The browser did not allow copying.")
        self.assertEqual(len(self.copied()), 1)

    def test_download_of_a_million_names_holds_the_programs_bytes(self):
        settings = {"seed": "6", "n": "1000000"}
        self.open(settings)
        target = self.downloaded(lambda: self.click("download"))
        self.assertEqual(target.read_bytes(), program_output(settings))
        target.unlink()

    def test_a_big_roll_runs_away_from_the_page_and_can_be_cancelled(self):
        self.driver.set_window_size(1280, 900)  # New roll above the progress, not under it
        self.open({"seed": "2", "n": "10"})
        self.act(lambda: self.set_field("f", "1000"))
        names, url = self.names(), self.driver.current_url
        observe_long_tasks(self.driver)
        # The worker's results are held back until the roll is cancelled, so
        # that it is under way whatever the machine's speed (a quiet one
        # rolls these in a few hundred ms).
        self.driver.execute_script("window.finish_later = finish; finish = () => {};")
        self.set_field("n", "1000000")
        box = self.driver.find_element(By.ID, "progress-box")
        WebDriverWait(self.driver, 10, poll_frequency=0.01).until(lambda d: box.is_displayed())
        # The page answers while the worker rolls.
        self.assertEqual(self.driver.execute_script("return 6 * 7"), 42)
        self.assertRegex(self.driver.find_element(By.ID, "progress-text").text,
                         r"^Rolling: [0-9,]+ of 1,000,000 names$")
        # New roll while it rolls: another seed, the same settings.
        self.click("roll")
        WebDriverWait(self.driver, 10, poll_frequency=0.01).until(
            lambda d: box.is_displayed())
        self.assertRegex(self.driver.find_element(By.ID, "progress-text").text,
                         r"^Rolling: [0-9,]+ of 1,000,000 names$")
        self.click("cancel")
        self.assertFalse(box.is_displayed())
        self.assertIn("Cancelled", self.message())
        self.assertEqual((self.names(), self.driver.current_url), (names, url))
        self.assertEqual(self.driver.find_element(By.ID, "n").get_attribute("value"), "10")
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "roll")
        self.driver.execute_script("finish = window.finish_later;")
        # Rolled to the end, the page shows a thousand and says how many.
        self.act(lambda: self.set_field("s", "1000"))
        self.act(lambda: self.set_field("n", "1000000"))
        self.assertIn("Showing the first 1,000; the download holds all 1,000,000.",
                      self.message())
        self.assertEqual(self.names().encode(),
                         program_output({**BIG_ROLL, "seed": "2"}, None, 1000))
        # Copy all copies the names shown, and says where the rest are.
        self.click("copy")
        WebDriverWait(self.driver, 10).until(lambda d: self.copied())
        self.assertEqual(self.copied(), [self.names()])
        self.assertEqual(self.message(),
                         "Copied the first 1,000 names; Download holds all 1,000,000.")
        longest = self.driver.execute_script("return window.longest")
        print(f"\nlongest task of the page during a big roll: {longest:.0f} ms", file=sys.stderr)
        # Its own tasks stay short (bench/page reports them against 50 ms);
        # the roll on the page itself held it for seconds, a thousand long
        # names shown at once for 100 to 300 ms.
        self.assertLess(longest, 200)

    def test_the_names_shown_take_nothing_while_others_are_rolled(self):
        settings = {"seed": "4", "n": "10", "f": "1000", "s": "1000", "format": "jsonl",
                    "unique": "1"}
        self.open(settings)
        names, url = self.names(), self.driver.current_url
        # The worker's results are held back until the old names are
        # downloaded, so that the roll is under way whatever the machine's
        # speed (a quiet one rolls these in a few hundred ms).
        self.driver.execute_script(
            "window.finish_later = finish; window.held = []; finish = (r) => held.push(r);")
        self.set_field("n", "1000000")
        box = self.driver.find_element(By.ID, "progress-box")
        WebDriverWait(self.driver, 10, poll_frequency=0.01).until(lambda d: box.is_displayed())
        # Dimmed, and a lock clicked keeps nothing that the roll would lose.
        listed = self.driver.find_element(By.ID, "names")
        inert = lambda: self.driver.execute_script("return arguments[0].inert", listed)
        self.assertTrue(inert())
        WebDriverWait(self.driver, 5, poll_frequency=0.05).until(lambda d: float(
            d.execute_script("return getComputedStyle(arguments[0]).opacity", listed)) < 0.6)
        lock = self.driver.find_element(By.CSS_SELECTOR, "#names .keep")
        ActionChains(self.driver).move_to_element(lock).click().perform()
        self.assertEqual(lock.get_attribute("aria-pressed"), "false")
        self.assertNotIn("keep", self.query())
        self.assertEqual(self.names(), names)
        # Download gives the names shown, under their own settings' name.
        target = self.downloaded(lambda: self.click("download"))
        self.assertEqual(target.name, "names-4-10-f1000-s1000-distinct.jsonl")
        self.assertEqual(target.read_bytes(), program_output(settings))
        target.unlink()
        self.driver.execute_script(
            "finish = finish_later; if (held.length) finish(held[0]);")
        self.wait_idle(0)
        self.assertEqual(self.settings()["n"], "1000000")
        self.assertNotEqual(self.driver.current_url, url)
        self.assertEqual(self.kept(), [])
        self.assertFalse(inert())
        self.assertEqual(float(self.driver.execute_script(
            "return getComputedStyle(arguments[0]).opacity", listed)), 1)
        self.assert_shows_the_address()

    def cancel_first_roll(self, raw):
        """Opens the page at `raw` and cancels its first roll."""
        self.driver.get(PAGE.as_uri() + "?" + raw)
        box = self.driver.find_element(By.ID, "progress-box")
        WebDriverWait(self.driver, 10, poll_frequency=0.01).until(lambda d: box.is_displayed())
        self.click("cancel")
        self.assertIn("Cancelled before any names came", self.message())

    def test_after_a_cancelled_first_roll_the_form_is_what_rolls(self):
        link = {"seed": "6", "n": "1000000", "f": "20", "s": "20", "gender": "female",
                "format": "csv", "spelling": "plain", "unique": "0"}
        raw = urllib.parse.urlencode({key: link[key] for key in
                                      ["seed", "n", "f", "s", "gender", "format"]})
        self.cancel_first_roll(raw)
        # No empty list, no empty history.
        for element_id in ["names", "names-hint", "visits"]:
            self.assertFalse(self.driver.find_element(By.ID, element_id).is_displayed(),
                             element_id)
        self.act(lambda: self.click("roll"))
        settings = self.settings()
        self.assertNotEqual(settings.pop("seed"), "6")
        self.assertEqual(settings, {key: link[key] for key in link if key != "seed"})
        self.assertEqual(self.names(), shown(program_output(self.settings())))
        # An edit changes its field and keeps the rest of the form.
        self.cancel_first_roll(raw)
        self.act(lambda: self.set_field("n", "5"))
        self.assertEqual(self.settings(), {**link, "n": "5"})
        self.assert_shows_the_address()

    def test_a_typed_value_that_cannot_be_used_stays_until_mended(self):
        self.open({"seed": "8", "n": "10"})
        names, url, rolls = self.names(), self.driver.current_url, self.rolls()
        self.set_field("n", "")
        self.assertIn("Names: empty; give a whole number from 0 to 1,000,000: mend it",
                      self.message())
        self.set_field("n", "12x")
        # Another field changed: nothing is rolled past the value to mend.
        self.select("gender", "female")
        self.set_field("s", "2")
        field = self.driver.find_element(By.ID, "n")
        self.assertEqual((field.get_attribute("value"), field.get_attribute("aria-invalid")),
                         ("12x", "true"))
        self.assertIn("Names: '12x' is not a whole number from 0 to 1,000,000: mend it, and "
                      "the names follow the form.", self.message())
        self.assertEqual((self.names(), self.driver.current_url, self.rolls()),
                         (names, url, rolls))
        self.assertEqual(self.driver.execute_script("return document.body.dataset.busy"), "0")
        # Mended, it rolls what the form shows, every edit in it.
        self.act(lambda: self.set_field("n", "7"))
        self.assertEqual(self.settings(), {"seed": "8", "n": "7", "f": "1", "s": "2",
                                           "gender": "female", "format": "text",
                                           "spelling": "plain", "unique": "0"})
        self.assertIsNone(field.get_attribute("aria-invalid"))
        self.assert_shows_the_address()

    def test_a_roll_that_runs_out_of_memory_says_so(self):
        self.open({"seed": "3", "n": "5"})
        names = self.names()
        # The worker's answer when its memory ran out, in place of the names.
        self.driver.execute_script("window.finish_later = finish; finish = () => {};")
        self.set_field("n", "6")
        self.driver.execute_script(
            "finish = finish_later; finish({ id: job.id, status: 2, memory: 0, rows: [], "
            "lines: 0, lost: [], distinct: -1 });")
        self.assertEqual(self.message(), "Not enough memory for so many names. "
                                         "The names shown are still those of seed 3.")
        self.assertEqual(self.driver.execute_script("return document.body.dataset.busy"), "0")
        self.assertEqual(self.names(), names)
        self.assertEqual(self.driver.find_element(By.ID, "n").get_attribute("value"), "5")

    def test_makes_no_network_request(self):
        self.driver.get_log("performance")  # what earlier tests left
        self.open({"seed": "3", "n": "20"})
        self.act(lambda: self.click("roll"))
        requests = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
        outside = [url for url in requests if not url.startswith(("file:", "data:", "blob:"))]
        self.assertEqual(outside, [])
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual([r for r in resources if not r.startswith(("data:", "blob:"))], [])

    def test_keyboard_reaches_every_control_and_shows_where_it_is(self):
        self.open({"seed": "3", "n": "3"})
        reached = []
        for _ in range(18):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            active = self.driver.switch_to.active_element
            if active.tag_name == "body":  # past the last control
                break
            reached.append(active.get_attribute("id") or active.get_attribute("class"))
            if reached[-1] == "summary" and reached.count("summary") == 1:
                active.send_keys(Keys.ENTER)  # the settings open from their summary
            outline = self.driver.execute_script(
                "const s = getComputedStyle(document.activeElement);"
                "return [s.outlineStyle, parseFloat(s.outlineWidth)]")
            self.assertEqual(outline[0], "solid", reached[-1])
            self.assertGreaterEqual(outline[1], 2, reached[-1])
        for control in ["summary", "n", "f", "s", "gender", "format", "seed", "plain", "german",
                        "unique", "roll", "copy", "download", "copy-link", "name"]:
            self.assertIn(control, reached)
        # The names are one stop; the arrow keys move within them.
        self.assertEqual(reached.count("name"), 1)
        first = self.driver.find_element(By.CSS_SELECTOR, "#names .name")
        first.send_keys(Keys.ARROW_DOWN)
        moves = []
        for key in [Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_UP, Keys.HOME, Keys.ARROW_RIGHT,
                    Keys.END, Keys.ARROW_DOWN]:
            self.driver.switch_to.active_element.send_keys(key)
            active = self.driver.switch_to.active_element
            line = self.driver.execute_script(
                "return [...arguments[0].parentElement.parentElement.children]"
                ".indexOf(arguments[0].parentElement) + 1", active)
            moves.append((line, active.get_attribute("class")))
        self.assertEqual(moves, [(3, "name"), (3, "keep"), (2, "keep"), (1, "keep"),
                                 (1, "name"), (3, "name"), (3, "name")])
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT, Keys.SPACE)
        self.assertEqual(self.kept(), [(3, 3, 2)])
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#names [tabindex='0']")),
                         1)

    def test_copy_link_copies_the_address(self):
        self.open({"seed": "3", "n": "3"})
        self.click("copy-link")
        WebDriverWait(self.driver, 10).until(lambda d: self.copied())
        self.assertEqual(self.copied(), [self.driver.current_url])
        # From disk, the link opens on this computer only, and the page says so.
        self.assertEqual(self.message(), "Link copied. It opens on this computer only: to "
                                         "share links, put the page on a web server.")


# Collects the page's Content-Security-Policy violations from its start.
WATCH_VIOLATIONS = """
  window.violations = [];
  document.addEventListener("securitypolicyviolation",
    (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
"""


# What the page's policy refuses: eval, run from the page's own task (the
# test's own calls may eval), and a script from a data: URL.
REFUSED = """
  window.loaded = false;
  setTimeout(() => {
    try { window.evaluated = eval("true"); } catch (error) { window.evaluated = false; }
  });
  const script = document.createElement("script");
  script.src = "data:text/javascript,window.loaded=true";
  document.head.append(script);
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class Policy(Browser):
    """The page's Content-Security-Policy lets it do all it does, from disk
    and from a web server, and refuses the rest."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_VIOLATIONS})
        handler = functools.partial(QuietHandler, directory=str(PAGE.parent))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        super().tearDownClass()

    def policy_log(self):
        """What the browser logged of the policy since last asked: the
        worker's violations are reported there only."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if "content security policy" in entry["message"].lower()]

    def test_works_from_disk_and_served_without_a_violation(self):
        served = f"http://127.0.0.1:{self.server.server_address[1]}/{PAGE.name}"
        for where, address in [("disk", PAGE.as_uri()), ("server", served)]:
            with self.subTest(where=where):
                self.policy_log()  # what came before
                self.address = address
                try:
                    self.open({"seed": "5", "n": "6", "f": "2", "gender": "mixed"})
                except TimeoutException:
                    self.fail(f"no names; the browser logged {self.policy_log()}")
                self.assertTrue(self.driver.current_url.startswith(address))
                self.assert_shows_the_address()
                self.driver.find_elements(By.CSS_SELECTOR, "#names .keep")[1].click()
                self.act(lambda: self.click("roll"))
                self.assertEqual(self.kept(), [(2, 5, 1)])
                self.assert_shows_the_address()
                self.assertEqual(self.driver.execute_script("return window.violations"), [])
                self.click("copy-link")
                WebDriverWait(self.driver, 10).until(lambda d: self.copied())
                self.assertEqual(self.message() == "Link copied.", where == "server")
                self.assertEqual(self.policy_log(), [])
                # The policy holds: code made from a string and a script from
                # a data: URL are refused, and reported where the test looks.
                self.driver.execute_script(REFUSED)
                try:
                    WebDriverWait(self.driver, 5, poll_frequency=0.01).until(
                        lambda d: d.execute_script("return window.violations.length >= 2"))
                except TimeoutException:
                    pass  # the check below says what came
                self.assertEqual(self.driver.execute_script(
                    "return [window.evaluated, window.loaded, window.violations.sort()]"),
                    [False, False, ["script-src eval", "script-src-elem data"]])


    def test_says_so_when_its_webassembly_is_refused(self):
        # A copy whose policy refuses WebAssembly, as a stricter server might.
        page = PAGE.read_text()
        self.assertIn(" 'wasm-unsafe-eval'", page)
        strict = OUT / "strict.html"
        strict.write_text(page.replace(" 'wasm-unsafe-eval'", "", 1))
        self.driver.get(strict.as_uri() + "?seed=3&n=4")
        WebDriverWait(self.driver, 20, poll_frequency=0.05).until(
            lambda d: "could not be rolled" in self.message())
        self.assertIn("WebAssembly", self.message())
        self.assertEqual(self.driver.find_element(By.ID, "message").get_attribute("class"),
                         "error")
        self.assertFalse(self.driver.find_element(By.ID, "progress-box").is_displayed())
        strict.unlink()


class Accessible(Browser):
    def ax_nodes(self):
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        return self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

    def test_names_are_a_german_list_and_rolls_are_announced(self):
        self.open({"seed": "1569186648", "n": "10"})
        self.assertEqual(self.driver.find_element(By.ID, "message").get_attribute("role"),
                         "status")
        self.assertEqual(self.message(), "10 names rolled, seed 1569186648.")
        names = self.driver.find_element(By.ID, "names")
        self.assertEqual(names.get_attribute("lang"), "de")
        nodes = self.ax_nodes()
        roles = [n["role"]["value"] for n in nodes if "role" in n]
        self.assertIn("list", roles)
        rolls = len(self.driver.find_elements(By.CSS_SELECTOR, "#history li"))
        self.assertEqual(roles.count("listitem"), 10 + rolls)
        labels = {n["name"]["value"] for n in nodes
                  if n.get("role", {}).get("value") == "button" and "name" in n}
        first = self.names().splitlines()[0].rstrip(" ")
        self.assertIn(first, labels)  # the name, to copy
        self.assertIn("Keep " + first, labels)  # its keep toggle
        # Each control is named by its label, and its hint describes it.
        for control, name in [("n", "Names"), ("f", "Given names each"),
                              ("s", "Surnames each"), ("gender", "Gender"),
                              ("format", "Format"), ("seed", "Seed"), ("plain", "Plain forms"),
                              ("german", "German letters"), ("unique", "Distinct names")]:
            element = self.driver.find_element(By.ID, control)
            self.assertEqual(self.driver.execute_script(
                "return arguments[0].labels[0].textContent.trim()", element), name)
            hint = element.get_attribute("aria-describedby").split()[0]
            self.assertNotEqual(
                self.driver.find_element(By.ID, hint).get_attribute("textContent").strip(), "")
        self.assertEqual(Select(self.driver.find_element(By.ID, "gender")).options[3]
                         .get_attribute("textContent"), "surnames only")

    def test_colours_meet_aa_contrast_in_light_and_dark(self):
        for scheme in ["light", "dark"]:
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open(None, raw="seed=3&n=2x&keep=1.3.0")
                self.click("n")  # a field with focus, to measure its ring
                worst = self.driver.execute_script(CONTRASTS)
                self.assertEqual(worst["failures"], [], scheme)
                print(f"\nlowest text contrast, {scheme}: {worst['lowest']:.2f}:1",
                      file=sys.stderr)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_layout_holds_at_phone_width_and_twice_the_zoom(self):
        for width in [320, 390, 640]:  # 640: a 1280-pixel window at 200%
            with self.subTest(width=width):
                self.driver.set_window_size(width, 800)
                self.open({"seed": "20261217", "n": "12", "f": "3", "s": "2",
                           "gender": "mixed", "spelling": "german"})
                # The names come without scrolling past the settings.
                top = self.driver.execute_script(
                    "return document.querySelector('#names .name').getBoundingClientRect().top")
                self.assertLess(top, 800 * 0.75)
                for folded in [True, False]:  # nothing wider than the window, open or not
                    if not folded:
                        self.unfold_for("n")
                    scroll = self.driver.execute_script(
                        "return document.documentElement.scrollWidth")
                    self.assertLessEqual(scroll, self.driver.execute_script("return innerWidth"))
                heights = self.driver.execute_script(
                    "return ['n', 'gender', 'seed', 'format', 'roll', 'copy']"
                    ".map(id => document.getElementById(id).getBoundingClientRect().height)")
                self.assertEqual(len(set(round(h) for h in heights)), 1, heights)
        self.driver.set_window_size(1280, 900)

    def test_long_bad_values_wrap_within_their_boxes(self):
        # A value quoted in a field's error or the message is one word of a
        # few dozen characters: it breaks rather than run past its box.
        long_values = ("seed=" + "M" * 400 + "&n=" + "9" * 400 + "&gender=" + "q" * 400 +
                       "&format=" + "W" * 400 + "&" + "W" * 300 + "=1")
        for width in [320, 390, 1280]:
            with self.subTest(width=width):
                self.driver.set_window_size(width, 800)
                self.open(None, raw=long_values)
                self.unfold_for("n")
                wide = self.driver.execute_script(
                    "return [...document.querySelectorAll('.error, #message')]"
                    ".filter(e => e.offsetParent && e.scrollWidth > e.clientWidth)"
                    ".map(e => e.id || e.className)")
                self.assertEqual(wide, [])
                self.assertLessEqual(
                    self.driver.execute_script("return document.documentElement.scrollWidth"),
                    self.driver.execute_script("return innerWidth"))
        self.driver.set_window_size(1280, 900)

    def test_focus_ring_shows_whole_around_names_and_locks(self):
        # What a person sees, read from screenshots: computed styles say
        # nothing of a ring clipped where it is painted.
        for scheme, (width, height) in [(s, w) for s in ["light", "dark"]
                                        for w in [(1280, 900), (390, 844)]]:
            with self.subTest(scheme=scheme, width=width):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.driver.set_window_size(width, height)
                self.open(None, raw="seed=3&n=5&f=2&keep=2.3.1")
                self.driver.execute_script(
                    "document.activeElement.blur();"
                    "document.getElementById('names').scrollIntoView({ block: 'center' })")
                shot = f"focus-{scheme}-{width}"
                bare = self.screenshot(f"{shot}-none.png")
                problems = []
                for line, which in [(1, "name"), (1, "keep"), (2, "name"), (2, "keep")]:
                    element = self.driver.find_elements(By.CSS_SELECTOR, f"#names .{which}")[line - 1]
                    ring, box = self.driver.execute_script(
                        "arguments[0].focus({ preventScroll: true });"
                        "const r = arguments[0].getBoundingClientRect();"
                        "return [arguments[0].matches(':focus-visible') &&"
                        " getComputedStyle(arguments[0]).outlineColor,"
                        " [r.left, r.top, r.right, r.bottom, devicePixelRatio]]", element)
                    self.assertTrue(ring, "the element has no focus ring to see")
                    colour = tuple(int(c) for c in re.findall(r"[0-9.]+", ring)[:3])
                    name = f"{shot}-line{line}-{which}.png"
                    focused = self.screenshot(name)
                    seen = ring_sides(focused, box, colour, bare)
                    if min(seen.values()) < 0.8:
                        problems.append(f"{name}: the ring along each side {seen}")
                    unseen = ring_sides(bare, box, colour)
                    if max(unseen.values()) >= 0.8:
                        problems.append(f"{name}: a ring without focus {unseen}")
                self.assertEqual(problems, [], f"screenshots in {OUT}")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.driver.set_window_size(1280, 900)

    def screenshot(self, name):
        """The viewport as an RGB image, also kept in OUT as `name`."""
        png = self.driver.get_screenshot_as_png()
        (OUT / name).write_bytes(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    def test_prints_the_names_and_the_link_alone(self):
        self.open({"seed": "3", "n": "4"})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        shown = self.driver.execute_script(
            "return ['panel', 'roll', 'message', 'names', 'print-link', 'history']"
            ".map(id => document.getElementById(id).offsetParent !== null)")
        keep = self.driver.find_element(By.CSS_SELECTOR, "#names .keep").is_displayed()
        link = self.driver.find_element(By.ID, "print-link").text
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        self.assertEqual(shown, [False, False, False, True, True, False])
        self.assertFalse(keep)
        self.assertEqual(link, self.driver.current_url)
        # A title, and at least 40 names a page (A4 and Letter).
        self.open({"seed": "3", "n": "80", "f": "2", "s": "2", "gender": "mixed"})
        for width, height in [(8.27, 11.69), (8.5, 11)]:
            pdf = base64.b64decode(self.driver.execute_cdp_cmd("Page.printToPDF", {
                "paperWidth": width, "paperHeight": height})["data"])
            pages = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
            self.assertIn(pages, [1, 2], (width, height))
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        title = self.driver.find_element(By.TAG_NAME, "h1").is_displayed()
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        self.assertTrue(title)

    def test_the_first_view_shows_every_name(self):
        for scheme in ["light", "dark"]:
            for name, width, height, mobile in [("desktop", 1280, 900, False),
                                                ("phone", 390, 844, True)]:
                with self.subTest(scheme=scheme, size=name):
                    self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                        "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 1,
                        "mobile": mobile})
                    self.open(None)
                    self.driver.save_screenshot(str(OUT / f"page-{name}-{scheme}-first-view.png"))
                    view = self.driver.execute_script("""
                      const box = (e) => e.getBoundingClientRect();
                      const lock = document.querySelector('#names .keep');
                      return { height: innerHeight,
                               bottoms: [...document.querySelectorAll('#names li')]
                                 .map((e) => box(e).bottom),
                               hint: box(document.getElementById('names-hint')),
                               list: box(document.getElementById('names')),
                               panel: document.getElementById('panel').open,
                               word: getComputedStyle(lock, '::after').content };""")
                    self.assertEqual(len(view["bottoms"]), 10)
                    self.assertLessEqual(max(view["bottoms"]), view["height"])
                    # What a click and the lock do is said above the names.
                    self.assertGreater(view["hint"]["height"], 0)
                    self.assertLessEqual(view["hint"]["bottom"], view["list"]["top"])
                    self.assertFalse(view["panel"])
                    self.assertEqual(view["word"], '"Keep"')
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_screenshots_of_desktop_and_phone(self):
        for name, width, height in [("desktop", 1280, 900), ("phone", 390, 844)]:
            self.driver.set_window_size(width, height)
            self.open({"seed": "20261217", "n": "12", "f": "2", "gender": "mixed",
                       "spelling": "german"})
            self.driver.save_screenshot(str(OUT / f"page-{name}-first-open.png"))
            for line in [2, 5]:
                self.driver.find_elements(By.CSS_SELECTOR, "#names .keep")[line].click()
            self.act(lambda: self.click("roll"))
            self.driver.save_screenshot(str(OUT / f"page-{name}-kept.png"))
            self.open(None, raw="seed=42&n=10&f=1&s=1&gender=mi")
            self.driver.save_screenshot(str(OUT / f"page-{name}-bad-link.png"))
            self.open({"seed": "2", "n": "3"})
            if not self.driver.find_element(By.ID, "panel").get_attribute("open"):
                self.click("summary")
            self.act(lambda: self.set_field("s", "1000"))
            self.set_field("n", "1000000")
            WebDriverWait(self.driver, 10, poll_frequency=0.01).until(
                lambda d: d.find_element(By.ID, "progress-box").is_displayed())
            self.driver.save_screenshot(str(OUT / f"page-{name}-big-roll.png"))
            # The open settings push it down: its progress and Cancel stay in sight.
            box = self.driver.execute_script(
                "const r = document.getElementById('progress-box').getBoundingClientRect();"
                "return [r.top, r.bottom, innerHeight]")
            self.assertTrue(0 <= box[0] and box[1] <= box[2], box)
            self.click("cancel")
            for shot in ["first-open", "kept", "bad-link", "big-roll"]:
                self.assertTrue((OUT / f"page-{name}-{shot}.png").stat().st_size > 0)
        self.driver.set_window_size(1280, 900)


# The WCAG contrast of every piece of visible text against what lies under
# it, and of the focus ring against the page: {lowest, failures}.
CONTRASTS = """
const rgb = (c) => (c.match(/[0-9.]+/g) || []).map(Number);
const lum = ([r, g, b]) => [r, g, b].map((v) => { v /= 255;
  return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; })
  .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05); };
const under = (element) => {
  for (let e = element; e; e = e.parentElement) {
    const c = rgb(getComputedStyle(e).backgroundColor);
    if (c.length === 3 || (c.length === 4 && c[3] > 0)) return c.slice(0, 3);
  }
  return rgb(getComputedStyle(document.documentElement).backgroundColor).slice(0, 3);
};
const failures = [];
let lowest = 21;
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const element = node.parentElement;
  if (!node.textContent.trim() || element.closest("script") || !element.offsetParent) continue;
  const style = getComputedStyle(element);
  const disabled = element.closest("button:disabled, input:disabled");
  if (disabled) continue;  // WCAG leaves inactive controls out
  const r = ratio(rgb(style.color).slice(0, 3), under(element));
  lowest = Math.min(lowest, r);
  if (r < 4.5) failures.push(`${element.id || element.className || element.tagName}: ${r.toFixed(2)}`);
}
const focus = getComputedStyle(document.activeElement);
const ring = ratio(rgb(focus.outlineColor).slice(0, 3), under(document.body));
if (ring < 3) failures.push(`focus ring: ${ring.toFixed(2)}`);
return { lowest, failures };
"""


# Screenshot pixels within this distance of a colour are that colour: the
# edges of a ring are blended with what lies under it.
NEAR = 24
# The band across each edge of an element where its ring can be, drawn
# outside it or inside it, in CSS pixels.
RING_OUT, RING_IN = 8, 4


def near(pixel, colour):
    return all(abs(a - b) <= NEAR for a, b in zip(pixel, colour))


def ring_band(image, box, side):
    """The pixels across `side` of `box` (left, top, right, bottom in CSS
    pixels, and the device pixels of one), as lists of (x, y), one list for
    each point along the side; the corners, where a ring rounds, are left
    out."""
    scale = box[4]
    left, top, right, bottom = (round(v * scale) for v in box[:4])
    out, inside = round(RING_OUT * scale), round(RING_IN * scale)
    corner = out + round(4 * scale)
    if side in ("top", "bottom"):
        edge = top if side == "top" else bottom
        across = range(edge - out, edge + inside) if side == "top" else \
            range(edge - inside, edge + out)
        return [[(x, y) for y in across if 0 <= y < image.height]
                for x in range(max(left + corner, 0), min(right - corner, image.width))]
    edge = left if side == "left" else right
    across = range(edge - out, edge + inside) if side == "left" else \
        range(edge - inside, edge + out)
    return [[(x, y) for x in across if 0 <= x < image.width]
            for y in range(max(top + corner, 0), min(bottom - corner, image.height))]


def ring_sides(image, box, colour, bare=None):
    """For each side of `box`, the share of the points along it where
    `colour` lies across the side in `image`; with `bare`, the same screen
    without focus, only where it contrasts 3:1 with the pixel it covers."""
    pixels = image.load()
    under = bare.load() if bare else None

    def ring(p):
        return near(pixels[p], colour) and (not under or contrast(colour, under[p]) >= 3)

    shares = {}
    for side in ["left", "top", "right", "bottom"]:
        band = ring_band(image, box, side)
        hits = sum(any(ring(p) for p in across) for across in band)
        shares[side] = round(hits / len(band), 2) if band else 0
    return shares


def contrast(a, b):
    """The WCAG contrast ratio of two sRGB colours."""
    def luminance(rgb):
        linear = [v / 255 / 12.92 if v / 255 <= 0.03928 else ((v / 255 + 0.055) / 1.055) ** 2.4
                  for v in rgb]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    light, dark = sorted([luminance(a), luminance(b)], reverse=True)
    return (light + 0.05) / (dark + 0.05)


def observe_long_tasks(driver):
    """Makes window.longest the longest task of the page from now on, in ms."""
    driver.execute_script("""
      window.longest = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
      }).observe({ type: 'longtask' });""")


def wait_for_file(driver, target):
    WebDriverWait(driver, 60, poll_frequency=0.01).until(lambda d: target.exists())
    size = -1
    while size != target.stat().st_size:  # written whole before it gets its name
        size = target.stat().st_size
        time.sleep(0.2)


class Speed(unittest.TestCase):
    """Figures, not a test: run with --speed (bench/page)."""

    def test_speed(self):
        load = os.getloadavg()[0]
        driver = start_browser()
        page = Browser()
        page.driver = driver
        try:
            painted, hundred, million, download = [], [], [], []
            for _ in range(5):
                page.open({"seed": "1"})
                painted.append(float(driver.execute_script("return document.body.dataset.painted")))
                page.act(lambda: page.set_field("n", "100000"))
                hundred.append(float(driver.execute_script(
                    "return document.body.dataset.milliseconds")))
            for _ in range(3):
                page.open({"seed": "1"})
                started = time.monotonic()
                page.act(lambda: page.set_field("n", "1000000"))
                million.append((time.monotonic() - started) * 1000)
                started = time.monotonic()
                page.downloaded(lambda: page.click("download")).unlink()
                download.append((time.monotonic() - started) * 1000 + million[-1])
            wasm = min(driver.execute_async_script("""
                const done = arguments[0];
                const worker = new Worker(start_worker.url);
                worker.onmessage = ({ data }) => { worker.terminate(); done(data.milliseconds); };
                worker.postMessage({ id: 0, bench: 10000000 });""") for _ in range(5))
            longest, memory = big_rolls(page)
            contained = content_visibility(page)
        finally:
            driver.quit()
        tasks = [each_action(query) for query in ACTION_QUERIES]
        whole = copy_whole(WHOLE_COPY)
        clipboard = [clipboard_takes(ACTION_QUERIES[0], size) for size in CLIPBOARD_SIZES]
        native = min(timed([str(PROGRAM), "--seed=1", "-n10000000"]) for _ in range(5)) * 1000
        print(f"first names painted: {min(painted):.0f} ms after the page was opened")
        print(f"100000 names: {min(hundred):.0f} ms from the change to the names painted")
        print(f"1000000 names: {min(million):.0f} ms to roll them, {min(download):.0f} ms "
              "to a finished download")
        print(f"longest task of the page over 50 ms (0: none) during {urllib.parse.urlencode(BIG_ROLL)}: "
              f"{longest[0]:.0f} ms; during the same with format=jsonl&unique=1: {longest[1]:.0f} ms")
        print("memory over those two rolls:\n" + memory)
        print(contained)
        print("longest task of the page over 50 ms (0: none) in each action, for "
              + "; ".join(ACTION_QUERIES) + ":")
        for action in tasks[0]:
            print(f"  {action}: " + "; ".join(f"{t[action]:.0f} ms" for t in tasks))
        print(f"  Copy all of {WHOLE_COPY}, {whole[1]:,} bytes, copied whole: {whole[0]:.0f} ms")
        print("longest task of the browser's own main thread, and of the page's, while the "
              f"clipboard API takes the first bytes of {ACTION_QUERIES[0]}: " + "; ".join(
                  f"{size:,} bytes: {browser:.0f} ms, {page:.0f} ms"
                  for size, (browser, page) in zip(CLIPBOARD_SIZES, clipboard)))
        print("10000000 names, the package's writeBlocks() in the worker, each block copied "
              f"out and dropped: {wasm:.0f} ms, native program to /dev/null {native:.0f} ms, "
              f"ratio {wasm / native:.2f}")
        print("(fastest of 5, or 3 for the million; the actions once each)")
        print(f"load average of the machine (2 cores) over the last minute: {load:.1f} at the "
              f"start, {os.getloadavg()[0]:.1f} at the end")


# The rolls each action is timed on, and one whose text Copy all copies whole.
ACTION_QUERIES = ["seed=1&n=1000000&f=20&s=20", "seed=1&n=1000000&f=20&s=20&unique=1",
                  "seed=1&n=1000000&f=1000&s=1000"]
WHOLE_COPY = "seed=1&n=250000"

# Keeps each long task of the page from now on, [start, duration] in ms.
KEEP_LONG_TASKS = """
  window.tasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.tasks.push([entry.startTime, entry.duration]);
  }).observe({ type: 'longtask' });"""


def clipboard_browser():
    """A browser whose pages may write the real clipboard."""
    driver = start_browser()
    driver.execute_cdp_cmd("Browser.grantPermissions",
                           {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page = Browser()
    page.driver = driver
    return driver, page


def longest_since(driver, since=None, until=None):
    """The longest task kept by KEEP_LONG_TASKS that started from `since`
    and before `until` (page times), 0 if none; it waits first for the
    tasks still being reported."""
    time.sleep(0.5)
    tasks = driver.execute_script("return window.tasks")
    return max([duration for start, duration in tasks
                if (since is None or start >= since) and (until is None or start < until)],
               default=0)


def each_action(query):
    """The page's longest task over 50 ms in each action on the roll of
    `query`: New roll until the names come, their coming until they are
    shown, Copy all (the real clipboard), Download, a lock clicked, and
    Back to this roll from another."""
    driver, page = clipboard_browser()
    try:
        driver.get(PAGE.as_uri() + "?" + query)
        page.wait_idle(0, 120)
        longest = {}
        driver.execute_script(KEEP_LONG_TASKS)
        page.click("roll")
        # The worker's message stamped with when it came, before the page takes it.
        came = driver.execute_async_script("""
            const done = arguments[0];
            worker.addEventListener('message', (event) => {
              if (event.data.rows) done(event.timeStamp);
            });""")
        page.wait_idle(page.rolls() - 1, 120)
        longest["New roll, until the names come"] = longest_since(driver, until=came)
        longest["the names coming, until all are shown"] = longest_since(driver, came)
        driver.execute_script(KEEP_LONG_TASKS)
        page.click("copy")
        WebDriverWait(driver, 60, poll_frequency=0.01).until(
            lambda d: page.message().startswith("Copied"))
        longest["Copy all"] = longest_since(driver)
        driver.execute_script(KEEP_LONG_TASKS)
        page.downloaded(lambda: page.click("download")).unlink()
        longest["Download"] = longest_since(driver)
        driver.execute_script(KEEP_LONG_TASKS)
        lock = driver.find_elements(By.CSS_SELECTOR, "#names .keep")[500]
        lock.click()
        WebDriverWait(driver, 10).until(lambda d: lock.get_attribute("aria-pressed") == "true")
        longest["a lock clicked among 1,000 names"] = longest_since(driver)
        page.act(lambda: driver.execute_script(
            "history.pushState(null, '', '?seed=2&n=10'); dispatchEvent(new PopStateEvent('popstate'))"))
        driver.execute_script(KEEP_LONG_TASKS)
        page.act(driver.back)
        longest["Back to it"] = longest_since(driver)
        return longest
    finally:
        driver.quit()


def copy_whole(query):
    """The page's longest task over 50 ms while Copy all copies the roll of
    `query` whole to the real clipboard, and the bytes it copied."""
    driver, page = clipboard_browser()
    try:
        driver.get(PAGE.as_uri() + "?" + query)
        page.wait_idle(0, 120)
        driver.execute_script(KEEP_LONG_TASKS)
        page.click("copy")
        WebDriverWait(driver, 60, poll_frequency=0.01).until(
            lambda d: page.message().startswith("Copied"))
        if page.message() != f"Copied {int(page.settings()['n']):,} names.":
            raise AssertionError(f"not copied whole: {page.message()}")
        longest = longest_since(driver)
        size = driver.execute_async_script("""
            const done = arguments[0];
            navigator.clipboard.readText().then((text) => done(new Blob([text]).size));""")
        return longest, size
    finally:
        driver.quit()


# How much text the clipboard is timed taking: Copy all's most, four times
# that, and a whole million names of f=20&s=20.
CLIPBOARD_SIZES = [4 * 2**20, 16 * 2**20, 163388163]


def clipboard_takes(query, size):
    """The longest task of the browser's own main thread and of the page's
    (from a trace of both, in ms) while the clipboard API takes the first
    `size` bytes of the roll of `query` as text."""
    driver = start_browser(["toplevel", "blink.user_timing"])
    driver.execute_cdp_cmd("Browser.grantPermissions",
                           {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page = Browser()
    page.driver = driver
    try:
        driver.get(PAGE.as_uri() + "?" + query)
        page.wait_idle(0, 120)
        driver.execute_async_script("""
            const [size, done] = arguments;
            shown.blob.slice(0, size).text().then((text) => { window.text = text; done(); });""",
                                    size)
        time.sleep(1)
        driver.find_element(By.TAG_NAME, "h1").click()  # the clipboard wants the page focused
        failed = driver.execute_async_script("""
            const done = arguments[0];
            performance.mark('clipboard');
            navigator.clipboard.writeText(window.text).then(() => done(null), (e) => done(String(e)));""")
        if failed:
            raise AssertionError(f"the clipboard took nothing: {failed}")
        time.sleep(1)
        events = [json.loads(entry["message"])["message"]["params"]
                  for entry in driver.get_log("performance")]
    finally:
        driver.quit()
    events = [event for event in events if isinstance(event, dict) and "ph" in event]
    threads = {(e["pid"], e["tid"]): e["args"]["name"] for e in events
               if e["ph"] == "M" and e["name"] == "thread_name"}
    since = max(e["ts"] for e in events if e["name"] == "clipboard")
    longest = {"CrBrowserMain": 0, "CrRendererMain": 0}
    for e in events:
        thread = threads.get((e.get("pid"), e.get("tid")))
        if (thread in longest and e["ph"] == "X" and e["ts"] >= since
                and e["name"] == "ThreadControllerImpl::RunTask"):
            longest[thread] = max(longest[thread], e["dur"] / 1000)
    return longest["CrBrowserMain"], longest["CrRendererMain"]


def big_rolls(page):
    """The longest task of the page during a big roll, and its memory before
    and after two."""
    driver = page.driver
    driver.execute_cdp_cmd("HeapProfiler.enable", {})

    def memory():
        time.sleep(1.5)  # a worker that grew is replaced a second after its roll
        driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
        heap = driver.execute_script("return performance.memory.usedJSHeapSize")
        wasm = driver.execute_async_script("""
            const done = arguments[0];
            worker.addEventListener('message', ({ data }) => done(data.memory), { once: true });
            worker.postMessage({ id: -1, memory: true });""")
        return f"page heap {heap / 2**20:.1f} MiB, worker WebAssembly {wasm / 2**20:.0f} MiB"

    page.open({"seed": "1", "n": "10"})
    before = memory()
    grown, longest = [], []
    for query in [BIG_ROLL, {**BIG_ROLL, "format": "jsonl", "unique": "1"}]:
        observe_long_tasks(driver)
        page.act(lambda: driver.execute_script(
            "history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))",
            "?" + urllib.parse.urlencode(query)))
        longest.append(driver.execute_script("return window.longest"))
        grown.append(int(driver.execute_script("return document.body.dataset.memory")))
        grown.append(memory())
    return longest, (f"  before: {before}\n"
                     f"  the text roll: the worker's WebAssembly at its end {grown[0] / 2**20:.0f} MiB; "
                     f"after it: {grown[1]}\n"
                     f"  the jsonl roll: the worker's WebAssembly at its end {grown[2] / 2**20:.0f} MiB; "
                     f"after it: {grown[3]}")


def content_visibility(page):
    """What the list items' content-visibility does for a thousand long
    names: from the change to the names painted (fastest of 5) and the
    longest task of the page (its least and most over the 5), with it and
    with it turned off."""
    driver = page.driver
    figures = {"auto": ([], []), "visible": ([], [])}
    for _ in range(5):
        for value, (painted, longest) in figures.items():
            page.open({"seed": "1", "n": "10", "f": "1000", "s": "1000"})
            driver.execute_script(
                "const style = document.createElement('style');"
                "style.textContent = `#names li { content-visibility: ${arguments[0]} !important }`;"
                "document.head.append(style)", value)
            observe_long_tasks(driver)
            page.act(lambda: page.set_field("n", "1000"))
            painted.append(float(driver.execute_script("return document.body.dataset.milliseconds")))
            longest.append(driver.execute_script("return window.longest"))
    (on, on_tasks), (off, off_tasks) = ((min(a), b) for a, b in figures.values())
    return (f"1000 names of f=1000&s=1000 from the change to the names painted: {on:.0f} ms "
            f"with the list items' content-visibility, {off:.0f} ms without it, ratio "
            f"{off / on:.2f}; the longest task of the page over 50 ms (0: none): "
            f"{min(on_tasks):.0f} to {max(on_tasks):.0f} ms with it, "
            f"{min(off_tasks):.0f} to {max(off_tasks):.0f} ms without")


def timed(arguments):
    started = time.monotonic()
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - started


if __name__ == "__main__":
    # After OUT: --speed, or the tests to run (Page, Page.test_copy_link_copies_the_address).
    chosen = sys.argv[4:]
    suites = ["Speed"] if chosen == ["--speed"] else chosen or ["States", "Page", "Policy",
                                                                   "Accessible"]
    unittest.main(argv=sys.argv[:1] + suites, verbosity=2)
