// Compiled by tsc --noEmit --strict against the installed package: the
// types let the README's uses through and refuse what the module refuses.
import { Dice, Name, type ShortCode, iterNames, names, record, write, writeBlocks } from "namedice";

const cast: Name[] = names(12, { seed: 20261217, gender: "mixed", unique: true, spelling: "german" });
const first: string[] = cast[0].given;
const text: string = `${cast[0]}`;
const isName: boolean = (cast[0] as unknown) instanceof Name;
const bytes: Uint8Array = write(10n, { seed: 1, format: "csv", header: true, skip: 2n ** 64n - 1n });
for (const block of writeBlocks(1_000_000, { seed: 7, format: "csv", header: true, given: 2 })) {
  const size: number = block.length;
}
for (const name of iterNames(undefined, { unique: true })) {
  const gender: "male" | "female" | "none" = name.gender;
}
const dice = new Dice();
const seed: number = dice.seed;
const one: Name = record(5n, { seed: 1 });
const short: ShortCode = "NAMEDICE_TOO_FEW_DISTINCT";

// @ts-expect-error a record needs a seed
record(5, {});
// @ts-expect-error no such gender
names(1, { gender: "x" });
// @ts-expect-error names come only from the module's calls
new Name();
// @ts-expect-error a Name's fields are read-only
cast[0].gender = "none";
// @ts-expect-error no such code
const unknown: ShortCode = "NAMEDICE_BAD";

export { first, text, isName, bytes, seed, one, short, unknown };
