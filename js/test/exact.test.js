// The package's names and bytes are the program's, for random settings.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  Dice, distinctCount, names, record, records, write, writeBlocks,
} from "namedice";
import {
  TEST_SEED, argsOf, bytesEqual, firstDifference, jsonNames, randomFrom, run,
} from "./support.js";

const GENDERS = ["male", "female", "none", "mixed", undefined];
const SPELLINGS = ["listed", "plain", "german", undefined];
const FORMATS = ["text", "tsv", "csv", "jsonl", undefined];

// A shape: mostly small, now and then refused (a count of 0) or long
// enough to reach the length limit.
function shapeOf(r) {
  const count = () => (r.chance(0.1) ? r.pick([0, 12, 20, 31, 60]) : r.below(4) + 1);
  const options = { given: count(), surnames: count() };
  if (r.chance(0.2)) delete options.given;
  const gender = r.pick(GENDERS);
  if (gender !== undefined) options.gender = gender;
  const spelling = r.pick(SPELLINGS);
  if (spelling !== undefined) options.spelling = spelling;
  return options;
}

// Random settings that the program takes too: its count, and skips that
// stay quick for shapes whose names reach the limit (a skip steps through
// them one by one).
function settingsOf(r) {
  const shape = shapeOf(r);
  const options = { seed: r.u32(), ...shape };
  let count = r.chance(0.1) ? r.below(20_000) : r.below(300);
  const limitFree = distinctCount(shape) !== null;
  if (r.chance(0.3)) {
    options.unique = true;
    const capacity = distinctCount(shape) ?? 2 ** 31;
    const skip = r.chance(0.5) ? 0 : r.below(Math.min(capacity, 5000));
    if (skip > 0) options.skip = skip;
    count = Math.max(0, Math.min(count, capacity - skip));
  } else if (r.chance(0.6)) {
    options.skip = limitFree && r.chance(0.5) ? r.u64() : BigInt(r.below(1_000_000));
  }
  return { count, options };
}

function withFormat(r, options) {
  const format = r.pick(FORMATS);
  const written = { ...options };
  if (format !== undefined) written.format = format;
  if ((format === "tsv" || format === "csv") && r.chance(0.5)) written.header = true;
  return written;
}

const shown = (count, options) => `namedice ${argsOf(count, options).join(" ")} (NAMEDICE_TEST_SEED=${TEST_SEED})`;

test("write() gives the program's bytes, and writeBlocks() the same in blocks", () => {
  const r = randomFrom(TEST_SEED);
  for (let i = 0; i < 150; i++) {
    const { count, options } = settingsOf(r);
    const written = withFormat(r, options);
    const expected = run(argsOf(count, written));
    const bytes = write(count, written);
    assert.ok(bytesEqual(bytes, expected), `${shown(count, written)}: ${firstDifference(bytes, expected)}`);
    if (i % 5 === 0) {
      const blocks = [...writeBlocks(count, written)];
      assert.ok(blocks.every((block) => block.length > 0 && block.length <= 65536));
      const joined = Buffer.concat(blocks);
      assert.ok(bytesEqual(joined, expected), `${shown(count, written)} in blocks: ${firstDifference(joined, expected)}`);
    }
  }
});

test("names() are the program's names: jsonl fields, text lines and genders", () => {
  const r = randomFrom(TEST_SEED + 1);
  for (let i = 0; i < 120; i++) {
    const { count, options } = settingsOf(r);
    const rolled = names(count, options);
    assert.equal(rolled.length, count);
    const json = rolled.map((name) => JSON.stringify(name)).join("\n");
    const expected = new TextDecoder().decode(run(argsOf(count, { ...options, format: "jsonl" })));
    assert.equal(json === "" ? "" : json + "\n", expected, shown(count, options));
    const text = rolled.map((name) => `${name}`.length > 0 ? `${name} \n` : "\n").join("");
    assert.equal(text, new TextDecoder().decode(run(argsOf(count, options))), shown(count, options));
    const gender = options.gender ?? "male";
    for (const name of rolled) {
      const expectedGender = name.given.length === 0 ? "none" : gender === "mixed" ? name.gender : gender;
      assert.equal(name.gender, expectedGender, shown(count, options));
      assert.equal(name.spelling, options.spelling ?? "listed");
    }
  }
});

test("a mixed name's gender is the list its given names come from", () => {
  const listOf = (gender) => new Set(names(20_000, { seed: 3, gender, given: 3, spelling: "german" }).flatMap((name) => name.given));
  const male = listOf("male");
  const female = listOf("female");
  assert.equal(male.size + female.size, 200);
  const mixed = names(2000, { seed: 11, gender: "mixed", given: 2, spelling: "german" });
  for (const gender of ["male", "female"]) {
    assert.ok(mixed.some((name) => name.gender === gender));
  }
  for (const name of mixed) {
    const list = name.gender === "male" ? male : female;
    assert.ok(name.given.every((text) => list.has(text)), `${name} is ${name.gender}`);
  }
});

test("records() and record() are the program's name k, for any k", () => {
  const r = randomFrom(TEST_SEED + 2);
  for (let i = 0; i < 30; i++) {
    const shape = shapeOf(r);
    const options = { seed: r.u32(), ...shape };
    const limitFree = distinctCount(shape) !== null;
    let top = limitFree ? null : 300_000;
    if (r.chance(0.3)) {
      options.unique = true;
      top = Math.min(distinctCount(shape) ?? 2 ** 31, 3000);
    }
    const ks = Array.from({ length: 1 + r.below(6) }, () => (top === null ? r.u64() : BigInt(r.below(top))));
    if (r.chance(0.5)) ks.push(ks[0]); // the same record twice
    const found = records(ks, options);
    assert.equal(found.length, ks.length);
    ks.forEach((k, i) => {
      const expected = jsonNames(1, { ...options, skip: k })[0];
      assert.deepEqual(found[i].toJSON(), expected, `${shown(1, { ...options, skip: k })}`);
    });
    assert.deepEqual(record(ks[0], options).toJSON(), found[0].toJSON());
    // Numbers and BigInts are the same indices.
    const small = ks.filter((k) => k <= BigInt(Number.MAX_SAFE_INTEGER));
    assert.deepEqual(records(small.map(Number), options).map(String), records(small, options).map(String));
  }
});

test("a Dice continues one seed's stream, as the program's skip does", () => {
  const cases = [
    {},
    { given: 2, surnames: 3, gender: "mixed", spelling: "german" },
    { given: 25, surnames: 5, gender: "female" }, // names reach the limit
    { gender: "none", spelling: "plain" },
  ];
  for (const shape of cases) {
    const dice = new Dice(77);
    const first = dice.names(5, shape);
    const second = dice.write(4, { ...shape, format: "csv" });
    dice.skip(1000, { given: shape.given, surnames: shape.surnames, gender: shape.gender });
    const third = dice.names(3, shape);
    const whole = names(1012, { ...shape, seed: 77 });
    assert.deepEqual(first.map(String), whole.slice(0, 5).map(String), JSON.stringify(shape));
    assert.ok(bytesEqual(second, run(argsOf(4, { ...shape, seed: 77, skip: 5, format: "csv" }))));
    assert.deepEqual(third.map(String), whole.slice(1009).map(String), JSON.stringify(shape));
    assert.equal(new Dice(dice.state).names(2, shape).map(String).join(), dice.names(2, shape).map(String).join());
  }
  // A unique call takes the names after the distinct ones it passed over.
  const dice = new Dice(5);
  const distinct = dice.names(100, { unique: true, gender: "none" });
  assert.deepEqual(distinct.map(String), names(100, { seed: 5, unique: true, gender: "none" }).map(String));
  const next = dice.names(1, { gender: "none" })[0];
  const stream = names(2000, { seed: 5, gender: "none" }).map(String);
  const seen = new Set();
  let at = 0;
  while (seen.size < 100) seen.add(stream[at++]);
  assert.equal(`${next}`, stream[at]);
  // Each unique call keeps its own names apart, from where the Dice stands.
  const again = new Dice(5);
  again.names(100, { unique: true, gender: "none" });
  const state = again.state;
  const later = again.names(100, { unique: true, gender: "none" }).map(String);
  assert.deepEqual(later, names(100, { seed: state, unique: true, gender: "none" }).map(String));
  assert.ok(later.some((name) => distinct.map(String).includes(name)), "a later call repeats an earlier one's names");
});

test("a Dice without a seed draws one, and its seed rolls the same names", () => {
  const seeds = new Set();
  for (let i = 0; i < 8; i++) {
    const dice = new Dice();
    seeds.add(dice.seed);
    assert.ok(Number.isInteger(dice.seed) && dice.seed >= 0 && dice.seed <= 0xffffffff);
    assert.deepEqual(dice.names(3).map(String), names(3, { seed: dice.seed }).map(String));
  }
  assert.ok(seeds.size > 1, "fresh seeds differ");
});
