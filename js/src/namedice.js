// namedice: randomly composed German-style personal names, the namedice
// library's, compiled to WebAssembly. One ES module with the WebAssembly
// inside it: it loads in Node, in a page and in a worker, without a
// bundler, and reaches nothing outside itself.
//
// The seed promise: the same seed and settings give the same names as the
// namedice program prints for that seed and those options, byte for byte,
// in every later version. write() gives exactly the program's bytes.
//
// The WebAssembly is compiled by a top-level await while the module loads,
// so that every call is synchronous once `import` has returned.

const WASM_BASE64 = "@NAMEDICE_WASM_BASE64@";

// --- The WebAssembly ---------------------------------------------------------

function decodeBase64(text) {
  if (typeof Buffer === "function") {
    const bytes = Buffer.from(text, "base64");
    return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length);
  }
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const { instance } = await WebAssembly.instantiate(decodeBase64(WASM_BASE64), {
  env: {
    // The views below are made anew when the memory has grown.
    emscripten_notify_memory_growth() {},
  },
  wasi_snapshot_preview1: {
    proc_exit(code) {
      throw new Error(`namedice: the WebAssembly stopped with status ${code}`);
    },
  },
});
const wasm = instance.exports;
wasm._initialize();
const memory = wasm.memory;
// Addresses come back from the WebAssembly as signed 32-bit numbers: each
// is read as unsigned (>>> 0), as the memory may pass 2 GiB.

let u8 = new Uint8Array(memory.buffer);
let u16 = new Uint16Array(memory.buffer);
let u32 = new Uint32Array(memory.buffer);
function fresh() {
  if (u8.buffer !== memory.buffer) {
    u8 = new Uint8Array(memory.buffer);
    u16 = new Uint16Array(memory.buffer);
    u32 = new Uint32Array(memory.buffer);
  }
}

const utf8 = new TextDecoder("utf-8");
const ENTRIES = wasm.nd_entries();
const FIRST_FEMALE = wasm.nd_first_female();

function cString(at) {
  fresh();
  let end = at;
  while (u8[end] !== 0) end++;
  return utf8.decode(u8.subarray(at, end));
}

// The entries' texts in each spelling, by place in the lists.
const TEXTS = [0, 1, 2].map((form) => {
  const at = wasm.nd_texts(form) >>> 0;
  fresh();
  let end = at;
  for (let n = 0; n < ENTRIES; end++) if (u8[end] === 0) n++;
  return utf8.decode(u8.subarray(at, end - 1)).split("\0");
});

// Scratch memory: names a batch at a time, and a few numbers.
const NAME_ROOM = 62; // u16 values: two counts and at most 60 places
const BATCH = 16384; // names
const SCRATCH_U16 = BATCH * NAME_ROOM;
const scratch = wasm.nd_alloc(SCRATCH_U16 * 2 + 64) >>> 0;
const numbers = scratch + SCRATCH_U16 * 2; // a few u32 values
if (scratch === 0) throw new Error("namedice: no memory for the WebAssembly");

/** The namedice version these names come from: "MAJOR.MINOR.PATCH". */
export const version = cString(wasm.nd_version() >>> 0);

// --- Settings ------------------------------------------------------------------

const SEED_MAX = 0xffffffff;
const PARTS_MAX = 0x7fffffff;
const U64_MAX = (1n << 64n) - 1n;
const GENDERS = { male: 0, female: 1, none: 2, mixed: 3 };
const SPELLINGS = { listed: 0, plain: 1, german: 2 };
const FORMATS = { text: 0, tsv: 1, csv: 2, jsonl: 3 };
const SPELLING_WORDS = ["listed", "plain", "german"];

// A RangeError for a roll that stops short of what was asked, with a code
// that tells it from a bad value: TOO_FEW_DISTINCT where the settings or
// the seed give fewer distinct names, OUT_OF_MEMORY where memory ran out.
const TOO_FEW_DISTINCT = "NAMEDICE_TOO_FEW_DISTINCT";
const OUT_OF_MEMORY = "NAMEDICE_OUT_OF_MEMORY";
function shortOf(code, message) {
  return Object.assign(new RangeError(message), { code });
}

function typeName(value) {
  if (value === null || value === undefined) return String(value);
  if (Array.isArray(value)) return "an array";
  if (typeof value === "object") return `an object`;
  return `a ${typeof value}`;
}

// A value as a message quotes it; an object or array by its kind alone.
function shown(value) {
  if (typeof value === "string") return `'${value}'`;
  if (typeof value === "bigint") return `${value}n`;
  if (typeof value === "object" && value !== null) return typeName(value);
  return String(value);
}

// A whole number from 0 to `max` (a Number), as a Number; a BigInt is
// taken too.
function small(name, value, max) {
  if (typeof value === "bigint") {
    if (value < 0n || value > BigInt(max)) {
      throw new RangeError(
        `${name} must be a whole number from 0 to ${max}, not ${shown(value)}`,
      );
    }
    return Number(value);
  }
  if (typeof value !== "number") {
    throw new TypeError(
      `${name} must be a whole number from 0 to ${max}, not ${typeName(value)}`,
    );
  }
  if (!Number.isInteger(value) || value < 0 || value > max) {
    throw new RangeError(
      `${name} must be a whole number from 0 to ${max}, not ${shown(value)}`,
    );
  }
  return value;
}

// A whole number from 0 to 2^64 - 1, as a BigInt: a BigInt, or a Number
// up to Number.MAX_SAFE_INTEGER (a larger Number may not be the number
// written, so it is refused).
function big(name, value) {
  if (typeof value === "bigint") {
    if (value < 0n || value > U64_MAX) {
      throw new RangeError(
        `${name} must be a whole number from 0 to 2^64 - 1, not ${shown(value)}`,
      );
    }
    return value;
  }
  if (typeof value !== "number") {
    throw new TypeError(
      `${name} must be a whole number from 0 to 2^64 - 1 (a Number or a BigInt), not ${typeName(value)}`,
    );
  }
  if (!Number.isInteger(value) || value < 0) {
    throw new RangeError(
      `${name} must be a whole number from 0 to 2^64 - 1, not ${shown(value)}`,
    );
  }
  if (value > Number.MAX_SAFE_INTEGER) {
    throw new RangeError(
      `${name} must be a BigInt above Number.MAX_SAFE_INTEGER, where a Number may not be the number written; not ${shown(value)}`,
    );
  }
  return BigInt(value);
}

function flag(name, value) {
  if (typeof value !== "boolean") {
    throw new TypeError(`${name} must be true or false, not ${shown(value)}`);
  }
  return value;
}

function choice(name, value, choices) {
  const allowed = Object.keys(choices)
    .map((word) => `'${word}'`)
    .join(", ");
  if (typeof value !== "string") {
    throw new TypeError(
      `${name} must be a string, one of ${allowed}; not ${shown(value)}`,
    );
  }
  if (!Object.hasOwn(choices, value)) {
    const near = meant(value, choices);
    const hint = near === null ? "" : ` (did you mean '${near}'?)`;
    throw new RangeError(`${name} must be one of ${allowed}; not ${shown(value)}${hint}`);
  }
  return choices[value];
}

// The choice a refused word most likely means: the word in another case,
// or a letter the program's --gender takes.
const GENDER_LETTERS = { m: "male", f: "female" };
function meant(value, choices) {
  const lower = value.toLowerCase();
  if (Object.hasOwn(choices, lower)) return lower;
  if (choices === GENDERS && Object.hasOwn(GENDER_LETTERS, lower)) return GENDER_LETTERS[lower];
  return null;
}

function seedOf(value) {
  if (value === undefined) return freshSeed();
  return small("seed", value, SEED_MAX);
}

const entropy = globalThis.crypto ?? (await import("node:crypto")).webcrypto;

// The bytes the JavaScript heap may still take, where the engine tells:
// Node's v8 module, or Chromium's performance.memory; else Infinity.
const heapStatistics = globalThis.process?.versions?.node
  ? (await import("node:v8")).getHeapStatistics
  : null;
function heapRoom() {
  if (heapStatistics) {
    const heap = heapStatistics();
    return heap.heap_size_limit - heap.used_heap_size;
  }
  const memory = globalThis.performance?.memory;
  return memory ? memory.jsHeapSizeLimit - memory.usedJSHeapSize : Infinity;
}

// The fewest heap bytes a Name takes in an array: the object, its place
// in the array and its share of the batch's places.
const NAME_BYTES = 48;

// Refuses, before anything is rolled, an array of `count` names that the
// heap cannot hold, which would end the process rather than throw.
function checkRoom(count) {
  const bytes = count * NAME_BYTES;
  if (bytes > 64 * 2 ** 20 && bytes > heapRoom()) {
    throw shortOf(
      OUT_OF_MEMORY,
      `count: not enough memory for ${count} names (about ${(bytes / 1e9).toFixed(1)} GB) in the JavaScript heap, which has room for about ${(heapRoom() / 1e9).toFixed(1)} GB; take fewer at a time, or write() them`,
    );
  }
}
function freshSeed() {
  return entropy.getRandomValues(new Uint32Array(1))[0];
}

// How far apart two words are: insertions, deletions and changes.
function distance(a, b) {
  let row = Array.from({ length: b.length + 1 }, (_, i) => i);
  for (let i = 1; i <= a.length; i++) {
    const next = [i];
    for (let j = 1; j <= b.length; j++) {
      next[j] = Math.min(
        row[j] + 1,
        next[j - 1] + 1,
        row[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1),
      );
    }
    row = next;
  }
  return row[b.length];
}

const NAME_OPTIONS = ["given", "surnames", "gender", "plain", "spelling"];
const ROLL_OPTIONS = [...NAME_OPTIONS, "unique", "skip"];
const WRITE_OPTIONS = [...ROLL_OPTIONS, "format", "header"];

// The options object of `call`, with no option but `allowed`.
function optionsOf(call, options, allowed) {
  if (options === undefined) return {};
  if (options === null || typeof options !== "object" || Array.isArray(options)) {
    throw new TypeError(
      `${call}'s options must be an object, such as { seed: 7 }; not ${typeName(options)}`,
    );
  }
  // An option set to undefined is an option not given.
  for (const key of Object.keys(options)) {
    if (allowed.includes(key) || options[key] === undefined) continue;
    const near = allowed.find((word) => distance(word, key.toLowerCase()) <= 2);
    const hint = near ? `; did you mean '${near}'?` : "";
    throw new TypeError(
      `${call} takes no option '${key}'${hint} (it takes ${allowed.join(", ")})`,
    );
  }
  return options;
}

function given(options, key, fallback) {
  return options[key] === undefined ? fallback : options[key];
}

// The shape and spelling of `options`: { gender, given, surnames, form }.
function settingsOf(options) {
  const settings = {
    gender: choice("gender", given(options, "gender", "male"), GENDERS),
    given: small("given", given(options, "given", 1), PARTS_MAX),
    surnames: small("surnames", given(options, "surnames", 1), PARTS_MAX),
    form: 0,
  };
  const plain = flag("plain", given(options, "plain", false));
  if (options.spelling === undefined) {
    settings.form = plain ? SPELLINGS.plain : SPELLINGS.listed;
  } else {
    settings.form = choice("spelling", options.spelling, SPELLINGS);
    if (plain && options.spelling !== "plain") {
      throw new RangeError(
        `plain: true means spelling 'plain'; it cannot go with spelling ${shown(options.spelling)}`,
      );
    }
  }
  return settings;
}

// --- Distinct names ------------------------------------------------------------

// The shape's distinct names in its spelling, as a BigInt; null where too
// many to count.
function distinctNames(s) {
  if (wasm.nd_distinct(s.gender, s.given, s.surnames, s.form, numbers) === 0) {
    return null;
  }
  fresh();
  return BigInt(u32[numbers >>> 2]) | (BigInt(u32[(numbers >>> 2) + 1]) << 32n);
}

function period(s) {
  const lines = wasm.nd_period(s.gender, s.given, s.surnames);
  return lines < 0 ? null : lines;
}

const ROUND = 2 ** 31;

// How the call asked for its names, in its own words.
const countWords = (skip, count) =>
  skip === 0n
    ? `the ${skip + count} asked for`
    : `the ${skip + count} that skip=${skip} and count=${count} ask for`;
const recordWords = (skip, count) =>
  `the ${skip + count} that record k=${skip + count - 1n} needs`;
const recordsWords = (skip, count) =>
  `the ${skip + count} that the largest of ks, ${skip + count - 1n}, needs`;

// Refuses a unique run that cannot give skip + count names from any seed,
// as the program refuses it before it rolls.
function checkUnique(s, skip, count, words) {
  if (skip + count > U64_MAX) {
    throw new RangeError(
      `unique: skip and count ask for more than ${U64_MAX} names`,
    );
  }
  const asked = skip + count;
  const distinct = distinctNames(s);
  const every = period(s);
  let capacity = BigInt(every ?? ROUND);
  if (distinct !== null && distinct < capacity) capacity = distinct;
  if (asked <= capacity) return;
  const plural = capacity === 1n ? "" : "s";
  if (distinct !== null && distinct === capacity) {
    throw shortOf(
      TOO_FEW_DISTINCT,
      `unique: these settings give only ${capacity} distinct name${plural}, fewer than ${words(skip, count)}`,
    );
  }
  if (every !== null) {
    throw shortOf(
      TOO_FEW_DISTINCT,
      `unique: the names of every seed repeat after ${every} names, fewer than ${words(skip, count)}`,
    );
  }
  throw shortOf(
    TOO_FEW_DISTINCT,
    `unique: the names of every seed repeat after at most ${capacity} names, fewer than ${words(skip, count)}`,
  );
}

// --- Rolls ---------------------------------------------------------------------

const high = (n) => Number(n >> 32n);
const low = (n) => Number(n & 0xffffffffn);

// Rolls left open by an abandoned stream are closed when it is collected.
const closer = new FinalizationRegistry((roll) => wasm.nd_close(roll));

// One call's rolls in the WebAssembly: names or blocks, a batch at a time.
class Roll {
  constructor(state, s, format, unique, skip, count, words) {
    this.s = s;
    this.seed = state;
    this.skip = skip;
    this.count = count;
    this.words = words;
    this.handle = wasm.nd_open(
      state, s.gender, s.given, s.surnames, s.form, format, unique ? 1 : 0,
      low(skip), high(skip), low(count), high(count),
    );
    if (this.handle === 0) throw shortOf(OUT_OF_MEMORY, "namedice: not enough memory");
    if (unique && wasm.nd_status(this.handle) !== 0) {
      this.close();
      throw shortOf(
        OUT_OF_MEMORY,
        `unique: not enough memory for ${skip + count} distinct names`,
      );
    }
  }

  get wanted() {
    return wasm.nd_wanted(this.handle) !== 0;
  }

  get state() {
    return wasm.nd_state(this.handle) >>> 0;
  }

  // The next batch of names, as a Uint16Array of their counts and places,
  // and how many names it holds.
  names(most = BATCH) {
    const used = wasm.nd_names(this.handle, scratch, SCRATCH_U16, most, numbers);
    fresh();
    const count = u32[numbers >>> 2];
    return { places: u16.slice(scratch >>> 1, (scratch >>> 1) + used), count };
  }

  // The next block of lines, a view of the WebAssembly's memory valid until
  // the next call into it.
  block() {
    const at = wasm.nd_block(this.handle, numbers) >>> 0;
    fresh();
    return u8.subarray(at, at + u32[numbers >>> 2]);
  }

  advance(skip, count) {
    wasm.nd_advance(this.handle, low(skip), high(skip), low(count), high(count));
  }

  // Throws where the rolls stopped short.
  check() {
    const status = wasm.nd_status(this.handle);
    if (status === 1) {
      const found = BigInt(wasm.nd_found(this.handle));
      throw shortOf(
        TOO_FEW_DISTINCT,
        `unique: the names of seed ${this.seed} repeat after ${found} distinct name${found === 1n ? "" : "s"}, fewer than ${this.words(this.skip, this.count)}`,
      );
    }
    if (status === 2) {
      throw shortOf(OUT_OF_MEMORY, "unique: the table of distinct names could not grow");
    }
  }

  close() {
    if (this.handle !== 0) {
      wasm.nd_close(this.handle);
      this.handle = 0;
    }
  }
}

// --- Names ---------------------------------------------------------------------

const maker = Symbol("namedice.Name");
const inspect = Symbol.for("nodejs.util.inspect.custom");

/**
 * One name: its given names and surnames, texts of the built-in lists in
 * the spelling it was rolled in. Names come only from the calls of this
 * module.
 */
export class Name {
  #places;
  #at;
  #form;

  constructor(token, places, at, form) {
    if (token !== maker) {
      throw new TypeError("a Name comes from names(), record() and the like");
    }
    this.#places = places;
    this.#at = at;
    this.#form = form;
  }

  #parts(from, to) {
    const texts = TEXTS[this.#form];
    const parts = new Array(to - from);
    for (let i = from; i < to; i++) parts[i - from] = texts[this.#places[this.#at + 2 + i]];
    return parts;
  }

  /** The given names, in order (none without given names). */
  get given() {
    return this.#parts(0, this.#places[this.#at]);
  }

  /** The surnames, in order. */
  get surnames() {
    const first = this.#places[this.#at];
    return this.#parts(first, first + this.#places[this.#at + 1]);
  }

  /** "male" or "female", whose given names these are, or "none". */
  get gender() {
    if (this.#places[this.#at] === 0) return "none";
    return this.#places[this.#at + 2] < FIRST_FEMALE ? "male" : "female";
  }

  /** The spelling of its texts: "listed", "plain" or "german". */
  get spelling() {
    return SPELLING_WORDS[this.#form];
  }

  /** The name as people write it: its parts joined by single spaces. */
  toString() {
    const texts = TEXTS[this.#form];
    const places = this.#places;
    const end = this.#at + 2 + places[this.#at] + places[this.#at + 1];
    let text = "";
    for (let i = this.#at + 2; i < end; i++) {
      text += i === this.#at + 2 ? texts[places[i]] : " " + texts[places[i]];
    }
    return text;
  }

  /** { given, surnames }: the fields of a line of the jsonl format. */
  toJSON() {
    return { given: this.given, surnames: this.surnames };
  }

  /** Whether the names read the same: the same texts, whatever the spelling. */
  equals(other) {
    if (!(other instanceof Name)) return false;
    const a = this.given;
    const b = other.given;
    const c = this.surnames;
    const d = other.surnames;
    return (
      a.length === b.length &&
      c.length === d.length &&
      a.every((text, i) => text === b[i]) &&
      c.every((text, i) => text === d[i])
    );
  }

  [inspect](depth, options, show) {
    const fields = { given: this.given, surnames: this.surnames, gender: this.gender };
    return `Name ${show ? show(fields, options) : JSON.stringify(fields)}`;
  }
}

// Makes the Names of a batch into `into`, from `at` on; returns the next
// free place.
function makeNames(batch, form, into, at) {
  const places = batch.places;
  let offset = 0;
  for (let i = 0; i < batch.count; i++) {
    into[at++] = new Name(maker, places, offset, form);
    offset += 2 + places[offset] + places[offset + 1];
  }
  return at;
}

// The strings of names of two parts, each made when first wanted and
// shared by every name of those parts (one table per spelling).
const PAIR_TEXTS = [null, null, null];

// Makes the strings of the names of a batch, as name.toString() gives
// them, into `into`, from `at` on; returns the next free place.
function makeStrings(batch, form, into, at) {
  const places = batch.places;
  const texts = TEXTS[form];
  let offset = 0;
  for (let i = 0; i < batch.count; i++) {
    const first = offset + 2;
    const end = first + places[offset] + places[offset + 1];
    let text = "";
    if (end - first === 2) {
      const pairs = (PAIR_TEXTS[form] ??= new Array(ENTRIES * ENTRIES).fill(null));
      const key = places[first] * ENTRIES + places[first + 1];
      text = pairs[key] ??= `${texts[places[first]]} ${texts[places[first + 1]]}`;
    } else {
      for (let part = first; part < end; part++) {
        text = part === first ? texts[places[part]] : text + " " + texts[places[part]];
      }
    }
    into[at++] = text;
    offset = end;
  }
  return at;
}

// Rolls `count` names from the dice state `state` and has `make` turn each
// batch into values (makeNames, makeStrings); returns them and the state
// after them.
function rollNames(state, count, s, unique, skip, words, make = makeNames) {
  if (unique) checkUnique(s, skip, BigInt(count), words);
  checkRoom(count);
  const roll = new Roll(state, s, 0, unique, skip, BigInt(count), words);
  const names = new Array(count);
  let at = 0;
  try {
    while (roll.wanted) at = make(roll.names(), s.form, names, at);
    roll.check();
    return { names, state: roll.state };
  } finally {
    roll.close();
  }
}

function rollOptions(call, options, extra = []) {
  const opts = optionsOf(call, options, [...ROLL_OPTIONS, ...extra]);
  return {
    opts,
    s: settingsOf(opts),
    unique: flag("unique", given(opts, "unique", false)),
    skip: big("skip", given(opts, "skip", 0)),
  };
}

const NAMES_MAX = 0xffffffff; // the longest array

/**
 * Rolls `count` names: the names the program prints for -nCOUNT and the
 * options, as Name objects.
 */
export function names(count, options) {
  const { opts, s, unique, skip } = rollOptions("names()", options, ["seed"]);
  const n = small("count", count, NAMES_MAX);
  return rollNames(seedOf(opts.seed), n, s, unique, skip, countWords).names;
}

/**
 * The names of names() as strings, each as name.toString() gives it, made
 * without a Name between.
 */
export function fullNames(count, options) {
  const { opts, s, unique, skip } = rollOptions("fullNames()", options, ["seed"]);
  const n = small("count", count, NAMES_MAX);
  return rollNames(seedOf(opts.seed), n, s, unique, skip, countWords, makeStrings).names;
}

/**
 * The names of names() one at a time, rolled a batch at a time as they are
 * taken: a generator. Without a count it goes on (to 2^64 - 1 names); with
 * unique it then ends where the seed's distinct names do. The options are
 * checked, and a fresh seed drawn, at the call.
 */
export function iterNames(count, options) {
  const { opts, s, unique, skip } = rollOptions("iterNames()", options, ["seed"]);
  const n = count === undefined ? null : big("count", count);
  const seed = seedOf(opts.seed);
  if (n !== null && unique) checkUnique(s, skip, n, countWords);
  if (n === null && unique) return distinctUntilRound(seed, s, skip);
  return namesOf(seed, s, unique, skip, n ?? U64_MAX - skip);
}

function* namesOf(seed, s, unique, skip, count) {
  const roll = new Roll(seed, s, 0, unique, skip, count, countWords);
  const token = {};
  closer.register(roll, roll.handle, token);
  try {
    const batch = [];
    while (roll.wanted) {
      batch.length = makeNames(roll.names(), s.form, batch, 0);
      yield* batch;
    }
    roll.check();
  } finally {
    closer.unregister(token);
    roll.close();
  }
}

// The seed's distinct names from `skip` on until they come round: runs of
// doubling size, each passing over the names taken before it, up to the
// most the settings can give.
function* distinctUntilRound(seed, s, skip) {
  const distinct = distinctNames(s);
  let capacity = BigInt(period(s) ?? ROUND);
  if (distinct !== null && distinct < capacity) capacity = distinct;
  let taken = skip;
  for (let size = BigInt(BATCH); taken < capacity; size *= 2n) {
    if (size > capacity - taken) size = capacity - taken;
    const roll = new Roll(seed, s, 0, true, taken, size, countWords);
    const token = {};
    closer.register(roll, roll.handle, token);
    let given = 0n;
    try {
      const batch = [];
      while (roll.wanted) {
        batch.length = makeNames(roll.names(), s.form, batch, 0);
        given += BigInt(batch.length);
        yield* batch;
      }
      if (wasm.nd_status(roll.handle) === 1) return; // came round
      roll.check();
    } finally {
      closer.unregister(token);
      roll.close();
    }
    taken += given;
  }
}

/**
 * Name k (from 0) of the stream of `options.seed`: names(1, { skip: k })[0].
 * One jump where no name of the shape can reach the length limit.
 */
export function record(k, options) {
  const opts = optionsOf("record()", options, ["seed", ...NAME_OPTIONS, "unique"]);
  const index = big("k", k);
  const seed = requiredSeed("record()", opts);
  const s = settingsOf(opts);
  const unique = flag("unique", given(opts, "unique", false));
  return rolledRecords([index], seed, s, unique, recordWords)[0];
}

/** record(k) for every k of `ks`, in their order, in one call. */
export function records(ks, options) {
  const opts = optionsOf("records()", options, ["seed", ...NAME_OPTIONS, "unique"]);
  const seed = requiredSeed("records()", opts);
  const s = settingsOf(opts);
  const unique = flag("unique", given(opts, "unique", false));
  if (ks === null || ks === undefined || typeof ks[Symbol.iterator] !== "function") {
    throw new TypeError(
      `ks must be an iterable of whole numbers (an array), not ${typeName(ks)}`,
    );
  }
  const indices = [];
  for (const k of ks) indices.push(big(`ks[${indices.length}]`, k));
  return rolledRecords(indices, seed, s, unique, recordsWords);
}

function requiredSeed(call, opts) {
  if (opts.seed === undefined) {
    throw new TypeError(
      `${call} needs a seed, a whole number from 0 to ${SEED_MAX}: a record is a place in one seed's names`,
    );
  }
  return small("seed", opts.seed, SEED_MAX);
}

function rolledRecords(indices, seed, s, unique, words) {
  checkRoom(indices.length);
  const found = new Array(indices.length);
  if (indices.length === 0) return found;
  if (!unique && wasm.nd_limit_free(s.gender, s.given, s.surnames) !== 0) {
    // Each a jump from the seed, a batch at a time.
    const ROOM = Math.floor(SCRATCH_U16 / NAME_ROOM);
    const ks = wasm.nd_alloc(ROOM * 8) >>> 0;
    if (ks === 0) throw shortOf(OUT_OF_MEMORY, "namedice: not enough memory");
    try {
      for (let first = 0; first < indices.length; first += ROOM) {
        const size = Math.min(ROOM, indices.length - first);
        fresh();
        for (let i = 0; i < size; i++) {
          u32[(ks >>> 2) + 2 * i] = low(indices[first + i]);
          u32[(ks >>> 2) + 2 * i + 1] = high(indices[first + i]);
        }
        const used = wasm.nd_records(
          seed, s.gender, s.given, s.surnames, s.form, ks, size, scratch,
        );
        fresh();
        const places = u16.slice(scratch >>> 1, (scratch >>> 1) + used);
        makeNames({ places, count: size }, s.form, found, first);
      }
    } finally {
      wasm.nd_free(ks);
    }
    return found;
  }
  // From one index to the next in their order.
  const order = indices.map((k, i) => [k, i]);
  order.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  const last = order[order.length - 1][0];
  if (unique) {
    checkUnique(s, last, 1n, words);
    const roll = new Roll(seed, s, 0, true, 0n, last + 1n, words);
    try {
      let index = 0n;
      let next = 0;
      while (roll.wanted && next < order.length) {
        const batch = roll.names();
        const places = batch.places;
        let offset = 0;
        for (let i = 0; i < batch.count; i++, index++) {
          while (next < order.length && order[next][0] === index) {
            found[order[next++][1]] = new Name(maker, places, offset, s.form);
          }
          offset += 2 + places[offset] + places[offset + 1];
        }
      }
      roll.check();
    } finally {
      roll.close();
    }
    return found;
  }
  const roll = new Roll(seed, s, 0, false, 0n, 0n, words);
  try {
    let at = 0n;
    let name = null;
    for (const [k, i] of order) {
      if (name === null || k !== at - 1n) {
        roll.advance(k - at, 1n);
        name = new Name(maker, roll.names(1).places, 0, s.form);
        at = k + 1n;
      }
      found[i] = name;
    }
  } finally {
    roll.close();
  }
  return found;
}

/**
 * The most distinct names unique can give for the settings: their distinct
 * names, or the names after which every seed's stream repeats where fewer;
 * null where names can reach the length limit.
 */
export function distinctCount(options) {
  const s = settingsOf(optionsOf("distinctCount()", options, NAME_OPTIONS));
  const distinct = distinctNames(s);
  const every = period(s);
  if (distinct === null || every === null) return null;
  return Number(distinct < BigInt(every) ? distinct : BigInt(every));
}

// --- Writing -------------------------------------------------------------------

const encoder = new TextEncoder();
// The most bytes write() gathers into one Uint8Array.
const WRITE_MAX = 2 ** 32 - 1;

function writeOptions(call, options, extra) {
  const { opts, s, unique, skip } = rollOptions(call, options, ["format", "header", ...extra]);
  const formatName = given(opts, "format", "text");
  const format = choice("format", formatName, FORMATS);
  const header = flag("header", given(opts, "header", false));
  if (header && format !== FORMATS.tsv && format !== FORMATS.csv) {
    throw new RangeError(
      `header: true needs format 'tsv' or 'csv'; not ${shown(formatName)}`,
    );
  }
  let headerLine = null;
  if (header) {
    headerLine = encoder.encode(format === FORMATS.csv ? "given,surnames\n" : "given\tsurnames\n");
  }
  return { opts, s, unique, skip, format, headerLine };
}

// A size in bytes in words: "5.1 GB", "20.4 TB".
const sizeText = (bytes) =>
  bytes < 1e12 ? `${(bytes / 1e9).toFixed(1)} GB` : `${(bytes / 1e12).toFixed(1)} TB`;

// The blocks of a write, each a new Uint8Array of whole lines; `done(state)`
// is told the dice's state after the last name.
function* blocksOf(state, count, w, done) {
  if (w.headerLine) yield w.headerLine;
  const roll = new Roll(state, w.s, w.format, w.unique, w.skip, count, countWords);
  const token = {};
  closer.register(roll, roll.handle, token);
  try {
    while (roll.wanted) {
      const block = roll.block();
      if (block.length > 0) yield block.slice();
    }
    roll.check();
    if (done) done(roll.state);
  } finally {
    closer.unregister(token);
    roll.close();
  }
}

function startWrite(state, count, w) {
  if (w.unique) checkUnique(w.s, w.skip, count, countWords);
  return state;
}

// Gathers the bytes of a write into one Uint8Array, each block copied
// once: into an array as long as the first block's lines say the names
// take, which grows where they take more. Where a little is left over at
// the end, the bytes are a view of its start.
function gather(state, count, w) {
  const roll = new Roll(state, w.s, w.format, w.unique, w.skip, count, countWords);
  try {
    const header = w.headerLine ?? new Uint8Array(0);
    let bytes = header;
    let used = header.length;
    const take = (block) => {
      if (used + block.length > WRITE_MAX) {
        throw new RangeError(
          `count: these ${count} names take more than the ${WRITE_MAX} bytes write() gathers; take them a block at a time with writeStream() or writeBlocks()`,
        );
      }
      if (used + block.length > bytes.length) {
        let size = Math.floor(bytes.length * 1.25);
        if (bytes === header) {
          let lines = 0;
          for (const byte of block) if (byte === 0x0a) lines++;
          const expected = (Number(count) * block.length) / lines;
          if (expected > WRITE_MAX * 1.02) {
            throw new RangeError(
              `count: these ${count} names take about ${sizeText(expected)}, more than the ${WRITE_MAX} bytes write() gathers; take them a block at a time with writeStream() or writeBlocks()`,
            );
          }
          size = header.length + Math.ceil(expected * 1.01) + 65536;
        }
        size = Math.min(WRITE_MAX, Math.max(used + block.length, size));
        const grown = new Uint8Array(size);
        grown.set(bytes.subarray(0, used));
        bytes = grown;
      }
      bytes.set(block, used);
      used += block.length;
    };
    while (roll.wanted) {
      const block = roll.block();
      if (block.length > 0) take(block);
    }
    roll.check();
    const result = bytes.length - used <= bytes.length / 16 ? bytes.subarray(0, used) : bytes.slice(0, used);
    return { bytes: result, state: roll.state };
  } finally {
    roll.close();
  }
}

/**
 * The program's exact bytes for -nCOUNT and the options (format, header
 * included), as one Uint8Array.
 */
export function write(count, options) {
  const w = writeOptions("write()", options, ["seed"]);
  const n = big("count", count);
  return gather(startWrite(seedOf(w.opts.seed), n, w), n, w).bytes;
}

/**
 * The bytes of write(), a block of whole lines at a time (at most 64 KiB
 * each, the header line first): a generator that rolls each block as it is
 * taken, so that no more than one block is held. Node's
 * stream.Readable.from() makes it a Node stream.
 */
export function writeBlocks(count, options) {
  const w = writeOptions("writeBlocks()", options, ["seed"]);
  const n = big("count", count);
  return blocksOf(startWrite(seedOf(w.opts.seed), n, w), n, w, null);
}

/**
 * The bytes of write() as a web ReadableStream of Uint8Array blocks, each
 * rolled when the stream is read.
 */
export function writeStream(count, options) {
  const w = writeOptions("writeStream()", options, ["seed"]);
  const n = big("count", count);
  const blocks = blocksOf(startWrite(seedOf(w.opts.seed), n, w), n, w, null);
  return new ReadableStream(
    {
      pull(controller) {
        const next = blocks.next();
        if (next.done) controller.close();
        else controller.enqueue(next.value);
      },
      cancel() {
        blocks.return();
      },
    },
    { highWaterMark: 0 },
  );
}

// --- Dice ----------------------------------------------------------------------

function noSeed(call, options) {
  if (options !== null && typeof options === "object" && options.seed !== undefined) {
    throw new TypeError(`${call} takes no seed: the Dice has its own`);
  }
}

/**
 * A stream of names from one seed, which each call continues, as the C++
 * library's Dice does: new Dice(7).names(3) then .names(3) give the names
 * of names(6, { seed: 7 }). Without a seed, a fresh one from
 * crypto.getRandomValues(); .seed tells it, to roll the same names again.
 */
export class Dice {
  #seed;
  #state;

  constructor(seed) {
    this.#seed = seedOf(seed);
    this.#state = this.#seed;
  }

  /** The seed the stream started from. */
  get seed() {
    return this.#seed;
  }

  /** Where the stream stands: new Dice(state) rolls on from here. */
  get state() {
    return this.#state;
  }

  /** The stream's next names, as names() rolls them. */
  names(count, options) {
    return this.#roll("Dice.names()", count, options, makeNames);
  }

  /** The names of .names() as strings, as fullNames() makes them. */
  fullNames(count, options) {
    return this.#roll("Dice.fullNames()", count, options, makeStrings);
  }

  #roll(call, count, options, make) {
    noSeed(call, options);
    const { s, unique, skip } = rollOptions(call, options);
    const n = small("count", count, NAMES_MAX);
    const rolled = rollNames(this.#state, n, s, unique, skip, countWords, make);
    this.#state = rolled.state;
    return rolled.names;
  }

  /** The stream's next names written as write() writes them. */
  write(count, options) {
    noSeed("Dice.write()", options);
    const w = writeOptions("Dice.write()", options, []);
    const n = big("count", count);
    const written = gather(startWrite(this.#state, n, w), n, w);
    this.#state = written.state;
    return written.bytes;
  }

  /**
   * Moves the stream past `k` names of the shape, as rolling and dropping
   * them would (one jump where no name of the shape can reach the limit).
   */
  skip(k, options) {
    const opts = optionsOf("Dice.skip()", options, ["given", "surnames", "gender"]);
    const count = big("k", k);
    const s = settingsOf(opts);
    this.#state =
      wasm.nd_skip(this.#state, s.gender, s.given, s.surnames, low(count), high(count)) >>> 0;
  }
}
