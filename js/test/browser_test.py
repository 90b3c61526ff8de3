#!/usr/bin/python3
"""The package in headless Chromium: a page that imports the module from
where npm installed it gives the program's bytes and names for a table of
settings, refuses bad values with the errors Node throws, streams, and
prints nothing to the console; and the README's page example shows what the
README says.

Usage: browser_test.py PROJECT README PROGRAM
PROJECT is the folder whose node_modules holds the installed package; it is
served over HTTP (Chromium imports no module from a file: URL).
"""

import functools
import http.server
import json
import re
import subprocess
import sys
import threading
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PROJECT, README, PROGRAM = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]

CASES = [
    {"count": 3, "seed": 1},
    {"count": 2000, "seed": 4294967295, "given": 2, "surnames": 3, "gender": "mixed",
     "spelling": "german", "format": "jsonl"},
    {"count": 500, "seed": 7, "given": 25, "gender": "female", "format": "csv",
     "header": True, "skip": "123457"},
    {"count": 60, "seed": 9, "gender": "none", "unique": True, "skip": "200",
     "format": "tsv", "spelling": "plain"},
    {"count": 40, "seed": 3, "skip": "18446744073709551615", "given": 0},
]

# Runs each case in the page: write()'s bytes as text, names() as jsonl
# lines, the stream's bytes, and what each bad value throws.
PAGE = """<!doctype html>
<meta charset="utf-8">
<title>namedice in Chromium</title>
<link rel="icon" href="data:,">
<script type="module">
  import * as namedice from "./node_modules/namedice/namedice.js";
  window.onerror = (message) => { window.results = { error: String(message) }; };
  window.onunhandledrejection = (event) => { window.results = { error: String(event.reason) }; };
  const cases = %s;
  const decode = (bytes) => new TextDecoder().decode(bytes);
  const results = [];
  for (const { count, ...options } of cases) {
    if (options.skip !== undefined) options.skip = BigInt(options.skip);
    const names = namedice.names(count, { ...options, format: undefined, header: undefined });
    const stream = await new Response(namedice.writeStream(count, options)).arrayBuffer();
    results.push({
      written: decode(namedice.write(count, options)),
      streamed: decode(new Uint8Array(stream)),
      names: names.map((name) => JSON.stringify(name) + "\\n").join(""),
    });
  }
  const refused = [];
  for (const call of [
    () => namedice.names(-1),
    () => namedice.names(1, { gender: "x" }),
    () => namedice.write(1, { format: "csv", header: "yes" }),
    () => namedice.names(1, { seed: 2 ** 32 }),
  ]) {
    try { call(); refused.push("nothing"); } catch (error) { refused.push(`${error.name}: ${error.message}`); }
  }
  window.results = { results, refused, version: namedice.version,
                     fresh: new namedice.Dice().seed };
</script>
"""


def program(case):
    args = [PROGRAM, f"--seed={case['seed']}", f"-n{case['count']}"]
    for key, flag in [("given", "-f"), ("surnames", "-s")]:
        if key in case:
            args.append(f"{flag}{case[key]}")
    for key in ["gender", "spelling", "format", "skip"]:
        if key in case:
            args.append(f"--{key}={case[key]}")
    for key in ["header", "unique"]:
        if case.get(key):
            args.append(f"--{key}")
    return subprocess.run(args, check=True, capture_output=True).stdout.decode()


def readme_page():
    text = README.read_text()
    section = text[text.index("\n## Use from JavaScript\n"):]
    section = section[:section.index("\n## ", 1)]
    blocks = re.findall(r"^```(\w*)\n(.*?)^```$", section, re.S | re.M)
    at = next(i for i, (lang, _) in enumerate(blocks) if lang == "html")
    return blocks[at][1], blocks[at + 1][1]


def main():
    (PROJECT / "exact.html").write_text(PAGE % json.dumps(CASES))
    example, shown = readme_page()
    (PROJECT / "example.html").write_text(example)

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=str(PROJECT))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    root = f"http://127.0.0.1:{server.server_address[1]}"

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(options=options,
                              service=Service(executable_path="/usr/bin/chromedriver"))
    failures = []
    try:
        driver.set_script_timeout(60)
        driver.get(f"{root}/exact.html")
        got = driver.execute_async_script("""
            const done = arguments[0];
            const wait = () => window.results ? done(window.results) : setTimeout(wait, 20);
            wait();""")
        if "error" in got:
            raise SystemExit(f"the page threw: {got['error']}")
        for case, result in zip(CASES, got["results"]):
            expected = program(case)
            names = program({**case, "format": "jsonl", "header": False})
            for key, value in [("written", expected), ("streamed", expected), ("names", names)]:
                if result[key] != value:
                    failures.append(f"{key} of {case}: {result[key][:200]!r} against {value[:200]!r}")
        expected_refusals = [
            "RangeError: count must be a whole number from 0 to 4294967295, not -1",
            "RangeError: gender must be one of 'male', 'female', 'none', 'mixed'; not 'x'",
            "TypeError: header must be true or false, not 'yes'",
            "RangeError: seed must be a whole number from 0 to 4294967295, not 4294967296",
        ]
        if got["refused"] != expected_refusals:
            failures.append(f"refusals: {got['refused']}")
        version = subprocess.run([PROGRAM, "--version"], check=True, capture_output=True,
                                 text=True).stdout.split()[-1]
        if got["version"] != version:
            failures.append(f"version {got['version']}, the program's {version}")
        if not 0 <= got["fresh"] <= 2**32 - 1:
            failures.append(f"a fresh seed of {got['fresh']}")

        driver.get(f"{root}/example.html")
        items = driver.execute_async_script("""
            const done = arguments[0];
            const wait = () => {
              const items = [...document.querySelectorAll("li")].map((li) => li.textContent);
              items.length ? done(items) : setTimeout(wait, 20);
            };
            wait();""")
        if items != shown.splitlines():
            failures.append(f"the README's page shows {items}, the README says {shown.splitlines()}")
        logged = [entry["message"] for entry in driver.get_log("browser")
                  if "favicon.ico" not in entry["message"]]
        if logged:
            failures.append(f"the console holds {logged}")
    finally:
        driver.quit()
        server.shutdown()
    for failure in failures:
        print("FAILED:", failure)
    print(f"browser check: {len(CASES)} settings, refusals and the README's page"
          f"{': failed' if failures else ': passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
