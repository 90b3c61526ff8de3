"use strict";
// The page: its form, the worker that rolls the names, the list that
// shows them, and what each button, key and link does. The settings and
// the reading of the address are in settings.js, whose script comes first.
// A roll that takes longer than this shows its progress and a Cancel.
const PATIENCE = 150;
// The WebAssembly memory a fresh worker has; a worker that grew past it is
// replaced once its roll ends, which gives the memory back.
const FRESH_MEMORY = 16 * 1024 * 1024;

const $ = (id) => document.getElementById(id);

// What is on screen: its settings and kept names, its rows and the file.
let shown = null;
// What was asked for last, {s, keep}: the roll under way, or what is shown,
// or a roll cancelled before any names came. Kept names carry from it.
let wanted = null;
let worker = null;
let job = null;
let jobs = 0;
const visits = [];

function random_seed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

function say(text, error) {
  $("message").textContent = text;
  $("message").className = error ? "error" : "";
}

// Marks `field` as holding a value the page could not use, or clears it.
function mark(field, text) {
  const control = $(field);
  if (text) control.setAttribute("aria-invalid", "true");
  else control.removeAttribute("aria-invalid");
  $(field + "-error").textContent = text || "";
}

function show_form(s) {
  for (const key of ["n", "f", "s", "seed"]) $(key).value = String(s[key]);
  $("gender").value = GENDERS[s.gender];
  $("format").value = FORMATS[s.format];
  $("plain").checked = s.spelling !== 0;
  $("german").checked = s.spelling === 2;
  $("german").disabled = s.spelling === 0;
  $("unique").checked = s.unique;
  $("summary-text").textContent = summary_of(s);
}

// The settings in a few words, for the folded settings' one line.
function summary_of(s) {
  const parts = s.gender === 2 ? plural(s.s, "surname", "surnames")
    : `${count(s.f)} given + ${count(s.s)} ${s.s === 1 ? "surname" : "surnames"}`;
  return [plural(s.n, "name", "names"),
          s.gender === 2 ? "surnames only" : GENDERS[s.gender], parts, FORMATS[s.format],
          ["as listed", "plain forms", "German letters"][s.spelling],
          ...(s.unique ? ["distinct"] : []), `seed ${s.seed}`].join(" · ");
}

function start_worker() {
  const source = $("worker-source").textContent;
  start_worker.url = start_worker.url ||
    URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  try {
    worker = new Worker(start_worker.url);
  } catch (error) {
    say(`This browser would not start the page's worker, which rolls the names (${error}).`,
        true);
    throw error;
  }
  worker.onmessage = ({ data }) => {
    if (!job || data.id !== job.id) return;
    if (data.progress !== undefined) progress(data.progress);
    else if (data.failed !== undefined) fail(`The names could not be rolled: ${data.failed}.`);
    else finish(data);
  };
  worker.onerror = (event) => {
    if (job) fail(`The names could not be rolled (${event.message}).`);
  };
}

// Asks the worker for the names of `s` with `keep`, and shows them when
// they come; `how` is "push" (a new history entry), "replace" or "none" (the
// address already holds them). Each of `problems` with a field marks it; the
// message says those not `quiet`.
function roll(s, keep, how, problems = [], then = null) {
  if (job) stop_job();
  if (s.seed === null) s.seed = random_seed();
  const id = ++jobs;
  const list = $("names");
  const focused = document.activeElement;
  if (!then && list.contains(focused)) {
    // The list is inert while the names are rolled: its focus comes back
    // to the same line once they are shown.
    const line = [...list.children].indexOf(focused.parentElement);
    const kind = focused.classList.contains("keep") ? ".keep" : ".name";
    then = () => {
      const item = list.children[Math.min(line, list.children.length - 1)];
      if (item) focus_in_names(item.querySelector(kind));
    };
  }
  // The names shown stay as they are until the new ones come: dimmed, their
  // locks and copying off, so that nothing done to them is lost.
  list.inert = true;
  wanted = { s, keep };
  job = { id, s, keep, how, problems: problems.filter(({ quiet }) => !quiet), then,
          started: performance.now(), was: location.search };
  document.body.dataset.busy = "1";
  if (!worker) start_worker();
  job.timer = setTimeout(() => {
    $("progress-box").hidden = false;
    progress(0);
    say(`Rolling ${plural(s.n, "name", "names")}; Cancel stops.`, false);
  }, PATIENCE);
  show_form(s);
  for (const field of SETTINGS) mark(field, "");
  const marked = problems.filter(({ field }) => field);
  for (const { field, text } of marked) mark(field, text);
  if (marked.length) $("summary-text").textContent += ` (${marked.length} to check)`;
  worker.postMessage({ id, settings: s, shown: SHOWN,
                       keep: [...keep].map(([line, k]) => ({ line, ...k })) });
}

function progress(lines) {
  $("progress").value = lines / Math.max(job.s.n, 1);
  $("progress-text").textContent = `Rolling: ${count(lines)} of ${plural(job.s.n, "name", "names")}`;
}

// Stops the roll under way, if any, with its worker, and readies another.
function stop_job() {
  if (job) clearTimeout(job.timer);
  job = null;
  if (worker) worker.terminate();
  start_worker();
  $("progress-box").hidden = true;
  $("names").inert = false;
  document.body.dataset.busy = "0";
}

function cancel() {
  if (!job) return;
  stop_job();
  $("roll").focus();
  document.body.dataset.ready = "1";
  if (!shown) {
    say("Cancelled before any names came: change the settings, or roll again.", false);
    return;
  }
  wanted = shown;
  show_form(shown.s);
  // Back and Forward change the address before their names come.
  const query = "?" + query_of(shown.s, shown.keep);
  if (query !== location.search) history.replaceState(null, "", query);
  say(`Cancelled. The names shown are still those of seed ${shown.s.seed}.`, false);
}

function fail(text) {
  stop_job();
  if (shown) {
    wanted = shown;
    show_form(shown.s);
  }
  say(text, true);
  document.body.dataset.ready = "1";
}

function finish(result) {
  const { s, keep, how, problems, then, started, was } = job;
  clearTimeout(job.timer);
  job = null;
  $("progress-box").hidden = true;
  if (result.memory > FRESH_MEMORY) {
    // The next worker starts a second later, or with the next roll, so as
    // not to compete with showing these names.
    worker.terminate();
    worker = null;
    setTimeout(() => worker || start_worker(), 1000);
  }
  if (result.status === 2) {
    fail("Not enough memory for so many names. " +
         (shown ? `The names shown are still those of seed ${shown.s.seed}.` : ""));
    return;
  }
  for (const line of result.lost) keep.delete(line);
  if (result.rows.length === 0) keep.clear();
  shown = { s, keep, rows: result.rows, lines: result.lines, blob: result.blob };
  wanted = shown;
  const query = "?" + query_of(s, keep);
  if (how === "push") history.pushState(null, "", query);
  else if (how === "replace" || query !== location.search) history.replaceState(null, "", query);
  render(() => {
    if (then) then();
    requestAnimationFrame(() => setTimeout(() => {
      const body = document.body.dataset;
      body.milliseconds = String(performance.now() - started);
      body.memory = String(result.memory);
      body.rolls = String(Number(body.rolls || 0) + 1);
      body.ready = "1";
      body.busy = job ? "1" : "0";
    }));
  });
  requestAnimationFrame(() => setTimeout(() => {
    document.body.dataset.painted = document.body.dataset.painted || String(performance.now());
  }));
  const notes = problems.map((problem) => problem.text + ".");
  if (result.lost.length) {
    notes.push(`Kept ${result.lost.length === 1 ? "name" : "names"} on line ` +
               `${some(result.lost.map(String))} could not be rolled again; let go.`);
  }
  if (s.unique) {
    // Distinct names are distinct within their roll; a name kept from
    // another roll can be one of this roll's too.
    const doubles = [];
    for (const line of keep.keys()) {
      const twice = result.rows.indexOf(result.rows[line - 1]);
      const other = twice !== line - 1 ? twice : result.rows.indexOf(result.rows[line - 1], line);
      if (other >= 0) doubles.push([line, other + 1]);
    }
    if (doubles.length === 1) {
      notes.push(`The name kept on line ${doubles[0][0]} is on line ${doubles[0][1]} too.`);
    } else if (doubles.length) {
      const lines = doubles.map(([line, other]) => `${line} (also on ${other})`);
      notes.push(`Kept names on other lines of this roll too: lines ${some(lines)}.`);
    }
  }

  $("offer").hidden = true;
  if (result.status === 1) {
    const have = result.distinct >= 0 ? result.distinct : result.lines;
    notes.push(`These settings give only ${plural(have, "distinct name", "distinct names")}, ` +
               `fewer than the ${count(s.n)} asked for.`);
    if (have > 0) {
      $("show-all").textContent = `Show all ${count(have)}`;
      $("show-all").dataset.n = String(have);
      $("offer").hidden = false;
    }
    say(notes.join(" "), true);
  } else {
    notes.push(`${plural(s.n, "name", "names")} rolled, seed ${s.seed}.`);
    if (s.n > 0 && (s.f === 0 || s.s === 0)) {
      notes.push(EMPTY_NAMES);
    }
    if (result.lines > SHOWN) {
      notes.push(`Showing the first ${count(SHOWN)}; the download holds all ` +
                 `${count(result.lines)}.`);
    }
    say(notes.join(" "), problems.some((problem) => problem.error !== false));
  }
  const last = visits[visits.length - 1];
  if (how === "replace" && last && last.query === was) visits.pop();
  if (how !== "none" || visits.length === 0) remember(query);
  list_visits(query);
}

// Shows the rows of `shown`, each a name to copy with its keep toggle, and
// calls `done` when all are there. The list is one stop for the Tab key (its
// first name); the arrow keys move within it. So that no task of the page
// takes long, the old rows are taken down a few hundred a task, from the
// last, and the new ones come in slices, one a frame: a thousand long rows
// taken down in one task, made in one, or laid out in one frame each took
// tens of milliseconds. The old rows stay inert until they are gone.
const SLICE = 100;
const TAKE_DOWN = 250;
function render(done) {
  const token = ++render.token;
  const rows = shown.rows;
  const list = $("names");
  const take_down = () => {
    if (token !== render.token) return;
    const old = list.children.length;
    if (old > TAKE_DOWN) {
      const range = document.createRange();
      range.setStartBefore(list.children[old - TAKE_DOWN]);
      range.setEndAfter(list.lastChild);
      range.deleteContents();
      setTimeout(take_down);
      return;
    }
    // A roll begun meanwhile keeps the list inert.
    if (!job) list.inert = false;
    step(0);
  };
  const step = (from) => {
    if (token !== render.token) return;
    const items = document.createDocumentFragment();
    for (let i = from; i < Math.min(rows.length, from + SLICE); ++i) {
      items.append(item_of(rows[i], i));
    }
    if (from === 0) list.replaceChildren(items);
    else list.append(items);
    if (from + SLICE >= rows.length) done();
    else requestAnimationFrame(() => setTimeout(() => step(from + SLICE)));
  };
  take_down();
  const empty = shown.lines === 0;
  $("names-hint").hidden = rows.length === 0;
  $("copy").disabled = empty;
  $("download").disabled = empty;
  $("print-link").textContent = location.href;
}
render.token = 0;

// The list item of row `i`.
function item_of(row, i) {
  const item = document.createElement("li");
  const name = row.replace(/ $/, "");
  const keep = document.createElement("button");
  keep.type = "button";
  keep.className = "keep";
  keep.tabIndex = -1;
  keep.lang = "en";
  keep.dataset.line = String(i + 1);
  keep.setAttribute("aria-pressed", shown.keep.has(i + 1) ? "true" : "false");
  keep.setAttribute("aria-label", `Keep ${name || `line ${i + 1}, an empty name`}`);
  keep.title = "Keep this name through the next roll";
  const copy = document.createElement("button");
  copy.type = "button";
  copy.className = "name";
  copy.tabIndex = i === 0 ? 0 : -1;
  copy.textContent = name;
  if (name === "") copy.setAttribute("aria-label", "an empty name");
  item.className = shown.keep.has(i + 1) ? "kept" : "";
  item.append(keep, copy, row.slice(name.length) + "\n");
  return item;
}

// What a roll with 0 given names or 0 surnames says: its lines are empty,
// as the program writes them.
const EMPTY_NAMES = "Each name is an empty line: a name needs 1 or more given names " +
  "and 1 or more surnames.";

function remember(query) {
  const first = shown.rows.slice(0, 2).map((row) => row.replace(/ $/, ""));
  const text = first.length === 0 ? "no names"
    : first.every((name) => name === "") ? "empty names"
    : first.join(", ") + (shown.rows.length > 2 ? ", …" : "");
  visits.push({ query, text, seed: shown.s.seed, n: shown.s.n });
  if (visits.length > 8) visits.shift();
}

function list_visits(current) {
  const items = visits.slice().reverse().map((visit) => {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = visit.query;
    link.lang = "de";
    link.textContent = visit.text;
    if (visit.query === current) link.setAttribute("aria-current", "page");
    item.append(link, ` (seed ${visit.seed}, ${plural(visit.n, "name", "names")})`);
    return item;
  });
  $("history").replaceChildren(...items);
  $("visits").hidden = items.length === 0;
}

// Takes what the address holds and shows it. The settings stay folded, so
// that the names come first, unless a value of the address needs checking.
function from_address(how) {
  const { settings, keep, problems } = read(new URLSearchParams(location.search));
  if (problems.some((problem) => problem.field)) $("panel").open = true;
  roll(settings, keep, problems.length || settings.seed === null ? "replace" : how,
       told(problems));
}

// The value of a field as the settings take it, or a problem.
function field_value(field) {
  const text = $(field).value.trim();
  if (field === "seed" && text === "") return { value: random_seed() };
  if (["n", "f", "s", "seed"].includes(field)) {
    const largest = { n: MOST_NAMES, f: MOST_PARTS, s: MOST_PARTS, seed: MOST_SEED }[field];
    const value = whole(text, largest);
    if (text === "") {
      return { problem: `${LABELS[field]}: empty; give a whole number from 0 to ` +
                        `${count(largest)}` };
    }
    if (value === null) {
      return { problem: `${LABELS[field]}: '${text}' is not a whole number from 0 to ` +
                        `${count(largest)}` };
    }
    return { value };
  }
  if (field === "gender") return { value: GENDERS.indexOf($(field).value) };
  if (field === "format") return { value: FORMATS.indexOf($(field).value) };
  if (field === "unique") return { value: $(field).checked };
  return { value: $("plain").checked ? ($("german").checked ? 2 : 1) : 0 };
}

// The settings the form shows, as New roll and edits take them: {s, bad},
// `bad` holding the problem of each field whose typed value cannot be used.
function form_settings() {
  const s = {};
  const bad = {};
  for (const field of SETTINGS) {
    const { value, problem } = field_value(field);
    if (problem) bad[field] = problem;
    else s[field === "plain" ? "spelling" : field] = value;
  }
  return { s, bad };
}

// The kept names that carry into a roll of `s`, with notes on those let go:
// all of them where `s` has another shape (the same seeds and places would
// give other names), and those past its last line.
function keep_for(s) {
  let keep = new Map(wanted ? wanted.keep : []);
  const notes = [];
  if (keep.size && SHAPE.some((key) => s[key] !== wanted.s[key])) {
    keep = new Map();
    notes.push({ field: null, error: false,
                 text: "Kept names let go: with these settings their seeds and places " +
                       "would give other names" });
  }
  const past = [...keep.keys()].filter((line) => line > Math.min(s.n, SHOWN));
  for (const line of past) keep.delete(line);
  if (past.length) {
    notes.push({ field: null, error: false,
                 text: `${past.length === 1 ? "The name" : "The names"} kept on line ` +
                       `${some(past.sort((a, b) => a - b).map(String))} let go: ` +
                       "past the last line" });
  }
  return { keep, notes };
}

// The form's settings for a roll, or null where a field holds a value that
// cannot be used: each such field stays marked, and the page says which to
// mend (`ending` finishes that sentence). New roll leaves the seed out, as
// it rolls one of its own.
function settings_to_roll(ending, without_seed = false) {
  const { s, bad } = form_settings();
  if (without_seed) delete bad.seed;
  const fields = SETTINGS.filter((field) => bad[field]);
  for (const field of fields) mark(field, bad[field]);
  if (fields.length === 0) return s;
  const still = shown ? ` The names shown are still those of seed ${shown.s.seed}.` : "";
  const others = fields.length - 1;
  say(`${bad[fields[0]]}: mend it, ${ending}.` +
      (others ? ` ${plural(others, "other field needs", "other fields need")} mending too.`
              : "") + still, true);
  return null;
}

// A field was changed: rolls what the form now shows, unless a field holds
// a value that cannot be used, which stays marked until it is mended.
function edited(field) {
  if (field === "german") field = "plain";
  if (!field_value(field).problem) mark(field, "");
  const s = settings_to_roll("and the names follow the form");
  if (!s) return;
  const { keep, notes } = keep_for(s);
  roll(s, keep, "push", notes);
}

function toggle_keep(button) {
  const line = Number(button.dataset.line);
  const keep = shown.keep;
  if (keep.has(line)) {
    const { seed, index } = keep.get(line);
    if (seed !== shown.s.seed || index !== line - 1) {
      // A name kept from another roll: the line takes this roll's name again,
      // as the address then says.
      if (!settings_to_roll("then let the name go")) return;
      const rest = new Map(keep);
      rest.delete(line);
      roll({ ...shown.s }, rest, "replace",
           [{ field: null, error: false, text: `Let go: ${button.nextSibling.textContent}` }],
           () => focus_in_names($("names").children[line - 1].querySelector(".keep")));
      return;
    }
    keep.delete(line);
  } else {
    // A kept name is the line of this roll, or a name kept before.
    keep.set(line, { seed: shown.s.seed, index: line - 1 });
  }
  button.setAttribute("aria-pressed", keep.has(line) ? "true" : "false");
  button.parentElement.className = keep.has(line) ? "kept" : "";
  history.replaceState(null, "", "?" + query_of(shown.s, keep));
  $("print-link").textContent = location.href;
  say(`${keep.has(line) ? "Kept" : "Let go"}: ${button.nextSibling.textContent}. ` +
      `${plural(keep.size, "name", "names")} kept.`, false);
}

// Puts `text` on the clipboard and says `done`, or that the browser did not
// allow it.
async function copy(text, done) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    // Where the browser keeps the clipboard API from the page (some do for
    // files opened from disk), a copy event still copies.
    if (!copy_by_event(text)) {
      say("The browser did not allow copying.", true);
      return;
    }
  }
  say(done, false);
}

// Copies `text` through a copy event; returns whether the browser did. Unlike
// a selected textarea, which lays its text out, it costs the page little
// more than the text itself.
function copy_by_event(text) {
  let put = false;
  const fill = (event) => {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
    put = true;
  };
  // With nothing selected, Chromium copies only where beforecopy is cancelled.
  const allow = (event) => event.preventDefault();
  document.addEventListener("copy", fill);
  document.addEventListener("beforecopy", allow);
  try {
    return document.execCommand("copy") && put;
  } finally {
    document.removeEventListener("copy", fill);
    document.removeEventListener("beforecopy", allow);
  }
}

// The most bytes Copy all puts on the clipboard. The browser takes a text
// into the clipboard on its own main thread, which a big text holds for
// seconds; above this, Copy all copies the names shown.
const COPY_MOST = 4 * 1024 * 1024;

// Copies every line of the roll, read from its file while the page goes on,
// or, where they are more than COPY_MOST bytes, the lines shown.
async function copy_all() {
  if (!shown || shown.lines === 0) return;
  const { rows, lines, blob } = shown;
  if (blob.size > COPY_MOST) {
    copy(rows.join("\n") + "\n", `Copied the first ${plural(rows.length, "name", "names")}; ` +
         `Download holds all ${count(lines)}.`);
    return;
  }
  say(`Copying ${plural(lines, "name", "names")}…`, false);
  copy(await blob.text(), `Copied ${plural(lines, "name", "names")}.`);
}

// The download's name: the seed and the count, then what else sets these
// names apart from the page's defaults, so that two rolls' files differ
// (names-42-10.txt, names-1-1000000-f20-s20-female-german-distinct.csv).
function file_name(s, keep) {
  const parts = ["names", s.seed, s.n];
  if (s.f !== 1) parts.push(`f${s.f}`);
  if (s.s !== 1) parts.push(`s${s.s}`);
  if (s.gender !== 0) parts.push(["male", "female", "surnames", "mixed"][s.gender]);
  if (s.spelling !== 1) parts.push(SPELLINGS[s.spelling]);
  if (s.unique) parts.push("distinct");
  if (keep.size) parts.push("kept");
  return `${parts.join("-")}.${EXTENSIONS[s.format]}`;
}

function download() {
  if (!shown || shown.lines === 0) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(shown.blob);
  link.download = file_name(shown.s, shown.keep);
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  say(`Downloading ${link.download}: ${plural(shown.lines, "name", "names")}.`, false);
}

$("settings").addEventListener("change", (event) => edited(event.target.id));
$("settings").addEventListener("submit", (event) => event.preventDefault());
$("roll").addEventListener("click", () => {
  const s = settings_to_roll("then roll", true);
  if (!s) {
    $(SETTINGS.find((field) => $(field).getAttribute("aria-invalid") === "true")).focus();
    return;
  }
  const { keep, notes } = keep_for(s);
  roll({ ...s, seed: random_seed() }, keep, "push", notes);
});
$("copy").addEventListener("click", copy_all);
$("download").addEventListener("click", download);
$("copy-link").addEventListener("click", () => copy(location.href, location.protocol === "file:"
  ? "Link copied. It opens on this computer only: to share links, put the page on a web server."
  : "Link copied."));
$("cancel").addEventListener("click", cancel);
$("show-all").addEventListener("click", () => {
  roll({ ...shown.s, n: Number($("show-all").dataset.n) }, new Map(), "push", [],
       () => $("names").querySelector(".name").focus());
});
// Moves the focus within the names: up and down a line, left and right
// between a name and its lock, Home and End to the first and last line.
$("names").addEventListener("keydown", (event) => {
  const from = event.target.closest("button");
  if (!from) return;
  const item = from.parentElement;
  const kind = from.classList.contains("keep") ? ".keep" : ".name";
  const to = {
    ArrowDown: () => item.nextElementSibling?.querySelector(kind),
    ArrowUp: () => item.previousElementSibling?.querySelector(kind),
    ArrowLeft: () => item.querySelector(".keep"),
    ArrowRight: () => item.querySelector(".name"),
    Home: () => $("names").firstElementChild.querySelector(kind),
    End: () => $("names").lastElementChild.querySelector(kind),
  }[event.key]?.();
  if (!to) return;
  event.preventDefault();
  focus_in_names(to);
});

function focus_in_names(button) {
  for (const other of $("names").querySelectorAll("[tabindex='0']")) other.tabIndex = -1;
  button.tabIndex = 0;
  button.focus();
}

$("names").addEventListener("click", (event) => {
  const button = event.target.closest("button");
  if (!button) return;
  if (button.classList.contains("keep")) toggle_keep(button);
  else copy(button.textContent, button.textContent ? `Copied: ${button.textContent}`
                                                   : "Copied an empty name.");
});
$("history").addEventListener("click", (event) => {
  const link = event.target.closest("a");
  if (!link || event.ctrlKey || event.metaKey || event.shiftKey) return;
  event.preventDefault();
  history.pushState(null, "", link.getAttribute("href"));
  from_address("none");
});
addEventListener("popstate", () => from_address("none"));

start_worker();
from_address("replace");
