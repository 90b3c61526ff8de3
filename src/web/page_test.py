"""Tests the page in headless Chromium against the namedice program.

Usage: page_test.py PAGE PROGRAM OUT [--speed]

Opens PAGE (index.html) from disk and checks, for many seeds and settings,
that the text of #names is what PROGRAM prints for the same options; that a
link reproduces its names; that the download holds the program's bytes;
that bad query values show a message and no names; that the keyboard
reaches every control; and that the page makes no network request. Writes
screenshots at a desktop and a phone width, and the downloads, into OUT.
With --speed after OUT, prints instead how long the page takes for 100,000
names, and its run loop for ten million against the program's.
"""

import json
import pathlib
import subprocess
import sys
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE, PROGRAM, OUT = (pathlib.Path(argument).resolve() for argument in sys.argv[1:4])
GENDERS = ["male", "female", "none", "mixed"]
FORMATS = ["text", "tsv", "csv", "jsonl"]
SPELLINGS = ["listed", "plain", "german"]


def program_run(settings):
    """What the program prints for the page's query settings, and its exit status."""
    arguments = [str(PROGRAM), "--seed=" + settings["seed"], "-n" + settings["n"],
                 "-f" + settings["f"], "-s" + settings["s"],
                 "--gender=" + settings["gender"], "--format=" + settings["format"]]
    if "spelling" in settings:
        arguments.append("--spelling=" + settings["spelling"])
    elif settings.get("plain") == "1":  # a link made before the spelling choice
        arguments.append("--plain")
    if settings.get("unique") == "1":
        arguments.append("--unique")
    done = subprocess.run(arguments, check=False, capture_output=True)
    return done.returncode, done.stdout


def program_output(settings):
    """What the program prints for the page's query settings, which it takes."""
    status, output = program_run(settings)
    if status != 0:
        raise AssertionError(f"the program refuses {settings}")
    return output


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--allow-file-access-from-files"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    service = Service(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(OUT)})
    return driver


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def open(self, query):
        """Opens the page with `query` and waits until it has run."""
        url = PAGE.as_uri() + ("?" + urllib.parse.urlencode(query) if query else "")
        self.driver.get(url)
        WebDriverWait(self.driver, 30, poll_frequency=0.01).until(
            lambda d: d.execute_script("return document.body.dataset.ready === '1'"))

    def names(self):
        return self.driver.execute_script("return document.getElementById('names').textContent")

    def message(self):
        return self.driver.find_element(By.ID, "message").text

    def query(self):
        return dict(urllib.parse.parse_qsl(urllib.parse.urlparse(self.driver.current_url).query))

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
                self.assertEqual(self.names(), expected.decode())
                if status == 0:
                    self.assertEqual(self.message(), "")
                else:  # too few distinct names: the page says how many
                    self.assertEqual(status, 2)
                    self.assertIn("distinct names", self.message())

    def test_a_link_gives_the_same_names(self):
        self.open({})
        query = self.query()
        self.assertRegex(query["seed"], r"^[0-9]+$")
        first = self.names()
        self.assertEqual(first.count("\n"), 10)
        self.open(query)
        self.assertEqual(self.names(), first)
        self.assertEqual(first.encode(), program_output(query))
        # A new roll: another seed in the link, other names.
        self.driver.find_element(By.ID, "roll").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.query()["seed"] != query["seed"])
        self.assertNotEqual(self.names(), first)
        self.assertEqual(self.names().encode(), program_output(self.query()))

    def test_settings_from_the_form_go_into_the_link(self):
        self.open({"seed": "7", "n": "5"})
        field = self.driver.find_element(By.ID, "f")
        field.clear()
        field.send_keys("2\t")
        Select(self.driver.find_element(By.ID, "spelling")).select_by_value("german")
        WebDriverWait(self.driver, 10).until(lambda d: self.query().get("spelling") == "german")
        query = self.query()
        self.assertEqual(query["f"], "2")
        self.assertEqual(self.names().encode(), program_output(query))

    def test_links_made_before_the_spelling_choice_show_their_names(self):
        for plain, spelling in [("1", "plain"), ("0", "listed")]:
            with self.subTest(plain=plain):
                settings = {"seed": "9", "n": "40", "f": "2", "s": "1", "gender": "mixed",
                            "format": "text", "plain": plain}
                self.open(settings)
                self.assertEqual(self.names().encode(), program_output(settings))
                self.assertEqual(self.query()["spelling"], spelling)
                self.assertNotIn("plain", self.query())
        # German names, umlauts and all, are the program's bytes.
        settings = {"seed": "1", "n": "3", "f": "1", "s": "1", "gender": "male",
                    "format": "text", "spelling": "german"}
        self.open(settings)
        self.assertEqual(self.names(), "Adam Kr\u00fcger \nConrad Steinhoff \nKaspar Kannicher \n")
        self.assertEqual(self.names().encode(), program_output(settings))

    def test_download_holds_the_programs_bytes(self):
        settings = {"seed": "5", "n": "12345", "f": "2", "s": "1", "gender": "mixed",
                    "format": "csv", "spelling": "german", "unique": "1"}
        self.open(settings)
        self.assertIn("first 10000 of 12345", self.message())
        self.assertEqual(self.names().count("\n"), 10000)
        self.driver.find_element(By.ID, "download").click()
        target = OUT / "names-5.csv"
        WebDriverWait(self.driver, 30, poll_frequency=0.01).until(lambda d: target.exists())
        time.sleep(0.5)  # the file is written whole before it gets its name
        self.assertEqual(target.read_bytes(), program_output(settings))

    def test_bad_values_show_a_message_and_no_names(self):
        for query, said in [({"seed": "abc"}, "seed=abc"), ({"n": "-5"}, "n=-5"),
                            ({"format": "xml"}, "format=xml"),
                            ({"gender": "other"}, "gender=other"),
                            ({"seed": "4294967296"}, "seed=4294967296"),
                            ({"plain": "yes"}, "plain=yes"),
                            ({"spelling": "German"}, "spelling=German"),
                            ({"seed": "1", "n": "300", "gender": "none", "unique": "1"},
                             "only 271 distinct names")]:
            with self.subTest(query=query):
                self.open(query)
                self.assertIn(said, self.message())
                self.assertEqual(self.names(), "")

    def test_makes_no_network_request(self):
        self.driver.get_log("performance")  # what earlier tests left
        self.open({"seed": "3", "n": "20"})
        self.driver.find_element(By.ID, "roll").click()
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

    def test_keyboard_reaches_every_control(self):
        self.open({"seed": "3"})
        reached = []
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.click()
        for _ in range(14):
            self.driver.switch_to.active_element.send_keys("\t")
            reached.append(self.driver.switch_to.active_element.get_attribute("id"))
        for control in ["n", "f", "s", "gender", "format", "seed", "spelling", "unique",
                        "roll", "copy", "download", "names"]:
            self.assertIn(control, reached)

    def test_screenshots_fit_desktop_and_phone(self):
        for name, width, height in [("desktop", 1280, 900), ("phone", 390, 844)]:
            self.driver.set_window_size(width, height)
            self.open({"seed": "20261217", "n": "12", "f": "2", "gender": "mixed",
                       "spelling": "german"})
            self.driver.save_screenshot(str(OUT / f"page-{name}.png"))
            scroll = self.driver.execute_script(
                "return document.documentElement.scrollWidth")
            self.assertLessEqual(scroll, width, name)
        self.driver.set_window_size(1280, 900)


class Speed(unittest.TestCase):
    """Figures, not a test: run with --speed (bench/page)."""

    def test_speed(self):
        driver = start_browser()
        try:
            page = Page()
            page.driver = driver
            times = []
            for _ in range(5):
                started = time.monotonic()
                page.open({"seed": "1", "n": "100000"})
                opened = time.monotonic() - started
                inside = float(driver.execute_script(
                    "return document.body.dataset.milliseconds"))
                times.append((inside, opened * 1000))
            wasm = min(driver.execute_script("""
                const started = performance.now();
                wasm._namedice_bench(1, 10000000);
                return performance.now() - started;""") for _ in range(5))
        finally:
            driver.quit()
        native = min(timed([str(PROGRAM), "--seed=1", "-n10000000"]) for _ in range(5)) * 1000
        inside, opened = min(times)
        print(f"100000 names: {inside:.0f} ms to roll and show them, "
              f"{opened:.0f} ms from opening the page (fastest of 5)")
        print(f"10000000 names, the run loop: WebAssembly {wasm:.0f} ms, native program "
              f"to /dev/null {native:.0f} ms, ratio {wasm / native:.2f} (fastest of 5)")


def timed(arguments):
    started = time.monotonic()
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - started


if __name__ == "__main__":
    suite = "Speed" if "--speed" in sys.argv[4:] else "Page"
    unittest.main(argv=sys.argv[:1] + [suite], verbosity=2)
