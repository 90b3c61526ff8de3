// What the package's tests share: the namedice program to compare with,
// and random settings from a seed each run prints where a test fails.
import { spawnSync } from "node:child_process";

export const PROGRAM = process.env.NAMEDICE_PROGRAM;
if (!PROGRAM) throw new Error("NAMEDICE_PROGRAM must name the namedice program");

// The program's stdout for `args`; throws where it fails.
export function run(args) {
  const result = spawnSync(PROGRAM, args, { maxBuffer: 1 << 30 });
  if (result.status !== 0) {
    throw new Error(`namedice ${args.join(" ")}: status ${result.status}: ${result.stderr}`);
  }
  return new Uint8Array(result.stdout.buffer, result.stdout.byteOffset, result.stdout.length);
}

// The program's arguments for a call's count and options.
export function argsOf(count, options) {
  const args = [`--seed=${options.seed}`, `-n${count}`];
  if (options.given !== undefined) args.push(`-f${options.given}`);
  if (options.surnames !== undefined) args.push(`-s${options.surnames}`);
  if (options.gender !== undefined) args.push(`--gender=${options.gender}`);
  if (options.spelling !== undefined) args.push(`--spelling=${options.spelling}`);
  if (options.format !== undefined) args.push(`--format=${options.format}`);
  if (options.header) args.push("--header");
  if (options.unique) args.push("--unique");
  if (options.skip !== undefined) args.push(`--skip=${options.skip}`);
  return args;
}

// The names of the program's jsonl output, as { given, surnames }.
export function jsonNames(count, options) {
  const text = new TextDecoder().decode(run(argsOf(count, { ...options, format: "jsonl" })));
  return text === "" ? [] : text.trimEnd().split("\n").map((line) => JSON.parse(line));
}

// A small generator of random numbers (mulberry32) from a seed that the
// test's message shows, so that a failing case can be run again with
// NAMEDICE_TEST_SEED.
export function randomFrom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return {
    below,
    pick: (items) => items[below(items.length)],
    chance: (p) => next() < p,
    u32: () => below(2 ** 32),
    u64: () => (BigInt(below(2 ** 32)) << 32n) | BigInt(below(2 ** 32)),
  };
}

export const TEST_SEED = Number(process.env.NAMEDICE_TEST_SEED ?? Math.floor(Math.random() * 2 ** 32));

export const bytesEqual = (a, b) =>
  a.length === b.length && a.every((byte, i) => byte === b[i]);

// Where two byte arrays first differ, for a message.
export function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  const around = (bytes) => JSON.stringify(new TextDecoder().decode(bytes.subarray(Math.max(0, i - 40), i + 40)));
  return `lengths ${a.length} and ${b.length}; first difference at byte ${i}: ${around(a)} against ${around(b)}`;
}
