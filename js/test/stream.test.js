// The streaming forms: the bytes of write(), a block at a time, each
// rolled as it is taken.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Readable, Writable } from "node:stream";
import { pipeline } from "node:stream/promises";
import { write, writeBlocks, writeStream } from "namedice";
import { argsOf, bytesEqual, firstDifference, run } from "./support.js";

const CASES = [
  [0, { seed: 1, format: "csv", header: true }], // the header alone
  [1, { seed: 2 }],
  [30_000, { seed: 3, format: "tsv", header: true, given: 2, spelling: "german" }],
  [20_000, { seed: 4, format: "jsonl", unique: true, skip: 5000, gender: "mixed" }],
  [9000, { seed: 5, given: 30, format: "csv", skip: 123_456n }], // names reach the limit
  [5000, { seed: 6, given: 0, format: "jsonl" }], // empty names
];

async function readAll(stream) {
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return chunks;
}

test("writeStream(), writeBlocks() and a Node stream give the program's bytes in blocks of whole lines", async () => {
  for (const [count, options] of CASES) {
    const expected = run(argsOf(count, options));
    const where = argsOf(count, options).join(" ");
    const web = await readAll(writeStream(count, options));
    const blocks = [...writeBlocks(count, options)];
    const collected = [];
    await pipeline(
      Readable.from(writeBlocks(count, options)),
      new Writable({
        write(chunk, _encoding, done) {
          collected.push(chunk);
          done();
        },
      }),
    );
    for (const chunks of [web, blocks, collected]) {
      const joined = Buffer.concat(chunks);
      assert.ok(bytesEqual(joined, expected), `${where}: ${firstDifference(joined, expected)}`);
      for (const chunk of chunks) {
        assert.ok(chunk.length > 0 && chunk.length <= 65536, `${where}: a block of ${chunk.length} bytes`);
        assert.equal(chunk[chunk.length - 1], 0x0a, `${where}: a block ends a line`);
      }
    }
    assert.ok(bytesEqual(write(count, options), expected));
  }
});

test("a stream of more names than memory holds gives its first blocks, and stops when cancelled", async () => {
  const options = { seed: 8, format: "csv", header: true };
  const endless = 2n ** 64n - 1n;
  const blocks = writeBlocks(endless, options);
  const first = [blocks.next().value, blocks.next().value, blocks.next().value];
  assert.equal(blocks.return().done, true);
  assert.equal(blocks.next().done, true);
  const joined = Buffer.concat(first);
  const lines = joined.toString().split("\n").length - 2; // the header, the end
  assert.ok(bytesEqual(joined, run(argsOf(lines, options))));

  const reader = writeStream(endless, options).getReader();
  const read = [];
  for (let i = 0; i < 3; i++) read.push((await reader.read()).value);
  await reader.cancel();
  assert.ok(bytesEqual(Buffer.concat(read), joined));
});

test("streams taken in turn each keep their own place", () => {
  const a = writeBlocks(200_000, { seed: 9 });
  const b = writeBlocks(200_000, { seed: 9, format: "jsonl", spelling: "german" });
  const chunksA = [];
  const chunksB = [];
  for (;;) {
    const nextA = a.next();
    const nextB = b.next();
    if (!nextA.done) chunksA.push(nextA.value);
    if (!nextB.done) chunksB.push(nextB.value);
    if (nextA.done && nextB.done) break;
  }
  assert.ok(bytesEqual(Buffer.concat(chunksA), write(200_000, { seed: 9 })));
  assert.ok(bytesEqual(Buffer.concat(chunksB), run(argsOf(200_000, { seed: 9, format: "jsonl", spelling: "german" }))));
});

test("a stream's settings are checked at the call, before any block", () => {
  for (const call of [writeBlocks, writeStream]) {
    assert.throws(() => call(5, { format: "xml" }), RangeError);
    assert.throws(() => call(27_101, { unique: true }), /27100 distinct names/);
  }
});
