// The examples of the README's "Use from JavaScript", run as a user runs
// them, in a folder of the project that installed the package: what they
// print or write is what the README says. The page example runs in
// Chromium (browser_test.py).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bytesEqual, run } from "./support.js";

// The section's code blocks in order, each { lang, code }.
export function readmeBlocks(path = process.env.NAMEDICE_README) {
  const text = readFileSync(path, "utf8");
  const start = text.indexOf("\n## Use from JavaScript\n");
  assert.ok(start >= 0, "the README has a section Use from JavaScript");
  const end = text.indexOf("\n## ", start + 1);
  const section = text.slice(start, end);
  return [...section.matchAll(/^```(\w*)\n([\s\S]*?)^```$/gm)].map((m) => ({ lang: m[1], code: m[2] }));
}

// Runs `code` as a module file of this project, in a folder of its own;
// returns what it printed and the files of `names` it wrote.
function runExample(code, names = []) {
  const folder = mkdtempSync(join(process.cwd(), "readme-"));
  try {
    const file = join(folder, "example.mjs");
    writeFileSync(file, code);
    const done = spawnSync(process.execPath, [file], { cwd: folder, encoding: "buffer" });
    assert.equal(done.status, 0, `${code}\n${done.stderr}`);
    assert.equal(done.stderr.length, 0, `${done.stderr}`);
    return { stdout: done.stdout.toString(), files: names.map((name) => readFileSync(join(folder, name))) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("the cast example prints what the README shows", () => {
  const blocks = readmeBlocks();
  const at = blocks.findIndex((block) => block.lang === "js" && block.code.includes("unique: true"));
  assert.ok(at >= 0);
  const shown = blocks[at + 1];
  assert.equal(shown.lang, "");
  assert.equal(runExample(blocks[at].code).stdout, shown.code);
});

test("the CSV example writes the program's bytes", () => {
  const example = readmeBlocks().find((block) => block.lang === "js" && block.code.includes("people.csv"));
  assert.ok(example);
  const [written] = runExample(example.code, ["people.csv"]).files;
  const expected = run(["--seed=7", "-n1000000", "-f2", "--format=csv", "--header"]);
  assert.ok(bytesEqual(written, expected));
});

test("the page example imports the module where npm puts it", () => {
  const page = readmeBlocks().find((block) => block.lang === "html");
  assert.ok(page);
  const path = page.code.match(/from "\.\/(node_modules\/namedice\/namedice\.js)"/)[1];
  assert.ok(readFileSync(join(process.cwd(), path)).length > 0);
});
