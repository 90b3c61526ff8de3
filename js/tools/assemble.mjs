// Makes the package's module: the glue with the WebAssembly put inside it,
// as base64. Usage: node assemble.mjs GLUE WASM OUT
import { readFileSync, writeFileSync } from "node:fs";

const [glue, wasm, out] = process.argv.slice(2);
const source = readFileSync(glue, "utf8");
const mark = '"@NAMEDICE_WASM_BASE64@"';
if (source.split(mark).length !== 2) {
  throw new Error(`${glue} must hold ${mark} once`);
}
const base64 = readFileSync(wasm).toString("base64");
writeFileSync(out, source.replace(mark, () => `"${base64}"`));
