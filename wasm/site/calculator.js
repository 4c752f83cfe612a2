// The calculator page: a command line that answers as the tool's prompt does,
// and a formula browser with a form per formula. Every answer, listing and
// suggestion comes from the engine's module; this file only lays them out.
// The handlers are in place at once; the engine's module arrives after, and a
// command asked before it is answered when it is ready.
import { calcPhysics, evaluate, formulas, listing, ready, suggest } from "./kestrum-physics.js";

const $ = (id) => document.getElementById(id);
const OWN_WORDS = ["list"];  // the page's own command besides the library's help
const isUnknown = (answer) => answer.startsWith("Unknown formula: ");

// ---- The command line -------------------------------------------------------

// Commands already asked, oldest first, kept across visits in localStorage and
// shared by the page's tabs: each command is added to what all of them saved,
// and a save by another tab (a storage event) is taken up here.
class History {
  static KEY = "kestrum-physics.history";
  static MOST = 200;

  constructor() {
    const stored = History.stored();
    this.saving = stored !== null;  // false when storage is refused: a history for this visit only
    this.entries = stored ?? [];
    this.position = this.entries.length;
    this.draft = "";
    window.addEventListener("storage", (event) => {
      if (event.key !== History.KEY && event.key !== null) return;
      const walking = this.position !== this.entries.length;
      this.entries = History.stored() ?? this.entries;
      this.position = walking ? Math.min(this.position, this.entries.length) : this.entries.length;
    });
  }

  // What is saved (nothing when it is spoiled), or null when storage is refused.
  static stored() {
    let text;
    try {
      text = localStorage.getItem(History.KEY);
    } catch {
      return null;
    }
    try {
      const entries = JSON.parse(text);
      return Array.isArray(entries) ? entries.filter((entry) => typeof entry === "string") : [];
    } catch {
      return [];
    }
  }

  add(command) {
    const entries = (this.saving && History.stored()) || this.entries;
    if (entries.at(-1) !== command) entries.push(command);
    this.entries = entries.slice(-History.MOST);
    this.position = this.entries.length;
    this.saving = this.save();
  }

  // Saves the entries; when the storage is full, an entry too long to be saved
  // even alone is kept for this visit only, then the oldest go until the rest
  // fits. False when storage is refused.
  save() {
    const fits = (entries) => {
      try {
        localStorage.setItem(History.KEY, JSON.stringify(entries));
        return true;
      } catch (error) {
        if (error?.name === "QuotaExceededError") return false;
        throw error;
      }
    };
    try {
      let entries = this.entries;
      while (entries.length > 0 && !fits(entries.slice(-1))) entries = entries.slice(0, -1);
      for (let kept = entries.length; kept > 0; --kept) if (fits(entries.slice(-kept))) return true;
      localStorage.removeItem(History.KEY);
      return true;
    } catch {
      return false;
    }
  }

  // The entry one step back (-1) or forward (+1) from `current`; past the
  // newest entry, the text being typed before walking began.
  step(direction, current) {
    if (this.position === this.entries.length) this.draft = current;
    this.position = Math.min(Math.max(this.position + direction, 0), this.entries.length);
    return this.position === this.entries.length ? this.draft : this.entries[this.position];
  }
}

const history = new History();
const commandInput = $("command");
const commandAnswer = $("command-answer");

const words = (text) => text.split(/[ \t]+/).filter(Boolean);

// The prompt's answer to one line: help and list show the listing (with a line
// for the status saying what it is), any other line is the library's.
function answerLine(line) {
  const [first, ...rest] = words(line);
  if (first === "help" && rest.length === 0) {
    const lines = listing();
    return { text: `The category listing: ${formulas().length} formulas`, listing: lines };
  }
  if (first === "list") {
    const term = line.trim().slice(first.length).trim();
    const lines = listing(term);
    if (lines.length === 0) return { text: `No formula line contains '${term}'` };
    const count = lines.filter((listed) => listed.startsWith("  ")).length;
    return { text: `${count} formula line${count === 1 ? "" : "s"} containing '${term}'`, listing: lines };
  }
  const answer = calcPhysics(line);
  return { text: answer, suggestions: isUnknown(answer) ? suggest(line, OWN_WORDS) : [] };
}

// `line` with its unknown word (the first, or the second after help) replaced.
function correctedLine(line, word) {
  const tokens = /^([ \t]*)(\S+)([ \t]+)(\S+)(.*)$/s.exec(line);
  if (tokens && tokens[2] === "help") return tokens[1] + "help" + tokens[3] + word + tokens[5];
  return line.replace(/^([ \t]*)[^ \t]+/, (_, blanks) => blanks + word);
}

function showChoices(box, words, choose) {
  const choices = box.querySelector(".choices");
  choices.replaceChildren(...words.map((word, i) => {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "choice";
    button.textContent = word;
    button.addEventListener("click", () => choose(word));
    return i + 1 < words.length ? [button, " "] : [button, "?"];
  }).flat());
  box.hidden = words.length === 0;
}

const commandListing = $("command-listing");
let engineReady = false;
let pending;  // the line asked before the engine was ready

function runCommand(line) {
  // As at the prompt: a blank line is nothing, a comment is remembered but not answered.
  if (line.trim() === "") return;
  if (!engineReady) {
    pending = line;
    commandAnswer.textContent = "The engine is still loading: the command is answered as soon as it is ready.";
    return;
  }
  history.add(line);
  if (line.trim().startsWith("#")) return;
  const { text, listing: lines, suggestions = [] } = answerLine(line);
  commandAnswer.textContent = text;
  // The listing is a region of its own beside the status, so that only the
  // answer line is announced; it can take the focus to be scrolled.
  commandListing.textContent = lines === undefined ? "" : lines.join("\n");
  commandListing.hidden = lines === undefined;
  showChoices($("command-suggestions"), suggestions, (word) => {
    commandInput.value = correctedLine(line, word);
    runCommand(commandInput.value);
    commandInput.focus();
  });
}

$("command-form").addEventListener("submit", (event) => {
  event.preventDefault();
  runCommand(commandInput.value);
});

commandInput.addEventListener("keydown", (event) => {
  if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
  event.preventDefault();
  commandInput.value = history.step(event.key === "ArrowUp" ? -1 : 1, commandInput.value);
  commandInput.setSelectionRange(commandInput.value.length, commandInput.value.length);
});

// ---- The formula browser ----------------------------------------------------

const categories = $("categories");
const buttons = new Map();  // word -> its button in the browser
let rows = [];

// One button per row under its category's heading, once the engine can say them.
function buildBrowser() {
  rows = formulas();
  for (const category of [...new Set(rows.map((row) => row.category))]) {
    const group = document.createElement("section");
    const heading = document.createElement("h3");
    heading.textContent = category;
    const list = document.createElement("ul");
    for (const row of rows.filter((r) => r.category === category)) {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "formula-choice";
      button.dataset.word = row.word;
      button.append(document.createElement("code"), " ", document.createElement("span"));
      button.querySelector("code").textContent = row.word;
      button.querySelector("span").textContent = row.listingLabel;
      button.addEventListener("click", () => chooseFormula(row));
      const item = document.createElement("li");
      item.append(button);
      list.append(item);
      buttons.set(row.word, button);
    }
    group.append(heading, list);
    categories.append(group);
  }
}

const search = $("search");
const shownRows = () => rows.filter((row) => !buttons.get(row.word).parentElement.hidden);
function filterFormulas() {
  if (!engineReady) return;
  const term = search.value.trim().toLowerCase();
  for (const row of rows) {
    const match = term === "" || row.word.includes(term) || row.listingLabel.toLowerCase().includes(term);
    buttons.get(row.word).parentElement.hidden = !match;
  }
  for (const group of categories.children) group.hidden = group.querySelector("li:not([hidden])") === null;
  const none = shownRows().length === 0;
  $("search-none").hidden = !none;
  showChoices($("search-suggestions"), none ? suggest(term) : [], (word) => {
    search.value = word;
    filterFormulas();
    chooseFormula(rows.find((row) => row.word === word));
  });
}
search.addEventListener("input", filterFormulas);
// Enter opens the first formula shown.
search.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || !engineReady) return;
  event.preventDefault();
  const [first] = shownRows();
  if (first !== undefined) chooseFormula(first);
});

const formulaForm = $("formula-form");
const formulaAnswer = $("formula-answer");
let chosen;

// The units offered beside a value of each SI unit; any other may be typed
// after the number ("2mA"). The engine reads them all, as the tool's --units does.
const UNIT_CHOICES = {
  "m": ["nm", "\u00B5m", "mm", "cm", "m", "km", "au", "ly", "pc"],
  "s": ["ns", "\u00B5s", "ms", "s", "min", "h", "d", "yr"],
  "kg": ["mg", "g", "kg", "t"],
  "K": ["K", "degC", "degF"],
  "m/s": ["m/s", "km/h", "km/s", "mph"],
  "\u00B0": ["\u00B0", "rad"],
  "rad": ["rad", "deg"],
  "J": ["J", "kJ", "MJ", "eV", "keV", "MeV"],
  "W": ["mW", "W", "kW", "MW"],
  "Pa": ["Pa", "kPa", "MPa", "bar", "atm"],
  "A": ["\u00B5A", "mA", "A", "kA"],
  "V": ["mV", "V", "kV"],
  "\u03A9": ["m\u03A9", "\u03A9", "k\u03A9", "M\u03A9"],
  "C": ["nC", "\u00B5C", "mC", "C"],
  "F": ["pF", "nF", "\u00B5F", "mF", "F"],
  "H": ["\u00B5H", "mH", "H"],
  "T": ["\u00B5T", "mT", "T"],
  "Hz": ["Hz", "kHz", "MHz", "GHz", "THz"],
  "N": ["mN", "N", "kN", "MN"],
  "m\u00B2": ["mm\u00B2", "cm\u00B2", "m\u00B2", "km\u00B2"],
  "m\u00B3": ["mL", "L", "m\u00B3"],
  "kg/m\u00B3": ["g/cm\u00B3", "kg/L", "kg/m\u00B3"],
};
// A temperature difference takes kelvin alone: a scale's zero is no difference's.
const choicesFor = (unit, quantity) =>
  quantity === "temperature difference" ? [unit] : UNIT_CHOICES[unit] ?? [unit];

// The unit last chosen for each quantity, kept across visits.
const UNITS_KEY = "kestrum-physics.units";
function chosenUnits() {
  try {
    return JSON.parse(localStorage.getItem(UNITS_KEY) ?? "{}") ?? {};
  } catch {
    return {};
  }
}
function rememberUnit(quantity, unit) {
  try {
    localStorage.setItem(UNITS_KEY, JSON.stringify({ ...chosenUnits(), [quantity]: unit }));
  } catch {
    // storage refused or full: the choice holds for this visit
  }
}

function unitSelect(id, label, unit, quantity) {
  const select = document.createElement("select");
  select.id = id;
  select.className = "unit";
  select.setAttribute("aria-label", label);
  const choices = choicesFor(unit, quantity);
  for (const choice of choices) select.append(new Option(choice, choice));
  const remembered = chosenUnits()[quantity];
  select.value = choices.includes(remembered) ? remembered : unit;
  select.dataset.quantity = quantity;
  select.dataset.si = unit;
  select.addEventListener("change", () => rememberUnit(quantity, select.value));
  return select;
}

function chooseFormula(row) {
  chosen = row;
  for (const [word, button] of buttons) button.setAttribute("aria-pressed", String(word === row.word));
  $("formula-title").textContent = row.listingLabel;
  $("formula-reference").textContent = row.referenceLine;
  const fields = row.valueNames.map((name, i) => {
    const field = document.createElement("div");
    field.className = "field";
    const label = document.createElement("label");
    label.htmlFor = `value-${i}`;
    label.textContent = name;
    const input = document.createElement("input");
    input.id = `value-${i}`;
    // A text field, not a number one: values may be negative or in e-notation
    // ("6.02e23"), or carry their unit ("2mA"), and are read as the tool reads them.
    input.type = "text";
    input.spellcheck = false;
    input.autocapitalize = "off";
    input.title = `${row.valueQuantities[i]}, in ${row.valueUnits[i]} unless another unit is chosen or typed`;
    const line = document.createElement("div");
    line.className = "row";
    line.append(input, unitSelect(`unit-${i}`, `unit of ${name}`, row.valueUnits[i], row.valueQuantities[i]));
    field.append(label, line);
    return field;
  });
  const result = document.createElement("div");
  result.className = "field";
  const resultLabel = document.createElement("label");
  resultLabel.htmlFor = "result-unit";
  resultLabel.textContent = "answer in";
  result.append(resultLabel, unitSelect("result-unit", "unit of the answer", row.resultUnit, row.resultQuantity));
  formulaForm.replaceChildren(...fields, result);
  $("formula").hidden = false;
  updateFormulaAnswer();
  formulaForm.querySelector("input")?.focus({ preventScroll: true });
  $("formula").scrollIntoView({ block: "nearest" });
}

// A bare number takes the unit chosen beside it; a value typed with its unit keeps it.
const BARE_NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
function valueWithUnit(input) {
  const value = input.value.trim();
  const select = input.parentElement.querySelector("select");
  return BARE_NUMBER.test(value) && select.value !== select.dataset.si ? value + select.value : value;
}

function updateFormulaAnswer() {
  const inputs = [...formulaForm.querySelectorAll("input")];
  // Until every value is typed the library's usage text says what is missing.
  if (inputs.some((input) => input.value.trim() === "")) {
    formulaAnswer.value = calcPhysics(chosen.word);
    return;
  }
  const resultUnit = $("result-unit");
  const unit = resultUnit.value === resultUnit.dataset.si ? {} : { unit: resultUnit.value };
  try {
    formulaAnswer.value = evaluate(chosen.word, ...inputs.map(valueWithUnit), unit).text;
  } catch (error) {
    formulaAnswer.value = error instanceof RangeError ? error.message.replace(/^kestrum-physics: /, "") : String(error);
  }
}
formulaForm.addEventListener("change", updateFormulaAnswer);
formulaForm.addEventListener("input", updateFormulaAnswer);
formulaForm.addEventListener("submit", (event) => event.preventDefault());

$("copy").addEventListener("click", async () => {
  const copy = $("copy");
  try {
    await navigator.clipboard.writeText(formulaAnswer.value);
    copy.textContent = "Copied";
  } catch {
    copy.textContent = "Copy refused";
  }
  setTimeout(() => (copy.textContent = "Copy answer"), 1500);
});

// A failed load says what happened and what to do.
function showLoadProblem(error) {
  const problem = $("load-problem");
  problem.textContent = `The calculator could not start: its engine did not load (${error.message}). ` +
    "Check the connection and reload the page; if it keeps failing, the site is missing a file.";
  problem.hidden = false;
  commandAnswer.textContent = "";
  document.documentElement.dataset.ready = "failed";
}

ready.then(() => {
  buildBrowser();
  engineReady = true;
  filterFormulas();
  if (pending !== undefined) runCommand(pending);
  pending = undefined;
  document.documentElement.dataset.ready = "true";
  performance.mark("kestrum-ready");
}, showLoadProblem);
