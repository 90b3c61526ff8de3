// Makes the package's module: the glue with the WebAssembly put inside it,
// as base64. With CLASSIC, also the same module as a classic script for the
// page's worker, which a browser will not start as a module from a blob:
// URL on a page opened from disk: it sets `namedicePackage`, a promise of
// the module's exports and its WebAssembly `memory`, which fails where the
// WebAssembly will not start.
// Usage: node assemble.mjs GLUE WASM OUT [CLASSIC]
import { readFileSync, writeFileSync } from "node:fs";

const [glue, wasm, out, classic] = process.argv.slice(2);
const source = readFileSync(glue, "utf8");
const mark = '"@NAMEDICE_WASM_BASE64@"';
if (source.split(mark).length !== 2) {
  throw new Error(`${glue} must hold ${mark} once`);
}
const base64 = readFileSync(wasm).toString("base64");
const module = source.replace(mark, () => `"${base64}"`);
writeFileSync(out, module);

if (classic) {
  // Every export is a declaration at the start of a line; a static import,
  // an export list or import.meta would not survive the change.
  const exported = [];
  const body = module.replace(
    /^export (?:const|let|function\*?|class) ([A-Za-z_$][\w$]*)/gm,
    (line, name) => {
      exported.push(name);
      return line.slice("export ".length);
    },
  );
  for (const [pattern, what] of [
    [/^\s*export\b/m, "an export other than a declaration"],
    [/^\s*import\s/m, "a static import"],
    [/\bimport\.meta\b/, "import.meta"],
    [/<\/script/i, "</script"],
  ]) {
    if (pattern.test(body)) throw new Error(`${glue} holds ${what}`);
  }
  if (!exported.includes("version")) throw new Error(`${glue} exports no version`);
  writeFileSync(
    classic,
    `"use strict";\nconst namedicePackage = (async () => {\n${body}\n` +
      `return { ${exported.join(", ")}, memory };\n})();\n`,
  );
}
