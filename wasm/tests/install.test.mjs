// The packed tarball as a user gets it: installed with npm into a fresh project,
// offline and with an empty cache, used from a plain Node script, and its
// declarations type-checked with TypeScript against code that uses them.
//   KESTRUM_NPM_TARBALL: the tarball `npm pack` made; KESTRUM_TEST_TOOLS: where
//   the tests' own npm packages (typescript) are installed; KESTRUM_PROJECT_VERSION:
//   the project's version, which the package's follows.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";

const project = mkdtempSync(join(tmpdir(), "kestrum-npm-"));
after(() => rmSync(project, { recursive: true, force: true }));

test("the tarball installs offline into a fresh project and answers from a plain script", () => {
  writeFileSync(join(project, "package.json"), JSON.stringify({ name: "fresh-project", private: true }));
  execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--cache", join(project, ".npm-cache"),
                       process.env.KESTRUM_NPM_TARBALL], { cwd: project, stdio: ["ignore", "pipe", "inherit"] });

  const installed = join(project, "node_modules", "kestrum-physics");
  const manifest = JSON.parse(readFileSync(join(installed, "package.json"), "utf8"));
  assert.equal(manifest.dependencies, undefined);
  // The project's MAJOR.MINOR.PATCH.TWEAK as semver: MAJOR.MINOR.(PATCH * 1000 + TWEAK).
  const [major, minor, patch, tweak] = process.env.KESTRUM_PROJECT_VERSION.split(".").map(Number);
  assert.equal(manifest.version, `${major}.${minor}.${patch * 1000 + tweak}`);
  assert.deepEqual(readdirSync(installed).sort(), ["LICENSE", "README.md", "engine.js", "kestrum-physics.cjs",
    "kestrum-physics.d.cts", "kestrum-physics.d.ts", "kestrum-physics.js", "kestrum-physics.node.js",
    "kestrum-physics.wasm", "package.json"]);
  // Plain files, none executable; the project's licence.
  for (const file of readdirSync(installed)) assert.equal(statSync(join(installed, file)).mode & 0o777, 0o644, file);
  assert.equal(manifest.license, "MIT");
  // The module's size as the README gives it, within 5%.
  const stated = Number(/the module \(about (\d+) KB\)/.exec(readFileSync(join(installed, "README.md"), "utf8"))?.[1]) * 1000;
  const size = statSync(join(installed, "kestrum-physics.wasm")).size;
  assert.ok(Math.abs(stated - size) < 0.05 * size, `the README says ${stated} bytes, the module has ${size}`);
  assert.match(readFileSync(join(installed, "LICENSE"), "utf8"), /^MIT License\n\nCopyright \(c\) 2026 the Kestrum Calculator Physics developers\n/);
  assert.match(readFileSync(join(installed, manifest.types), "utf8"), /export function calcPhysics\(command: string\): string;/);

  writeFileSync(join(project, "use.mjs"), [
    'import { calcPhysics, formulas, suggest } from "kestrum-physics";',
    'console.log(calcPhysics("ohms_v 2 50"));',
    'console.log(calcPhysics("acceleration 20 4"));',
    'console.log(calcPhysics("veloctiy 100 5"), suggest("veloctiy").join());',
    'const ohms = formulas().find((row) => row.word === "ohms_v");',
    'console.log(formulas().length, ohms.word, ohms.valueNames.join(" "));',
  ].join("\n"));
  const printed = execFileSync("node", ["use.mjs"], { cwd: project, encoding: "utf8" });
  assert.equal(printed, [
    "Voltage = 100.000000 V",
    "Acceleration = 5.000000 m/s\u00B2",
    "Unknown formula: veloctiyType 'help' for available formulas velocity",
    // formulas: begin count
    "54 ohms_v current resistance",
    // formulas: end
    "",
  ].join("\n"));

  // CommonJS: require() gets its own entry, ready at once, and import() the ES module.
  writeFileSync(join(project, "use.cjs"), [
    'const physics = require("kestrum-physics");',
    'console.log(physics.calcPhysics("velocity 100 5"), physics.suggest("veloctiy").join(), physics.formulas().length);',
    'console.log(require.resolve("kestrum-physics/package.json").endsWith("kestrum-physics/package.json"));',
    'physics.ready.then(() => import("kestrum-physics")).then(({ calcPhysics }) => console.log(calcPhysics("ohms_i 12 4")));',
  ].join("\n"));
  assert.equal(execFileSync("node", ["use.cjs"], { cwd: project, encoding: "utf8" }),
               // formulas: begin count
               "Velocity = 20.000000 m/s velocity 54\ntrue\nCurrent = 3.000000 A\n");
               // formulas: end
});

test("its TypeScript declarations describe the module strictly", () => {
  writeFileSync(join(project, "use.mts"), [
    'import { calcPhysics, evaluate, formulas, listing, suggest, type Formula } from "kestrum-physics";',
    'const answer: string = calcPhysics("ohms_v 2 50");',
    "const rows: readonly Formula[] = formulas();",
    "const names: readonly string[] = rows[0].valueNames;",
    'const words: string[] = [...suggest("veloctiy"), ...suggest("lisst", ["list"])];',
    'const lines: string[] = [...listing(), ...listing("ohm")];',
    "// @ts-expect-error: a command is a string",
    "calcPhysics(42);",
    "// @ts-expect-error: the rows are read-only",
    'rows[0].word = "x";',
    'const evaluated: { value: number; unit: string; text: string } = evaluate("ohms_v", "2mA", 50, { unit: "mV" });',
    "const units: readonly string[] = rows[0].valueUnits;",
    "// @ts-expect-error: a value is a number or a string",
    'evaluate("ohms_v", true, 50);',
    "// @ts-expect-error: there is no such export",
    'import("kestrum-physics").then((m) => m.calculate("ohms_v 2 50"));',
    "console.log(answer, names, words, lines, rows[0].category, rows[0].listingLabel, rows[0].referenceLine, evaluated, units);",
  ].join("\n"));
  const tsc = join(process.env.KESTRUM_TEST_TOOLS, "node_modules", "typescript", "bin", "tsc");
  const run = spawnSync("node", [tsc, "--noEmit", "--strict", "--target", "es2022", "--module", "nodenext",
                                 "--moduleResolution", "nodenext", "use.mts"], { cwd: project, encoding: "utf8" });
  assert.equal(run.stdout + run.stderr, "");
  assert.equal(run.status, 0);
});
