// The calculator page in headless Chromium, served from 127.0.0.1: the command
// line, the formula browser, search with suggestions, keyboard use, the colour
// schemes and a phone-wide screen; the page asks nothing of any other origin
// and keeps working offline once loaded. Screenshots at 360 and 1280 pixels
// wide go to KESTRUM_SCREENSHOT_DIR.
//   KESTRUM_SITE_DIR: the built page.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launchChromium } from "./chromium.mjs";
import { serveSite } from "./site_server.mjs";

let site, context, closeBrowser, page;
// The catalogue's row count, kept by the regenerate target (tools/formula_texts.py).
// formulas: begin count
const kFormulaCount = 54;
// formulas: end
const requests = [];
const problems = [];

before(async () => {
  site = await serveSite(process.env.KESTRUM_SITE_DIR);
  ({ context, close: closeBrowser } = await launchChromium({ viewport: { width: 1280, height: 900 } }));
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: site.origin });
  context.on("request", (request) => requests.push(request.url()));
  page = context.pages()[0] ?? (await context.newPage());
  page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
  page.on("pageerror", (error) => problems.push(String(error)));
  await openPage();
});

after(async () => {
  await closeBrowser?.();
  await site?.close();
});

async function openPage() {
  await page.goto(site.origin + "/");
  await page.waitForSelector("html[data-ready=true]");
}

const commandAnswer = () => page.locator("#command-answer").textContent();

async function ask(command) {
  await page.getByLabel("Command", { exact: true }).fill(command);
  await page.getByLabel("Command", { exact: true }).press("Enter");
  return commandAnswer();
}

test("the command line answers as the tool's prompt does", async () => {
  assert.equal(await ask("ohms_v 2 50"), "Voltage = 100.000000 V");
  assert.equal(await ask("acceleration 20 4"), "Acceleration = 5.000000 m/s\u00B2");
  assert.equal(await ask("ohms_v 2"), "Usage: ohms_v current resistance");
  assert.equal(await ask("help ohms_v"), "ohms_v current resistance - Ohm's Law Voltage (V = IR)");
  const help = (await ask("help")).split("\n");
  assert.equal(help.length, kFormulaCount + 23);  // a line per row, and the listing's frame
  assert.equal(help.at(-1), "");
  assert.deepEqual(help.slice(0, 3), ["", "=== Available Formula Categories ===", "Usage: FormulaName parameter1 parameter2 ..."]);
  assert.equal(await ask("list ohm"), [
    "ELECTRICITY:",
    "  ohms_v current resistance                - Ohm's Law Voltage",
    "  ohms_i voltage resistance                - Ohm's Law Current",
    "  ohms_r voltage current                   - Ohm's Law Resistance",
    "",
  ].join("\n"));
  assert.equal(await ask("list zzz"), "No formula line contains 'zzz'");
  assert.equal(await page.locator("#command-answer").getAttribute("role"), "status");
});

test("a misspelled word offers the words meant, and choosing one answers", async () => {
  assert.equal(await ask("veloctiy 100 5"), "Unknown formula: veloctiyType 'help' for available formulas");
  const choices = page.locator("#command-suggestions button");
  assert.deepEqual(await choices.allTextContents(), ["velocity"]);
  await choices.first().click();
  assert.equal(await page.getByLabel("Command", { exact: true }).inputValue(), "velocity 100 5");
  assert.equal(await commandAnswer(), "Velocity = 20.000000 m/s");
  assert.ok(await page.locator("#command-suggestions").isHidden());

  await ask("help kinetic_enrgy");
  await page.locator("#command-suggestions button", { hasText: "kinetic_energy" }).click();
  assert.equal(await commandAnswer(), "kinetic_energy mass velocity - Kinetic Energy (KE = \u00BDmv\u00B2)");
  await ask("lisst ohm");
  assert.deepEqual(await choices.allTextContents(), ["list"]);
});

test("Up and Down walk the history, which outlives a reload", async () => {
  await ask("momentum 5 12");
  await ask("work 50 10");
  await openPage();
  const command = page.getByLabel("Command", { exact: true });
  await command.fill("draft");
  await command.press("ArrowUp");
  assert.equal(await command.inputValue(), "work 50 10");
  await command.press("ArrowUp");
  assert.equal(await command.inputValue(), "momentum 5 12");
  await command.press("ArrowDown");
  await command.press("ArrowDown");
  assert.equal(await command.inputValue(), "draft");
});

test("choosing a formula gives a labelled input per value and a live answer to copy", async () => {
  assert.deepEqual(await page.locator("#categories h3").allTextContents(), [
    "MECHANICS", "THERMODYNAMICS", "WAVES & OPTICS", "ELECTRICITY", "MODERN PHYSICS", "FLUID MECHANICS", "ASTRONOMY"]);
  assert.equal(await page.locator("#categories button").count(), kFormulaCount);
  await page.locator("button[data-word=ohms_v]").click();
  assert.equal(await page.locator("#formula-reference").textContent(), "ohms_v current resistance - Ohm's Law Voltage (V = IR)");
  const answer = page.locator("#formula-answer");
  assert.equal(await answer.textContent(), "Usage: ohms_v current resistance");
  await page.getByLabel("current", { exact: true }).pressSequentially("2");
  await page.getByLabel("resistance", { exact: true }).pressSequentially("5");
  assert.equal(await answer.textContent(), "Voltage = 10.000000 V");
  await page.getByLabel("resistance", { exact: true }).pressSequentially("0");
  assert.equal(await answer.textContent(), "Voltage = 100.000000 V");
  assert.equal(await answer.getAttribute("role"), "status");
  await page.getByRole("button", { name: "Copy answer" }).click();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "Voltage = 100.000000 V");
});

test("search filters by word and label, and offers words when nothing matches", async () => {
  const search = page.getByLabel("Search formulas");
  const shown = () => page.locator("#categories button:visible").evaluateAll((all) => all.map((b) => b.dataset.word));
  await search.fill("ohm's law");
  assert.deepEqual(await shown(), ["ohms_v", "ohms_i", "ohms_r"]);
  await search.fill("schwarz");
  assert.deepEqual(await shown(), ["schwarzschild"]);
  assert.deepEqual(await page.locator("#categories h3:visible").allTextContents(), ["ASTRONOMY"]);
  await search.fill("veloctiy");
  assert.deepEqual(await shown(), []);
  await page.locator("#search-suggestions button", { hasText: "velocity" }).click();
  assert.equal(await page.locator("#formula-title").textContent(), "Velocity (v = d/t)");
  assert.equal((await shown())[0], "velocity");
  await search.fill("");
  assert.equal((await shown()).length, kFormulaCount);
});

test("everything works from the keyboard", async () => {
  await page.getByLabel("Search formulas").fill("hubble");
  await page.getByLabel("Search formulas").press("Tab");
  await page.keyboard.press("Enter");  // the one formula shown, now focused
  assert.equal(await page.evaluate(() => document.activeElement.labels?.[0]?.textContent), "distance");
  await page.keyboard.type("3.086e24");
  assert.equal(await page.locator("#formula-answer").textContent(), "Recession Velocity = 6.789200e+06 m/s");
  await page.getByLabel("Command", { exact: true }).focus();
  await page.keyboard.press("Control+A");
  await page.keyboard.type("velocity 100 5");
  await page.keyboard.press("Enter");
  assert.equal(await commandAnswer(), "Velocity = 20.000000 m/s");
});

test("the page follows the system's light or dark scheme", async () => {
  const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.emulateMedia({ colorScheme: "light" });
  const light = await background();
  await page.emulateMedia({ colorScheme: "dark" });
  const dark = await background();
  assert.notEqual(light, dark);
  await page.emulateMedia({ colorScheme: "light" });
});

test("on a 360-pixel phone nothing is wider than the screen; screenshots at 360 and 1280", async () => {
  const folder = process.env.KESTRUM_SCREENSHOT_DIR;
  await openPage();
  const showKineticEnergy = async () => {
    await ask("kinetic_energy 10 30");
    await page.locator("button[data-word=kinetic_energy]").click();
    await page.getByLabel("mass", { exact: true }).pressSequentially("10");
    await page.getByLabel("velocity", { exact: true }).pressSequentially("30");
    await page.evaluate(() => window.scrollTo(0, 0));
  };
  await showKineticEnergy();
  await page.screenshot({ path: join(folder, "page-1280.png") });
  await page.setViewportSize({ width: 360, height: 780 });
  await ask("list energy");  // the listing's long lines scroll inside their box
  const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
    ...[...document.querySelectorAll("body *")].map((element) => element.getBoundingClientRect().right)));
  assert.ok(widest <= 360, `something reaches ${widest} px`);
  await showKineticEnergy();
  await page.screenshot({ path: join(folder, "page-360.png") });
  await page.setViewportSize({ width: 1280, height: 900 });
});

test("once loaded it needs no network, and it asked nothing of another origin", async () => {
  const before = site.asked.length;
  await context.setOffline(true);
  assert.equal(await ask("schwarzschild 1.989e30"), "Schwarzschild Radius = 2.954127e+03 m");
  await page.locator("button[data-word=ideal_gas]").click();
  for (const [name, value] of [["moles", "1"], ["temperature", "300"], ["volume", "0.0224"]])
    await page.getByLabel(name, { exact: true }).fill(value);
  await page.getByLabel("volume", { exact: true }).dispatchEvent("input");
  assert.equal(await page.locator("#formula-answer").textContent(), "Pressure = 111354.410063 Pa");
  await context.setOffline(false);
  assert.equal(site.asked.length, before);
  assert.deepEqual(requests.filter((url) => !url.startsWith(site.origin + "/")), []);
  assert.deepEqual([...new Set(site.asked)].sort(), ["/", "/calculator.css", "/calculator.js", "/engine.js", "/icon.svg", "/kestrum-physics.js", "/kestrum-physics.wasm"]);
  assert.deepEqual(problems, []);
});
