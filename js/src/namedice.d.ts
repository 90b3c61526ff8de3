// Types of the namedice module (namedice.js).

/** The namedice version these names come from: "MAJOR.MINOR.PATCH". */
export const version: string;

export type Gender = "male" | "female" | "mixed" | "none";
export type Spelling = "listed" | "plain" | "german";
export type Format = "text" | "tsv" | "csv" | "jsonl";

/** A whole number: a Number (up to Number.MAX_SAFE_INTEGER) or a BigInt. */
export type Whole = number | bigint;

/**
 * The code of a RangeError for a roll that stops short, which a bad value's
 * error has not: "NAMEDICE_TOO_FEW_DISTINCT" where unique asks for more
 * distinct names than the settings or the seed give, "NAMEDICE_OUT_OF_MEMORY"
 * where the WebAssembly's memory or the JavaScript heap has no room.
 */
export type ShortCode = "NAMEDICE_TOO_FEW_DISTINCT" | "NAMEDICE_OUT_OF_MEMORY";

/** What every name of a call is made of, and how it is spelt. */
export interface NameOptions {
  /** Given names in each name, 0 to 2^31 - 1 (0: every name empty). Default 1. */
  given?: Whole;
  /** Surnames in each name, 0 to 2^31 - 1 (0: every name empty). Default 1. */
  surnames?: Whole;
  /** Whose given names: "male" (default), "female", "mixed" or "none". */
  gender?: Gender;
  /** The same as spelling: "plain". */
  plain?: boolean;
  /** "listed" (default), "plain" (ASCII) or "german" (UTF-8 umlauts). */
  spelling?: Spelling;
}

export interface RollOptions extends NameOptions {
  /** No name repeats an earlier one, compared as written. */
  unique?: boolean;
  /** Names passed over first (with unique, distinct names), 0 to 2^64 - 1. */
  skip?: Whole;
}

export interface SeedOption {
  /** 0 to 2^32 - 1; without it, a fresh seed from crypto.getRandomValues(). */
  seed?: Whole;
}

export interface WriteOptions extends RollOptions {
  /** "text" (default), "tsv", "csv" or "jsonl". */
  format?: Format;
  /** A first line naming the fields (tsv and csv only). */
  header?: boolean;
}

export interface RecordOptions extends NameOptions {
  /** The seed whose names are counted: 0 to 2^32 - 1. */
  seed: Whole;
  unique?: boolean;
}

/**
 * One name: its given names and surnames in the spelling it was rolled in.
 * structuredClone() and postMessage() make it an empty object: send
 * toJSON() or String(name).
 */
export class Name {
  private constructor();
  /** The given names, in order (none without given names). */
  readonly given: string[];
  /** The surnames, in order. */
  readonly surnames: string[];
  /** Whose given names these are, or "none". */
  readonly gender: "male" | "female" | "none";
  /** The spelling of its texts. */
  readonly spelling: Spelling;
  /** The parts joined by single spaces: "Adam Kruger". */
  toString(): string;
  /** The fields of a jsonl line. */
  toJSON(): { given: string[]; surnames: string[] };
  /** Whether the two names read the same, whatever their spelling. */
  equals(other: unknown): boolean;
}

/** `count` names (0 to 2^32 - 1): those the program prints for -nCOUNT. */
export function names(count: Whole, options?: RollOptions & SeedOption): Name[];

/**
 * The names of names() one at a time, rolled a batch at a time as they are
 * taken; without a count, on and on (with unique, until the seed's distinct
 * names end).
 */
export function iterNames(
  count?: Whole,
  options?: RollOptions & SeedOption,
): Generator<Name, void, undefined>;

/** The names of names() as strings. */
export function fullNames(count: Whole, options?: RollOptions & SeedOption): string[];

/** Name k (from 0) of the seed's names: names(1, { seed, skip: k })[0]. */
export function record(k: Whole, options: RecordOptions): Name;

/** record(k) for every k of `ks`, in their order. */
export function records(ks: Iterable<Whole>, options: RecordOptions): Name[];

/** The most distinct names unique can give; null where names can reach the length limit. */
export function distinctCount(options?: NameOptions): number | null;

/** The program's exact bytes for `count` names (0 to 2^64 - 1). */
export function write(count: Whole, options?: WriteOptions & SeedOption): Uint8Array;

/** write()'s bytes a block of whole lines at a time, each rolled as it is taken. */
export function writeBlocks(
  count: Whole,
  options?: WriteOptions & SeedOption,
): Generator<Uint8Array, void, undefined>;

/** write()'s bytes as a web ReadableStream, each block rolled as it is read. */
export function writeStream(
  count: Whole,
  options?: WriteOptions & SeedOption,
): ReadableStream<Uint8Array>;

/**
 * A stream of names from one seed, which each call continues. unique keeps
 * the names of one call apart; a later call may repeat an earlier one's.
 */
export class Dice {
  /** Without a seed, a fresh one from crypto.getRandomValues(). */
  constructor(seed?: Whole);
  /** The seed the stream started from. */
  readonly seed: number;
  /** Where the stream stands: new Dice(state) rolls on from here. */
  readonly state: number;
  names(count: Whole, options?: RollOptions): Name[];
  fullNames(count: Whole, options?: RollOptions): string[];
  write(count: Whole, options?: WriteOptions): Uint8Array;
  skip(k: Whole, options?: { given?: Whole; surnames?: Whole; gender?: Gender }): void;
}
