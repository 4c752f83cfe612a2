// The npm package's module under node, against the native engine built beside
// it: the same answers to a corpus of commands, the same listing and the same
// "did you mean" words as the native tool.
//   KESTRUM_NPM_DIR: the package folder; KESTRUM_NATIVE_ANSWERS: the native
//   answers (JSON); KESTRUM_NATIVE_TOOL: the native kestrum-physics.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const { calcPhysics, evaluate, formulas, suggest, listing } = await import(
  pathToFileURL(join(process.env.KESTRUM_NPM_DIR, "kestrum-physics.node.js")).href
);
const tool = process.env.KESTRUM_NATIVE_TOOL;
const toolOutput = (...args) => execFileSync(tool, args, { encoding: "utf8" });

test("every command of the corpus gets the native engine's answer", () => {
  const { commands, answers } = JSON.parse(readFileSync(process.env.KESTRUM_NATIVE_ANSWERS, "utf8"));
  assert.ok(commands.length > 2000 && commands.length === answers.length);
  const differing = commands
    .map((command, i) => ({ command, answer: calcPhysics(command), native: answers[i] }))
    .filter(({ answer, native }) => answer !== native);
  assert.deepEqual(differing, []);
});

test("answers and diagnostics, as the C function gives them", () => {
  const cases = [
    ["ohms_v 2 50", "Voltage = 100.000000 V"],
    ["acceleration 20 4", "Acceleration = 5.000000 m/s\u00B2"],
    ["carnot_eff 500 300", "Carnot Efficiency = 0.400000 (40.00%)"],
    ["ohms_v 2", "Usage: ohms_v current resistance"],
    ["Ohms_v 2 50", "Unknown formula: Ohms_vType 'help' for available formulas"],
    ["", "Invalid command format. Use: FormulaName value1 value2 ..."],
    [" \t ", "Invalid command format. Use: FormulaName value1 value2 ..."],
    ["x".repeat(256), "Command too long: at most 255 characters"],
    ["x".repeat(100000), "Command too long: at most 255 characters"],
    ["\u{1F600}".repeat(127) + "x", "Unknown formula: ?????????????????????????...Type 'help' for available formulas"],
    ["ohms_v 2 50\0 7", "Voltage = 100.000000 V"],
    ["\u20AC 1", "Unknown formula: \u20ACType 'help' for available formulas"],
    ["help", "54 formulas. Type a formula word alone, or help WORD, to see its values"],
    ["help ohms_v", "ohms_v current resistance - Ohm's Law Voltage (V = IR)"],
  ];
  for (const [command, answer] of cases) assert.equal(calcPhysics(command), answer, JSON.stringify(command));
  // Texts only: a missing or wrong argument is the caller's error, not a command.
  for (const wrong of [undefined, null, 42, ["ohms_v 2 50"]]) assert.throws(() => calcPhysics(wrong), TypeError);
});

test("formulas() describes the 54 rows in the listing's order", () => {
  const rows = formulas();
  // formulas: begin count
  assert.equal(rows.length, 54);
  // formulas: end
  const listed = toolOutput("--list").split("\n");
  let category = "";
  const expected = [];
  for (const line of listed) {
    if (/^[A-Z &]+:$/.test(line)) category = line.slice(0, -1);
    const row = /^  ([a-z_0-9]+)((?: [a-z_0-9]+)*) +- (.*)$/.exec(line);
    if (row && category) expected.push({ word: row[1], valueNames: row[2].trim().split(" "), category });
  }
  assert.deepEqual(rows.map(({ word, valueNames, category }) => ({ word, valueNames: [...valueNames], category })), expected);
  for (const row of rows) {
    assert.equal(row.referenceLine, calcPhysics(`help ${row.word}`));
    assert.equal(calcPhysics(row.word), `Usage: ${row.word} ${row.valueNames.join(" ")}`);
    assert.ok(Object.isFrozen(row) && row.listingLabel.length > 0);
  }
  assert.equal(formulas(), rows);
});

test("listing() gives the tool's listing, whole or narrowed", () => {
  assert.deepEqual(listing(), toolOutput("--list").split("\n").slice(0, -1));
  assert.deepEqual(listing("OHM"), toolOutput("--list", "OHM").split("\n").slice(0, -1));
  assert.deepEqual(listing("²"), toolOutput("--list", "²").split("\n").slice(0, -1));
  assert.deepEqual(listing("no such formula"), []);
});

test("suggest() names the words the tool's hint names", () => {
  const hinted = (...command) => {
    const run = spawnSync(tool, command, { encoding: "utf8" });
    return [...(/Did you mean (.*)\?/.exec(run.stderr)?.[1] ?? "").matchAll(/'([^']*)'/g)].map((m) => m[1]);
  };
  for (const word of ["veloctiy", "Velocity", "ohms_x", "helo", "kinetic_enrgy", "zzzzzzzz", "v", "ohms_v2"]) {
    assert.deepEqual(suggest(word), hinted(word, "1"), word);
  }
  assert.deepEqual(suggest("help veloctiy"), hinted("help", "veloctiy"));
  assert.deepEqual(suggest("ohms_x"), ["ohms_v", "ohms_i", "ohms_r"]);
  assert.deepEqual(suggest("lisst"), []);
  assert.deepEqual(suggest("lisst", ["list"]), ["list"]);
  assert.deepEqual(suggest(""), []);
  // A word the library knows gets no hint from the tool, and none here.
  for (const known of ["velocity", "help", "help ohms_v", "ohms_v 2 50"]) assert.deepEqual(suggest(known), [], known);
  assert.deepEqual(suggest("Velocity"), ["velocity"]);
});

test("suggest() takes own words of any number and length, and refuses anything else", () => {
  // Every own word is read whole, however many and however long the others.
  assert.deepEqual(suggest("lis", ["a".repeat(2042), "listxyz"]), []);
  assert.deepEqual(suggest("lisst", [...Array(100000).fill("zzzzzzzzzz"), "list"]), ["list"]);
  assert.deepEqual(suggest("lisst", ["li\nst", "list"]), ["li\nst", "list"]);  // any character, a line break too
  assert.deepEqual(suggest("lisst", ["\u20AC".repeat(5000), "list"]), ["list"]);
  for (const wrong of [null, "list", [1, 2], ["list", 7], [["list"]], { length: 1, 0: "list" }])
    assert.throws(() => suggest("lisst", wrong), { name: "TypeError", message: /own words must be an array of strings/ },
                  JSON.stringify(wrong));
  assert.throws(() => suggest("lisst", ["x".repeat(2 ** 20 + 1)]), { name: "RangeError", message: /1048576 bytes/ });
  assert.throws(() => suggest(7), { name: "TypeError", message: /the word must be a string/ });
  // After a refusal the engine answers as before.
  assert.deepEqual(suggest("lisst", ["list"]), ["list"]);
  assert.equal(calcPhysics("ohms_v 2 50"), "Voltage = 100.000000 V");
});

test("evaluate() takes values with units and gives the result's number, unit and text", () => {
  assert.deepEqual({ ...evaluate("ohms_v", "2mA", "50k\u03A9") }, { value: 100, unit: "V", text: "Voltage = 100.000000 V" });
  assert.deepEqual({ ...evaluate("ohms_v", 2, 50) }, { value: 100, unit: "V", text: calcPhysics("ohms_v 2 50") });
  assert.deepEqual({ ...evaluate("ohms_v", "2mA", "50\u03A9", { unit: "mV" }) },
                   { value: 100, unit: "mV", text: "Voltage = 100.000000 mV" });
  // A prefix is exact: the same double as the number in SI.
  assert.equal(evaluate("kinetic_energy", "1.2t", "36km/h").text, calcPhysics("kinetic_energy 1200 10"));
  assert.equal(evaluate("ohms_r", 12, 3).unit, "\u03A9");
  assert.equal(evaluate("period_freq", 0).value, Infinity);
  assert.equal(evaluate("velocity", Infinity, 1).value, Infinity);
  assert.throws(() => evaluate("ohms_v", "2kg", 50), { name: "RangeError", message: "kestrum-physics: ohms_v: 2kg is not a current (A)" });
  assert.throws(() => evaluate("ohms_v", "2mA", "50kohms"), { name: "RangeError", message: /unknown unit 'kohms'; did you mean 'kohm'\?/ });
  assert.throws(() => evaluate("ohms_v", 2, 50, { unit: "kg" }), RangeError);
  assert.throws(() => evaluate("ohms_v", 2), { name: "RangeError", message: "kestrum-physics: Usage: ohms_v current resistance" });
  assert.throws(() => evaluate("ohms_v", "2 mA", 50), RangeError);
  assert.throws(() => evaluate("ohms_v", NaN, 50), RangeError);
  for (const wrong of [null, true, [2]]) assert.throws(() => evaluate("ohms_v", wrong, 50), TypeError);
  assert.throws(() => evaluate(42, 2, 50), TypeError);
  const row = formulas().find((formula) => formula.word === "heat_capacity");
  assert.deepEqual([...row.valueUnits], ["J", "kg", "K"]);
  assert.deepEqual([...row.valueQuantities], ["energy", "mass", "temperature difference"]);
  assert.equal(row.resultUnit, "J/(kg\u00B7K)");
});
