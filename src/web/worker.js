"use strict";
// The page's worker: rolls names in WebAssembly, away from the page, and
// posts back the first lines as text and every line as a Blob. A message
// {id, settings, keep, shown} asks for a roll; {id, bench: names} for the
// time the run loop takes for that many, {id, memory: true} for the size
// of the WebAssembly memory.
// While a roll runs it posts {id, progress: lines} every 100 ms or so.
let namedice = null;
const loaded = createNamedice().then((module) => { namedice = module; });

// Writes names through `write`, a call of namedice_write, and returns its
// status, the first `shown` lines' bytes and the rest's, and how many lines.
function collect(write, shown, id) {
  const head = [];
  const tail = [];
  let lines = 0;
  let told = performance.now();
  namedice.onBlock = (block) => {
    let cut = lines >= shown ? 0 : block.length;  // block[0, cut) is the head's
    for (let at = block.indexOf(10); at !== -1; at = block.indexOf(10, at + 1)) {
      if (++lines === shown) cut = at + 1;
    }
    if (cut > 0) head.push(block.slice(0, cut));
    if (cut < block.length) tail.push(block.slice(cut));
    if (id !== undefined && performance.now() - told > 100) {
      told = performance.now();
      postMessage({ id, progress: lines });
    }
    return true;
  };
  const status = write();
  namedice.onBlock = null;
  return { status, head, tail, lines };
}

function roll({ id, settings: s, keep, shown }) {
  const run = (seed, skip, count) => namedice._namedice_write(
    seed, skip, count, s.f, s.s, s.gender, s.format, s.spelling, s.unique ? 1 : 0);
  const { status, head, tail, lines } = collect(() => run(s.seed, 0, s.n), shown, id);
  const decoded = new TextDecoder().decode(join(head));
  const rows = decoded === "" ? [] : decoded.slice(0, -1).split("\n");
  const lost = [];
  if (status === 0) {
    for (const { line, seed, index } of keep) {
      const one = collect(() => run(seed, index, 1), 1);
      if (one.status === 0 && one.lines === 1) {
        rows[line - 1] = new TextDecoder().decode(join(one.head)).slice(0, -1);
      } else {
        lost.push(line);
      }
    }
  }
  const blob = new Blob(rows.length ? [rows.join("\n") + "\n", ...tail] : [],
                        { type: "text/plain;charset=utf-8" });
  return { id, status, rows, lines, lost, blob,
           distinct: status === 1 ? namedice._namedice_distinct(s.f, s.s, s.gender, s.spelling) : -1,
           memory: namedice.HEAPU8.length };
}

function join(parts) {
  const all = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
  let at = 0;
  for (const part of parts) { all.set(part, at); at += part.length; }
  return all;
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
    postMessage({ id: data.id, memory: namedice.HEAPU8.length });
    return;
  }
  if (data.bench) {
    const started = performance.now();
    namedice._namedice_bench(1, data.bench);
    postMessage({ id: data.id, milliseconds: performance.now() - started });
    return;
  }
  postMessage(roll(data));
};
