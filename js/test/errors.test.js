// Every bad value is refused with a RangeError or TypeError that names the
// option and what it takes, and nothing is printed.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  Dice, distinctCount, fullNames, names, record, records, write, writeBlocks, writeStream,
} from "namedice";

const CASES = [
  // [call, error, message]
  [() => names(-1), RangeError, "count must be a whole number from 0 to 4294967295, not -1"],
  [() => names(1.5), RangeError, "count must be a whole number from 0 to 4294967295, not 1.5"],
  [() => names(NaN), RangeError, "count must be a whole number"],
  [() => names(2 ** 32), RangeError, "count must be a whole number from 0 to 4294967295"],
  [() => names("5"), TypeError, "count must be a whole number from 0 to 4294967295, not a string"],
  [() => names(), TypeError, "count must be a whole number from 0 to 4294967295, not undefined"],
  [() => names(true), TypeError, "count must be a whole number"],
  [() => names(4_000_000_000), RangeError, "count: not enough memory for 4000000000 names (about 192.0 GB) in the JavaScript heap"],
  [() => fullNames(4_000_000_000, { unique: true, given: 20 }), RangeError, "unique: the names of every seed repeat after at most 2147483648 names"],
  [() => write(2n ** 40n), RangeError, "TB, more than the 4294967295 bytes write() gathers; take them a block at a time with writeStream() or writeBlocks()"],
  [() => write(10n ** 9n), RangeError, " GB, more than the 4294967295 bytes write() gathers"],
  [() => write(-1n), RangeError, "count must be a whole number from 0 to 2^64 - 1, not -1n"],
  [() => write(2n ** 64n), RangeError, "count must be a whole number from 0 to 2^64 - 1"],
  [() => names(1, { seed: -1 }), RangeError, "seed must be a whole number from 0 to 4294967295, not -1"],
  [() => names(1, { seed: 2 ** 32 }), RangeError, "seed must be a whole number from 0 to 4294967295, not 4294967296"],
  [() => names(1, { seed: 0.5 }), RangeError, "seed must be a whole number from 0 to 4294967295, not 0.5"],
  [() => names(1, { seed: "7" }), TypeError, "seed must be a whole number from 0 to 4294967295, not a string"],
  [() => names(1, { seed: null }), TypeError, "seed must be a whole number"],
  [() => names(1, { given: -1 }), RangeError, "given must be a whole number from 0 to 2147483647, not -1"],
  [() => names(1, { surnames: 2 ** 31 }), RangeError, "surnames must be a whole number from 0 to 2147483647"],
  [() => names(1, { gender: "x" }), RangeError, "gender must be one of 'male', 'female', 'none', 'mixed'; not 'x'"],
  [() => names(1, { gender: "Male" }), RangeError, "gender must be one of 'male', 'female', 'none', 'mixed'; not 'Male' (did you mean 'male'?)"],
  [() => names(1, { gender: "f" }), RangeError, "not 'f' (did you mean 'female'?)"],
  [() => names(1, { gender: "M" }), RangeError, "not 'M' (did you mean 'male'?)"],
  [() => names(1, { spelling: "f" }), RangeError, "spelling must be one of 'listed', 'plain', 'german'; not 'f'"],
  [() => names(1, { gender: 1 }), TypeError, "gender must be a string, one of 'male', 'female', 'none', 'mixed'; not 1"],
  [() => names(1, { spelling: "umlaut" }), RangeError, "spelling must be one of 'listed', 'plain', 'german'; not 'umlaut'"],
  [() => names(1, { plain: true, spelling: "german" }), RangeError, "plain: true means spelling 'plain'; it cannot go with spelling 'german'"],
  [() => names(1, { plain: 1 }), TypeError, "plain must be true or false, not 1"],
  [() => names(1, { unique: "yes" }), TypeError, "unique must be true or false, not 'yes'"],
  [() => names(1, { unique: Object.create(null) }), TypeError, "unique must be true or false, not an object"],
  [() => names(1, { plain: [true] }), TypeError, "plain must be true or false, not an array"],
  [() => names(1, { gender: { male: true } }), TypeError, "gender must be a string, one of 'male', 'female', 'none', 'mixed'; not an object"],
  [() => names(1, { skip: -5 }), RangeError, "skip must be a whole number from 0 to 2^64 - 1, not -5"],
  [() => names(1, { skip: 2 ** 60 }), RangeError, "skip must be a BigInt above Number.MAX_SAFE_INTEGER"],
  [() => names(1, { skip: "3" }), TypeError, "skip must be a whole number from 0 to 2^64 - 1 (a Number or a BigInt), not a string"],
  [() => names(1, { seeed: 3 }), TypeError, "names() takes no option 'seeed'; did you mean 'seed'?"],
  [() => names(1, { format: "csv" }), TypeError, "names() takes no option 'format'"],
  [() => names(1, 7), TypeError, "names()'s options must be an object"],
  [() => names(1, [1]), TypeError, "names()'s options must be an object"],
  [() => names(27_101, { unique: true }), RangeError, "unique: these settings give only 27100 distinct names, fewer than the 27101 asked for"],
  [() => names(201, { unique: true, skip: 27_000 }), RangeError, "unique: these settings give only 27100 distinct names, fewer than the 27201 that skip=27000 and count=201 ask for"],
  [() => names(1, { unique: true, gender: "none", given: 0 }), RangeError, null], // one empty name: allowed
  [() => names(2, { unique: true, given: 0 }), RangeError, "unique: these settings give only 1 distinct name, fewer than the 2 asked for"],
  [() => names(1, { unique: true, given: 2, surnames: 2, skip: 2 ** 29 }), RangeError, "unique: the names of every seed repeat after 536870912 names, fewer than the 536870913 that skip=536870912 and count=1 ask for"],
  [() => names(1, { unique: true, given: 20, skip: 2 ** 31 }), RangeError, "unique: the names of every seed repeat after at most 2147483648 names"],
  [() => names(1, { unique: true, skip: 2n ** 64n - 1n }), RangeError, "unique: skip and count ask for more than 18446744073709551615 names"],
  [() => write(1, { format: "xml" }), RangeError, "format must be one of 'text', 'tsv', 'csv', 'jsonl'; not 'xml'"],
  [() => write(1, { format: "CSV" }), RangeError, "format must be one of 'text', 'tsv', 'csv', 'jsonl'; not 'CSV' (did you mean 'csv'?)"],
  [() => write(1, { header: true }), RangeError, "header: true needs format 'tsv' or 'csv'; not 'text'"],
  [() => write(1, { format: "jsonl", header: true }), RangeError, "header: true needs format 'tsv' or 'csv'; not 'jsonl'"],
  [() => write(1, { header: "yes", format: "csv" }), TypeError, "header must be true or false"],
  [() => writeBlocks(1, { fromat: "csv" }), TypeError, "writeBlocks() takes no option 'fromat'; did you mean 'format'?"],
  [() => writeStream(-1), RangeError, "count must be a whole number"],
  [() => fullNames(1, { gender: "f" }), RangeError, "gender must be one of"],
  [() => record(-1, { seed: 1 }), RangeError, "k must be a whole number from 0 to 2^64 - 1, not -1"],
  [() => record(1), TypeError, "record() needs a seed, a whole number from 0 to 4294967295"],
  [() => record(1, { seed: 1, skip: 3 }), TypeError, "record() takes no option 'skip'"],
  [() => record(271, { seed: 1, gender: "none", unique: true }), RangeError, "unique: these settings give only 271 distinct names, fewer than the 272 that record k=271 needs"],
  [() => records([1, -1], { seed: 1 }), RangeError, "ks[1] must be a whole number from 0 to 2^64 - 1, not -1"],
  [() => records([1, "a"], { seed: 1 }), TypeError, "ks[1] must be a whole number"],
  [() => records([1, undefined], { seed: 1 }), TypeError, "ks[1] must be a whole number from 0 to 2^64 - 1 (a Number or a BigInt), not undefined"],
  [() => records(5, { seed: 1 }), TypeError, "ks must be an iterable of whole numbers (an array), not a number"],
  [() => records([3, 271], { seed: 1, gender: "none", unique: true }), RangeError, "unique: these settings give only 271 distinct names, fewer than the 272 that the largest of ks, 271, needs"],
  [() => distinctCount({ unique: true }), TypeError, "distinctCount() takes no option 'unique'"],
  [() => distinctCount({ given: 1.5 }), RangeError, "given must be a whole number from 0 to 2147483647, not 1.5"],
  [() => new Dice(-1), RangeError, "seed must be a whole number from 0 to 4294967295, not -1"],
  [() => new Dice(1).names(1, { seed: 4 }), TypeError, "Dice.names() takes no seed: the Dice has its own"],
  [() => new Dice(1).write(1, { seed: 4 }), TypeError, "Dice.write() takes no seed"],
  [() => new Dice(1).skip(-1), RangeError, "k must be a whole number"],
  [() => new Dice(1).skip(1, { spelling: "plain" }), TypeError, "Dice.skip() takes no option 'spelling'"],
];

// The code of a refusal for fewer distinct names than asked for, or for
// memory; a bad value has none.
function codeOf(message) {
  if (/^unique: (these settings|the names)/.test(message)) return "NAMEDICE_TOO_FEW_DISTINCT";
  if (message.includes("not enough memory")) return "NAMEDICE_OUT_OF_MEMORY";
  return undefined;
}

test("bad values throw a RangeError or TypeError naming the option and what it takes", () => {
  for (const [call, error, message] of CASES) {
    if (message === null) {
      assert.doesNotThrow(call);
      continue;
    }
    assert.throws(call, (thrown) => {
      assert.equal(thrown.constructor, error, `${call}: ${thrown}`);
      assert.ok(thrown.message.includes(message), `${call}: "${thrown.message}" lacks "${message}"`);
      assert.equal(thrown.code, codeOf(thrown.message), `${call}: ${thrown.message}`);
      return true;
    });
  }
});

test("a refused call leaves a Dice where it was", () => {
  const dice = new Dice(21);
  assert.throws(() => dice.names(27_101, { unique: true }), RangeError);
  assert.throws(() => dice.write(3, { format: "xml" }), RangeError);
  assert.deepEqual(dice.names(3).map(String), names(3, { seed: 21 }).map(String));
});

test("nothing is printed, whatever is refused", () => {
  const printed = [];
  const saved = {};
  const streams = { stdout: process.stdout, stderr: process.stderr };
  for (const method of ["log", "info", "warn", "error", "debug", "trace"]) {
    saved[method] = console[method];
    console[method] = (...args) => printed.push(`console.${method}: ${args.join(" ")}`);
  }
  const writes = {};
  for (const [name, stream] of Object.entries(streams)) {
    writes[name] = stream.write;
    stream.write = (chunk, ...rest) => {
      printed.push(`${name}: ${chunk}`);
      return true;
    };
  }
  try {
    for (const [call] of CASES) {
      try {
        call();
      } catch {
        // refused, as the test above checks
      }
    }
  } finally {
    Object.assign(console, saved);
    for (const [name, stream] of Object.entries(streams)) stream.write = writes[name];
  }
  assert.deepEqual(printed, []);
});
