"use strict";
// The page's settings and its address: their limits and names, how a
// link is read (every value taken or named) and how a roll's link is
// written. No DOM here; page.js, the script after this one, shows them.
// What the page shows at most; the download holds every name.
const SHOWN = 1000;
const MOST_NAMES = 1000000;
const MOST_PARTS = 1000;
const MOST_SEED = 4294967295;
const GENDERS = ["male", "female", "none", "mixed"];
const FORMATS = ["text", "tsv", "csv", "jsonl"];
const EXTENSIONS = ["txt", "tsv", "csv", "jsonl"];
const SPELLINGS = ["listed", "plain", "german"];
const LABELS = { n: "Names", f: "Given names each", s: "Surnames each", seed: "Seed",
                 gender: "Gender", format: "Format", plain: "Plain forms",
                 unique: "Distinct names" };
const SETTINGS = ["n", "f", "s", "gender", "format", "seed", "plain", "unique"];
// The settings a kept name's seed and index are read with: changing one of
// these lets kept names go.
const SHAPE = ["f", "s", "gender", "unique"];
const DEFAULTS = { n: 10, f: 1, s: 1, gender: 0, format: 0, spelling: 1, unique: false };

const count = (number) => number.toLocaleString("en-US");
const plural = (number, one, many) => `${count(number)} ${number === 1 ? one : many}`;

// A whole number from 0 to `largest` as people write it, or null: digits,
// leading zeros allowed, with the groups of three after the first set apart
// or not by one kind of mark throughout (1,000 1.000 1 000 1'000).
function whole(text, largest) {
  if (!/^[0-9]+$/.test(text) &&
      !/^[0-9]{1,3}([,. '\u00a0\u2009\u202f\u2019])[0-9]{3}(?:\1[0-9]{3})*$/.test(text)) {
    return null;
  }
  const value = Number(text.replace(/[^0-9]/g, ""));
  return value <= largest ? value : null;
}

// The keys of the page's links, as the page writes them.
const KEYS = ["seed", "n", "f", "s", "gender", "format", "spelling", "plain", "unique", "keep"];
// The names of the keys in messages.
const NAMES = { ...LABELS, spelling: "Spelling" };
// Keys of the program's options that the page has no setting for, and why.
const ABSENT = new Map([
  ["header", "Left out 'header': the page shows no header line, and its download is the " +
             "program's output without --header"],
  ["skip", "Left out 'skip': the page starts at a seed's first name; to show name K of a " +
           "seed's stream, keep it on a line with keep=LINE.SEED.K"],
]);
// The letters the program takes for male and female too.
const LETTERS = new Map([["m", 0], ["M", 0], ["f", 1], ["F", 1]]);
// Other words people use for the page's keys.
const ALIASES = { count: "n", names: "n", number: "n", num: "n", given: "f", first: "f",
                  surnames: "s", surname: "s", last: "s", sex: "gender", german: "spelling",
                  distinct: "unique" };
// The most characters of a value a message quotes.
const QUOTED = 24;
// The most characters of the problems a message says in full; beyond it,
// each kind is said in brief.
const TOLD = 400;

// `text` as a message shows it: on one line, without characters that would
// move the text around it, and cut to QUOTED characters.
function cut(text) {
  const letters = Array.from(text.slice(0, 2 * QUOTED + 2));
  const kept = letters.length > QUOTED ? letters.slice(0, QUOTED - 1).join("") + "…" : text;
  return kept.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, "\ufffd");
}

const quote = (text) => `'${cut(text)}'`;

// The first three of `items` and how many more of `total` there are:
// "'a', 'b', 'c' and 297 more", "'a' and 'b'".
function some(items, total = items.length) {
  const first = items.slice(0, 3);
  if (total > first.length) return `${first.join(", ")} and ${count(total - first.length)} more`;
  return first.length > 1 ? `${first.slice(0, -1).join(", ")} and ${first[first.length - 1]}`
                          : first[0];
}

// How many letters `a` and `b` differ by: added, dropped, changed, or two
// neighbours swapped.
function distance(a, b) {
  let before = [];
  let last = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; ++i) {
    const row = [i];
    for (let j = 1; j <= b.length; ++j) {
      row[j] = Math.min(last[j] + 1, row[j - 1] + 1,
                        last[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
      if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) {
        row[j] = Math.min(row[j], before[j - 2] + 1);
      }
    }
    before = last;
    last = row;
  }
  return last[b.length];
}

// The page's key an unknown `key` is near, or "": one letter off a key of
// three to five letters, two off a longer one, or another word for it.
function nearest(key) {
  const lower = key.toLowerCase();
  let best = "";
  let least = Infinity;
  for (const [word, meant] of [...KEYS.map((k) => [k, k]), ...Object.entries(ALIASES)]) {
    const most = word.length <= 2 ? 0 : word.length <= 5 ? 1 : 2;
    if (Math.abs(word.length - lower.length) > most) continue;
    const near = distance(lower, word);
    if (near <= most && near < least) [best, least] = [meant, near];
  }
  return best;
}

// `problems` as a message tells them, short for any link: in full where
// they fit in TOLD characters; else the fields' own problems only named
// (each field still says its own, as `quiet`) and, where that does not
// fit either, each problem in brief.
function told(problems) {
  const size = (list) => list.reduce((sum, { text }) => sum + text.length + 2, 0);
  if (size(problems) <= TOLD) return problems;
  const fields = problems.filter(({ field }) => field);
  let rest = problems.filter(({ field }) => !field);
  if (fields.length) {
    const names = fields.map(({ field }) => LABELS[field]);
    rest.unshift({ field: null,
                   text: `${some(names)} could not be used; each is marked in the settings, ` +
                         "with the default in its place",
                   brief: `${plural(names.length, "setting", "settings")} could not be used; ` +
                          "each is marked" });
  }
  if (size(rest) > TOLD) {
    rest = rest.map((problem) => ({ ...problem, text: problem.brief || problem.text }));
  }
  return [...fields.map((problem) => ({ ...problem, quiet: true })), ...rest];
}

// The settings, kept names and problems of a query: every value it gives
// that can be used, the default for the rest, and for each value that
// cannot, a problem {field, text, brief, error}. A key in another case is
// read as the page's; of a key given twice, the last counts, as with the
// program's options. A query with none of the page's keys gets German
// letters; one with keys but no spelling means plain forms, as links made
// before the German letters do.
function read(query) {
  const given = new Map();
  const recased = new Map();
  const absent = new Set();
  const unknown = new Set();
  for (const [written, value] of query) {
    const key = written.toLowerCase();
    if (KEYS.includes(key)) {
      if (!given.has(key)) given.set(key, []);
      given.get(key).push(value);
      if (written !== key) recased.set(written, key);
    } else if (ABSENT.has(key)) {
      absent.add(key);
    } else {
      unknown.add(written);
    }
  }
  const s = { ...DEFAULTS, seed: null, spelling: given.size ? DEFAULTS.spelling : 2 };
  const last = (key) => (given.has(key) ? given.get(key)[given.get(key).length - 1] : undefined);
  const problems = [];
  const refused = new Set();
  const refuse = (key, field, what, instead) => {
    refused.add(key);
    problems.push({ field,
                    text: `${NAMES[key]}: ${quote(last(key))} is not ${what}; ${instead}` });
  };
  for (const [key, largest] of [["n", MOST_NAMES], ["f", MOST_PARTS], ["s", MOST_PARTS]]) {
    if (!given.has(key)) continue;
    const value = whole(last(key), largest);
    if (value === null) {
      refuse(key, key, `a whole number from 0 to ${count(largest)}`,
             `showing ${count(DEFAULTS[key])}`);
    } else {
      s[key] = value;
    }
  }
  const choice = (key, field, values, what, instead) => {
    if (!given.has(key)) return;
    const value = key === "gender" && LETTERS.has(last(key)) ? LETTERS.get(last(key))
                                                             : values.indexOf(last(key));
    // Values are read as the program reads them, case and all; one in
    // another case is pointed to.
    const near = values.find((known) => known.toLowerCase() === last(key).toLowerCase());
    if (value < 0) refuse(key, field, what + (near ? ` (did you mean '${near}'?)` : ""), instead);
    else s[key === "plain" ? "spelling" : key] = value;
  };
  choice("gender", "gender", GENDERS, "male, female, mixed or none", "showing male");
  choice("format", "format", FORMATS, "text, tsv, csv or jsonl", "showing text");
  if (given.has("spelling")) {
    choice("spelling", "plain", SPELLINGS, "listed, plain or german", "showing plain forms");
    if (given.has("plain")) {
      problems.push({ field: null, text: "Left out 'plain': 'spelling' says how names are spelt",
                      brief: "Left out 'plain'" });
    }
  } else {
    // Links made before the spelling choice say plain=0 or plain=1.
    choice("plain", "plain", ["0", "1"], "0 or 1", "showing plain forms");
  }
  if (given.has("unique")) {
    const value = ["0", "1"].indexOf(last("unique"));
    if (value < 0) refuse("unique", "unique", "0 or 1", "names may repeat");
    else s.unique = value === 1;
  }
  if (given.has("seed") && last("seed") !== "") {
    s.seed = whole(last("seed"), MOST_SEED);
    if (s.seed === null) {
      refuse("seed", "seed", `a whole number from 0 to ${count(MOST_SEED)}`, "rolled one");
    }
  }
  const keep = read_keep(given.get("keep") || [], Math.min(s.n, SHOWN), problems);
  if (unknown.size) {
    const keys = [...unknown].slice(0, 3);
    const hint = (key) => nearest(key) ? ` (did you mean '${nearest(key)}'?)` : "";
    const these = plural(unknown.size, "key", "keys");
    problems.push({
      field: null,
      text: unknown.size === 1
        ? `Left out ${quote(keys[0])}, not a setting of the page${hint(keys[0])}`
        : `Left out ${these} the page does not know: ` +
          some(keys.map((key) => quote(key) + hint(key)), unknown.size),
      brief: `Left out ${these} the page does not know` });
  }
  for (const key of absent) {
    problems.push({ field: null, text: ABSENT.get(key), brief: `Left out '${key}'` });
  }
  const twice = KEYS.filter((key) => key !== "keep" && given.has(key) &&
                                     given.get(key).length > 1 &&
                                     !(key === "plain" && given.has("spelling")));
  const value_of = (key) => (last(key) === "" ? "blank" : cut(last(key)));
  if (twice.length === 1) {
    const [key] = twice;
    const times = given.get(key).length === 2 ? "twice" : `${count(given.get(key).length)} times`;
    problems.push({
      field: null, error: false,
      text: `${NAMES[key]} given ${times}; ` +
            (refused.has(key) ? "only the last is read"
                              : `the last, ${value_of(key)}, is used`),
      brief: `${NAMES[key]} given ${times}; the last counts` });
  } else if (twice.length) {
    problems.push({
      field: null, error: false,
      text: `${some(twice.map((key) => NAMES[key]))} given more than once; the last of each ` +
            `is used: ${some(twice.map(value_of))}`,
      brief: `${count(twice.length)} settings given more than once; the last of each is used` });
  }
  if (recased.size) {
    const pairs = [...recased].map(([written, key]) => `${quote(written)} as '${key}'`);
    problems.push({ field: null, error: false, text: `Read ${some(pairs)}`,
                    brief: `Read ${plural(recased.size, "key", "keys")} in lower case` });
  }
  return { settings: s, keep, problems };
}

// The kept names of the keep=LINE.SEED.INDEX values `texts` on `lines`
// lines, the last of each line; puts what cannot be kept into `problems`.
function read_keep(texts, lines, problems) {
  const keep = new Map();
  if (texts.length && lines === 0) {
    problems.push({
      field: null,
      text: "With no names there is no line to keep: " +
            (texts.length === 1 ? `the kept name ${quote(texts[0])}`
                                : `${count(texts.length)} kept names, ` +
                                  `${some(texts.slice(0, 3).map(quote), texts.length)},`) +
            " left out",
      brief: "With no names there is no line to keep: " +
             `${plural(texts.length, "kept name", "kept names")} left out` });
    return keep;
  }
  const bad = [];
  const twice = new Map();
  for (const text of texts) {
    const parts = text.split(".");
    // Plain digits only: the dots part LINE, SEED and INDEX.
    const [line, seed, index] = parts.map((part, i) =>
      /^[0-9]+$/.test(part) ? whole(part, [lines, MOST_SEED, MOST_NAMES - 1][i]) : null);
    if (parts.length !== 3 || line === null || line === 0 || seed === null || index === null) {
      bad.push(text);
      continue;
    }
    if (keep.has(line)) twice.set(line, (twice.get(line) || 1) + 1);
    keep.set(line, { seed, index });
  }
  const shape = `LINE.SEED.INDEX, with LINE from 1 to ${count(lines)}, SEED from 0 to ` +
                `${count(MOST_SEED)} and INDEX from 0 to ${count(MOST_NAMES - 1)}`;
  if (bad.length === 1) {
    problems.push({ field: null, text: `Kept names: ${quote(bad[0])} is not ${shape}; left out`,
                    brief: "A kept name could not be used; left out" });
  } else if (bad.length) {
    problems.push({
      field: null,
      text: `${count(bad.length)} kept names could not be used: ` +
            `${some(bad.slice(0, 3).map(quote), bad.length)}; left out (each is ${shape})`,
      brief: `${count(bad.length)} kept names could not be used; left out` });
  }
  if (twice.size === 1) {
    const [[line, times]] = twice;
    const given_times = times === 2 ? "twice" : `${count(times)} times`;
    problems.push({ field: null,
                    text: `Kept names: line ${line} is given ${given_times}; the last stays`,
                    brief: `Kept names: line ${line} is given more than once; the last stays` });
  } else if (twice.size) {
    const these = [...twice.keys()].slice(0, 3).map(String);
    problems.push({
      field: null,
      text: `Kept names: lines ${some(these, twice.size)} are given more than once; ` +
            "the last of each stays",
      brief: `Kept names: ${count(twice.size)} lines are given more than once; ` +
             "the last of each stays" });
  }
  return keep;
}

// The query of what a roll shows: every setting, and each kept name as
// keep=LINE.SEED.INDEX.
function query_of(s, keep) {
  const query = new URLSearchParams({
    seed: String(s.seed), n: String(s.n), f: String(s.f), s: String(s.s),
    gender: GENDERS[s.gender], format: FORMATS[s.format],
    spelling: SPELLINGS[s.spelling], unique: s.unique ? "1" : "0" });
  for (const line of [...keep.keys()].sort((a, b) => a - b)) {
    query.append("keep", `${line}.${keep.get(line).seed}.${keep.get(line).index}`);
  }
  return query;
}

