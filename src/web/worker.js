"use strict";
// The page's worker: rolls names with the npm package's module (the
// promise namedicePackage, set by the script before this one in the same
// Blob), away from the page, and posts back the first lines as text and
// every line as a Blob. A message {id, settings, keep, shown} asks for a
// roll; {id, bench: names} for the time writing that many takes, {id,
// memory: true} for the size of the WebAssembly memory.
// While a roll runs it posts {id, progress: lines} every 100 ms or so.
let namedice = null;
const loaded = namedicePackage.then((module) => { namedice = module; });

const GENDER_WORDS = ["male", "female", "none", "mixed"];
const FORMAT_WORDS = ["text", "tsv", "csv", "jsonl"];
const SPELLING_WORDS = ["listed", "plain", "german"];

// The package's options for the page's settings `s`, from name `skip` of
// the stream of `seed`.
function options_of(s, seed, skip) {
  return { seed, skip, given: s.f, surnames: s.s, gender: GENDER_WORDS[s.gender],
           format: FORMAT_WORDS[s.format], spelling: SPELLING_WORDS[s.spelling],
           unique: s.unique };
}

// The page's status for what a write threw: 1 where distinct names ran
// out, 2 where memory did (the package's, or an array the browser would
// not make); anything else is thrown on.
function status_of(error) {
  if (error.code === "NAMEDICE_TOO_FEW_DISTINCT") return 1;
  if (error.code === "NAMEDICE_OUT_OF_MEMORY" || error instanceof RangeError) return 2;
  throw error;
}

// Writes `count` names of `options` and returns the status (0 when every
// name was written), the first `shown` lines' bytes and the rest's, and how
// many lines.
function collect(count, options, shown, id) {
  const head = [];
  const tail = [];
  let lines = 0;
  let status = 0;
  let told = performance.now();
  try {
    // Each block is the worker's own copy of whole lines.
    for (const block of namedice.writeBlocks(count, options)) {
      let cut = lines >= shown ? 0 : block.length;  // block[0, cut) is the head's
      for (let at = block.indexOf(10); at !== -1; at = block.indexOf(10, at + 1)) {
        if (++lines === shown) cut = at + 1;
      }
      if (cut > 0) head.push(block.subarray(0, cut));
      if (cut < block.length) tail.push(block.subarray(cut));
      if (id !== undefined && performance.now() - told > 100) {
        told = performance.now();
        postMessage({ id, progress: lines });
      }
    }
  } catch (error) {
    status = status_of(error);
  }
  return { status, head, tail, lines };
}

// The names of the page's settings with each kept name, {line, seed,
// index}, rolled again as name `index` of the stream of `seed`.
function roll({ id, settings: s, keep, shown }) {
  const { status, head, tail, lines } = collect(s.n, options_of(s, s.seed, 0), shown, id);
  const decoded = new TextDecoder().decode(join(head));
  const rows = decoded === "" ? [] : decoded.slice(0, -1).split("\n");
  const lost = [];
  if (status === 0) {
    for (const { line, seed, index } of keep) {
      const one = collect(1, options_of(s, seed, index), 1);
      if (one.status === 0 && one.lines === 1) {
        rows[line - 1] = new TextDecoder().decode(join(one.head)).slice(0, -1);
      } else {
        lost.push(line);
      }
    }
  }
  const blob = new Blob(rows.length ? [rows.join("\n") + "\n", ...tail] : [],
                        { type: "text/plain;charset=utf-8" });
  const distinct = status !== 1 ? -1 : namedice.distinctCount({
    given: s.f, surnames: s.s, gender: GENDER_WORDS[s.gender], spelling: SPELLING_WORDS[s.spelling] });
  return { id, status, rows, lines, lost, blob, distinct: distinct === null ? -1 : distinct,
           memory: namedice.memory.buffer.byteLength };
}

function join(parts) {
  const all = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
  let at = 0;
  for (const part of parts) { all.set(part, at); at += part.length; }
  return all;
}

// Writes `count` default names from seed 1, block by block, keeping none;
// returns the bytes.
function bench(count) {
  let bytes = 0;
  for (const block of namedice.writeBlocks(count, { seed: 1 })) bytes += block.length;
  return bytes;
}

onmessage = async ({ data }) => {
  try {
    await loaded;
  } catch (error) {
    // The WebAssembly would not start: a browser's policy, or its memory.
    postMessage({ id: data.id, failed: String(error) });
    return;
  }
  if (data.memory) {
    postMessage({ id: data.id, memory: namedice.memory.buffer.byteLength });
    return;
  }
  if (data.bench) {
    const started = performance.now();
    bench(data.bench);
    postMessage({ id: data.id, milliseconds: performance.now() - started });
    return;
  }
  postMessage(roll(data));
};
