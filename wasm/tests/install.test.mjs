// The packed tarball as a user gets it: installed with npm into a fresh project,
// offline and with an empty cache, and used from a plain Node script.
//   KESTRUM_NPM_TARBALL: the tarball `npm pack` made.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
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
  assert.deepEqual(readdirSync(installed).sort(),
                   ["README.md", "kestrum-physics.d.ts", "kestrum-physics.js", "kestrum-physics.wasm", "package.json"]);
  assert.match(readFileSync(join(installed, manifest.types), "utf8"), /export function calcPhysics\(command: string\): string;/);

  writeFileSync(join(project, "use.mjs"), [
    'import { calcPhysics, formulas, suggest } from "kestrum-physics";',
    'console.log(calcPhysics("ohms_v 2 50"));',
    'console.log(calcPhysics("acceleration 20 4"));',
    'console.log(calcPhysics("veloctiy 100 5"), suggest("veloctiy").join());',
    'console.log(formulas().length, formulas()[26].word, formulas()[26].valueNames.join(" "));',
  ].join("\n"));
  const printed = execFileSync("node", ["use.mjs"], { cwd: project, encoding: "utf8" });
  assert.equal(printed, [
    "Voltage = 100.000000 V",
    "Acceleration = 5.000000 m/s\u00B2",
    "Unknown formula: veloctiyType 'help' for available formulas velocity",
    "54 ohms_v current resistance",
    "",
  ].join("\n"));

  // A CommonJS script reaches the ES module through import().
  writeFileSync(join(project, "use.cjs"),
                'import("kestrum-physics").then(({ calcPhysics }) => console.log(calcPhysics("velocity 100 5")));');
  assert.equal(execFileSync("node", ["use.cjs"], { cwd: project, encoding: "utf8" }), "Velocity = 20.000000 m/s\n");
});
