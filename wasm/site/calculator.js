// The calculator page: a command line that answers as the tool's prompt does,
// and a formula browser with a form per formula. Every answer, listing and
// suggestion comes from the engine's module; this file only lays them out.
import { calcPhysics, formulas, listing, ready, suggest } from "./kestrum-physics.js";

await ready;

const $ = (id) => document.getElementById(id);
const OWN_WORDS = ["list"];  // the page's own command besides the library's help
const isUnknown = (answer) => answer.startsWith("Unknown formula: ");

// ---- The command line -------------------------------------------------------

// Commands already asked, oldest first, kept across visits in localStorage.
class History {
  static KEY = "kestrum-physics.history";
  static MOST = 200;

  constructor() {
    try {
      this.entries = JSON.parse(localStorage.getItem(History.KEY)) ?? [];
    } catch {
      this.entries = [];  // storage refused or spoiled: a history for this visit only
    }
    if (!Array.isArray(this.entries)) this.entries = [];
    this.position = this.entries.length;
    this.draft = "";
  }

  add(command) {
    if (this.entries.at(-1) !== command) this.entries.push(command);
    this.entries.splice(0, this.entries.length - History.MOST);
    this.position = this.entries.length;
    try {
      localStorage.setItem(History.KEY, JSON.stringify(this.entries));
    } catch {
      // Storage full or refused: the history still lasts the visit.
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

// The prompt's answer to one line: help and list show the listing, any other
// line is the library's.
function answerLine(line) {
  const [first, ...rest] = words(line);
  if (first === "help" && rest.length === 0) return { text: listing().join("\n") };
  if (first === "list") {
    const term = line.trim().slice(first.length).trim();
    const lines = listing(term);
    return { text: lines.length > 0 ? lines.join("\n") : `No formula line contains '${term}'`, failed: lines.length === 0 };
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

function runCommand(line) {
  // As at the prompt: a blank line is nothing, a comment is remembered but not answered.
  if (line.trim() === "") return;
  history.add(line);
  if (line.trim().startsWith("#")) return;
  const { text, failed, suggestions = [] } = answerLine(line);
  commandAnswer.textContent = text;
  commandAnswer.classList.toggle("listing", text.includes("\n"));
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

const rows = formulas();
const categories = $("categories");
const buttons = new Map();  // word -> its button in the browser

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
    button.innerHTML = "<code></code> <span></span>";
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

const search = $("search");
function filterFormulas() {
  const term = search.value.trim().toLowerCase();
  let shown = 0;
  for (const row of rows) {
    const match = term === "" || row.word.includes(term) || row.listingLabel.toLowerCase().includes(term);
    buttons.get(row.word).parentElement.hidden = !match;
    shown += match;
  }
  for (const group of categories.children) group.hidden = group.querySelector("li:not([hidden])") === null;
  const offered = shown === 0 ? suggest(term) : [];
  showChoices($("search-suggestions"), offered, (word) => {
    search.value = word;
    filterFormulas();
    chooseFormula(rows.find((row) => row.word === word));
  });
}
search.addEventListener("input", filterFormulas);

const formulaForm = $("formula-form");
const formulaAnswer = $("formula-answer");
let chosen;

function chooseFormula(row) {
  chosen = row;
  for (const [word, button] of buttons) button.setAttribute("aria-pressed", String(word === row.word));
  $("formula-title").textContent = row.listingLabel;
  $("formula-reference").textContent = row.referenceLine;
  formulaForm.replaceChildren(...row.valueNames.map((name, i) => {
    const field = document.createElement("div");
    field.className = "field";
    const label = document.createElement("label");
    label.htmlFor = `value-${i}`;
    label.textContent = name;
    const input = document.createElement("input");
    input.id = `value-${i}`;
    // A text field, not a number one: values may be negative or in e-notation
    // ("6.02e23"), and are read as the tool reads them.
    input.type = "text";
    input.spellcheck = false;
    input.autocapitalize = "off";
    field.append(label, input);
    return field;
  }));
  $("formula").hidden = false;
  updateFormulaAnswer();
  formulaForm.querySelector("input")?.focus({ preventScroll: true });
  $("formula").scrollIntoView({ block: "nearest" });
}

function updateFormulaAnswer() {
  const values = [...formulaForm.querySelectorAll("input")].map((input) => input.value.trim());
  // Until every value is typed the library's usage text says what is missing.
  const command = values.some((value) => value === "") ? chosen.word : [chosen.word, ...values].join(" ");
  formulaAnswer.value = calcPhysics(command);
}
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

document.documentElement.dataset.ready = "true";
performance.mark("kestrum-ready");
