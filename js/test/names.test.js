// Name values and the calls that count: what a Name shows, and how many
// distinct names unique can give.
import { test } from "node:test";
import assert from "node:assert/strict";
import { inspect } from "node:util";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import * as namedice from "namedice";
import { Name, distinctCount, fullNames, iterNames, names, version } from "namedice";
import { argsOf, jsonNames, run } from "./support.js";

test("the package: the program's version, its types, no scripts that run at install", () => {
  const program = new TextDecoder().decode(run(["--version"]));
  assert.equal(program.trim(), `namedice ${version}`);
  const require = createRequire(import.meta.url);
  const manifestPath = require.resolve("namedice/package.json");
  const manifest = JSON.parse(readFileSync(manifestPath, "utf8"));
  assert.equal(manifest.version, version);
  assert.equal(manifest.type, "module");
  assert.equal(manifest.scripts, undefined);
  assert.equal(manifest.dependencies, undefined);
  const types = readFileSync(new URL(manifest.exports["."].types, pathToFileURL(manifestPath)), "utf8");
  for (const name of Object.keys(namedice)) {
    assert.match(types, new RegExp(`export (const|function|class) ${name}\\b`), name);
  }
});

test("a Name shows its parts and nothing else can make one", () => {
  const options = { seed: 1, given: 2, surnames: 2, spelling: "german" };
  const [name] = names(1, options);
  const [expected] = jsonNames(1, options);
  assert.deepEqual(name.toJSON(), expected);
  assert.equal(`${name}`, [...name.given, ...name.surnames].join(" "));
  name.given.push("Extra"); // a copy: the name stays as it is
  assert.equal(name.given.length, 2);
  assert.equal(inspect(name), `Name ${inspect({ ...expected, gender: "male" })}`);
  assert.throws(() => new Name(), TypeError);
  assert.deepEqual(Object.keys(namedice).sort(), [
    "Dice", "Name", "distinctCount", "fullNames", "iterNames", "names", "record", "records",
    "version", "write", "writeBlocks", "writeStream",
  ]);
});

test("names are equal when they read the same, whatever their spelling", () => {
  const listed = names(400, { seed: 9 });
  const plain = names(400, { seed: 9, plain: true });
  const german = names(400, { seed: 9, spelling: "german" });
  let differ = 0;
  for (let i = 0; i < listed.length; i++) {
    for (const [a, b] of [[listed[i], plain[i]], [plain[i], german[i]]]) {
      assert.equal(a.equals(b), `${a}` === `${b}`, `${a} and ${b}`);
      if (!a.equals(b)) differ++;
    }
    assert.ok(listed[i].equals(listed[i]));
    assert.equal(listed[i].equals(`${listed[i]}`), false);
  }
  assert.ok(differ > 0);
  // Parts split otherwise are other names: "A B" + "C" is not "A" + "B C".
  const [twoGiven] = names(1, { seed: 4, given: 2, surnames: 1 });
  const [twoSurnames] = names(1, { seed: 4, given: 1, surnames: 2 });
  assert.equal(twoGiven.equals(twoSurnames), false);
});

test("fullNames() are the names' strings, the program's lines without the trailing space", () => {
  // Names of one, two (whose strings are shared), three and four parts.
  const cases = [
    { seed: 12, gender: "none" },
    { seed: 12 },
    { seed: 13, gender: "mixed", spelling: "german" },
    { seed: 14, gender: "none", surnames: 2, spelling: "plain" },
    { seed: 15, given: 2, gender: "mixed", spelling: "german" },
    { seed: 16, given: 2, surnames: 2 },
  ];
  for (const options of cases) {
    const strings = fullNames(3000, options);
    const lines = new TextDecoder().decode(run(argsOf(3000, options))).split(" \n");
    assert.deepEqual(strings, lines.slice(0, -1), JSON.stringify(options));
    assert.deepEqual(strings, names(3000, options).map(String), JSON.stringify(options));
    assert.deepEqual(fullNames(3000, options), strings, JSON.stringify(options));
  }
});

test("distinctCount() is what unique can give", () => {
  const cases = [
    [{}, 27100],
    [{ gender: "none", plain: true }, 271],
    [{ given: 2, surnames: 2 }, 2 ** 29], // the stream repeats first
    [{ given: 0 }, 1], // the one empty name
    [{ given: 30 }, null], // names reach the length limit
  ];
  for (const [options, expected] of cases) {
    assert.equal(distinctCount(options), expected, JSON.stringify(options));
  }
  const all = names(27100, { seed: 2, unique: true }).map(String);
  assert.equal(new Set(all).size, 27100);
  assert.throws(() => names(27101, { seed: 2, unique: true }), RangeError);
});

test("iterNames() gives names()'s names one at a time", () => {
  const cases = [
    [40_000, { seed: 3, gender: "mixed" }], // more than one batch
    [1000, { seed: 4, unique: true, given: 2, skip: 5n }],
    [0, { seed: 1 }],
    [300, { seed: 8, given: 20, spelling: "plain" }], // names reach the limit
  ];
  for (const [count, options] of cases) {
    assert.deepEqual([...iterNames(count, options)].map(String), fullNames(count, options), `${count} ${Object.entries(options).join(" ")}`);
  }
  // Without a count: on past any batch, or with unique to the last distinct name.
  const taken = [];
  for (const name of iterNames(undefined, { seed: 9 })) {
    if (taken.push(`${name}`) === 20_000) break;
  }
  assert.deepEqual(taken, fullNames(20_000, { seed: 9 }));
  for (const [shape, more] of [[{ gender: "none", plain: true }, { seed: 3 }], [{}, { seed: 5, skip: 100 }]]) {
    const options = { ...shape, ...more, unique: true };
    const all = [...iterNames(undefined, options)];
    assert.equal(all.length, distinctCount(shape) - (options.skip ?? 0));
    assert.deepEqual(all.map(String), fullNames(all.length, options));
  }
  // Refused at the call, before the first name is taken.
  assert.throws(() => iterNames("5"), TypeError);
  assert.throws(() => iterNames(5, { seeed: 1 }), /iterNames\(\) takes no option 'seeed'/);
  assert.throws(() => iterNames(27101, { seed: 2, unique: true }), RangeError);
  const fresh = iterNames(3);
  assert.equal([...fresh].length, 3);
});
