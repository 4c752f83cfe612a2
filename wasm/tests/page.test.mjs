// The calculator page in headless Chromium, served from 127.0.0.1: the command
// line, the formula browser, search with suggestions, keyboard use, the colour
// schemes, a phone-wide and a wide screen, axe-core's checks in every state;
// a command asked before the engine is ready, a failed load, two tabs and a
// full storage; the page asks nothing of any other origin, keeps working
// offline once loaded, reloads offline and installs through its service
// worker, and allows only its own files. Screenshots at 360 and 1280 pixels
// wide go to KESTRUM_SCREENSHOT_DIR.
//   KESTRUM_SITE_DIR: the built page.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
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
  // The listing is a region of its own; the status says only what it is.
  const listingShown = () => page.locator("#command-listing").textContent();
  assert.equal(await ask("help"), `The category listing: ${kFormulaCount} formulas`);
  const help = (await listingShown()).split("\n");
  assert.equal(help.length, kFormulaCount + 23);  // a line per row, and the listing's frame
  assert.equal(help.at(-1), "");
  assert.deepEqual(help.slice(0, 3), ["", "=== Available Formula Categories ===", "Usage: FormulaName parameter1 parameter2 ..."]);
  assert.equal(await ask("list ohm"), "3 formula lines containing 'ohm'");
  assert.equal(await listingShown(), [
    "ELECTRICITY:",
    "  ohms_v current resistance                - Ohm's Law Voltage",
    "  ohms_i voltage resistance                - Ohm's Law Current",
    "  ohms_r voltage current                   - Ohm's Law Resistance",
    "",
  ].join("\n"));
  assert.equal(await page.locator("#command-listing").getAttribute("role"), "region");
  assert.equal(await ask("list zzz"), "No formula line contains 'zzz'");
  assert.ok(await page.locator("#command-listing").isHidden());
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

test("each value offers its unit, takes typed units, and the answer converts; choices are kept", async () => {
  await page.locator("button[data-word=ohms_v]").click();
  const answer = page.locator("#formula-answer");
  assert.equal(await page.getByLabel("unit of current").inputValue(), "A");
  assert.equal(await page.getByLabel("unit of resistance").inputValue(), "\u03A9");
  await page.getByLabel("current", { exact: true }).fill("2");
  await page.getByLabel("unit of current").selectOption("mA");
  await page.getByLabel("resistance", { exact: true }).fill("50k\u03A9");
  await page.getByLabel("resistance", { exact: true }).dispatchEvent("input");
  assert.equal(await answer.textContent(), "Voltage = 100.000000 V");
  await page.getByLabel("unit of the answer").selectOption("mV");
  assert.equal(await answer.textContent(), "Voltage = 100000.000000 mV");
  await page.getByLabel("resistance", { exact: true }).fill("50kg");
  await page.getByLabel("resistance", { exact: true }).dispatchEvent("input");
  assert.equal(await answer.textContent(), "ohms_v: 50kg is not a resistance (\u03A9)");
  // The current's unit is remembered for the next formula with a current.
  await page.locator("button[data-word=power_elec]").click();
  assert.equal(await page.getByLabel("unit of current").inputValue(), "mA");
  await page.getByLabel("unit of current").selectOption("A");
  await page.getByLabel("unit of the answer").selectOption("W");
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
  assert.ok(await page.getByText("No formula matches.").isVisible());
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
  assert.deepEqual([...new Set(site.asked)].sort(), ["/", "/calculator.css", "/calculator.js", "/engine.js", "/icon.svg", "/index.html",
    "/kestrum-physics.js", "/kestrum-physics.wasm", "/manifest.webmanifest", "/service-worker.js", "/startup.js"]);
  assert.deepEqual(problems, []);
});

test("a search that matches nothing says so, with or without words to offer; Enter opens the first match", async () => {
  const search = page.getByLabel("Search formulas");
  await search.fill("qqqqqqqqqq");
  assert.ok(await page.getByText("No formula matches.").isVisible());
  assert.ok(await page.locator("#search-suggestions").isHidden());
  await search.fill("energy");
  assert.ok(await page.getByText("No formula matches.").isHidden());
  await search.press("Enter");
  assert.equal(await page.locator("#formula-title").textContent(), "Kinetic Energy (KE = \u00BDmv\u00B2)");
  assert.equal(await page.evaluate(() => document.activeElement.labels?.[0]?.textContent), "mass");
  await search.fill("");
});

// axe-core's checks, run in the page (its own script evaluated there, which the
// page's Content-Security-Policy does not govern).
const axeSource = readFileSync(createRequire(join(process.env.KESTRUM_TEST_TOOLS, "package.json")).resolve("axe-core/axe.min.js"), "utf8");
async function axeViolations() {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document)).violations.map(
    (violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`));
}

test("axe-core finds nothing at 360 and 1280 pixels, light and dark, in every state", async () => {
  const states = {
    initial: async () => openPage(),
    "after help": async () => ask("help"),
    "after list optics": async () => ask("list optics"),
    "with a formula chosen": async () => page.locator("button[data-word=snells_law]").click(),
  };
  const found = [];
  for (const width of [360, 1280]) {
    await page.setViewportSize({ width, height: 900 });
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      for (const [state, reach] of Object.entries(states)) {
        await reach();
        for (const violation of await axeViolations()) found.push(`${width} px, ${scheme}, ${state}: ${violation}`);
      }
    }
  }
  await page.emulateMedia({ colorScheme: "light" });
  await page.setViewportSize({ width: 1280, height: 900 });
  assert.deepEqual(found, []);
});

test("at 1280 pixels the formula list fills the width, and sits beside the chosen formula", async () => {
  await openPage();
  const box = (selector) => page.locator(selector).boundingBox();
  const alone = await box("#categories");
  const main = await box("main");
  assert.ok(alone.width > 0.85 * main.width, `the list is ${alone.width} of ${main.width} px wide`);
  await page.locator("button[data-word=ohms_v]").click();
  // Measured from the top of the page: a click that scrolled the list leaves the sticky formula behind.
  await page.evaluate(() => window.scrollTo(0, 0));
  const [list, formula] = [await box("#categories"), await box("#formula")];
  assert.ok(formula.x > list.x + list.width - 1 && Math.abs(formula.y - list.y) < 5, "the formula is beside the list");
  assert.ok(list.height < 1500, `the list is ${list.height} px tall`);
});

// The page in a browser of its own with a profile of its own, served from a
// copy of the site that `change` may alter, with service workers blocked unless
// asked for (a worker answers from its cache, which the tests' routes never see).
async function freshBrowser({ change, serviceWorkers = "block" } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "kestrum-site-"));
  cpSync(process.env.KESTRUM_SITE_DIR, folder, { recursive: true });
  change?.(folder);
  const server = await serveSite(folder);
  const { context, close } = await launchChromium({ serviceWorkers });
  const fresh = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  fresh.on("pageerror", (error) => errors.push(String(error)));
  return {
    folder, server, context, page: fresh, errors,
    close: async () => {
      await close();
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

test("a command typed before the engine is ready is answered when it is, with no reload", async () => {
  const fresh = await freshBrowser();
  try {
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await fresh.page.route("**/kestrum-physics.wasm", async (route) => {
      await held;
      await route.continue();
    });
    await fresh.page.goto(fresh.server.origin + "/");
    await fresh.page.waitForFunction(() => document.readyState === "complete" || document.getElementById("command"));
    let navigations = 0;
    fresh.page.on("framenavigated", () => ++navigations);
    const command = fresh.page.getByLabel("Command", { exact: true });
    await command.fill("ohms_v 2 50");
    await command.press("Enter");
    assert.match(await fresh.page.locator("#command-answer").textContent(), /still loading/);
    release();
    await fresh.page.waitForSelector("html[data-ready=true]");
    assert.equal(await fresh.page.locator("#command-answer").textContent(), "Voltage = 100.000000 V");
    assert.equal(await command.inputValue(), "ohms_v 2 50");
    assert.equal(navigations, 0);
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

test("a failed load says what happened and what to do, and without JavaScript the page says it needs it", async () => {
  const problem = (fresh) => fresh.page.locator("#load-problem");
  // The module missing: its request answered 404.
  const noModule = await freshBrowser({ change: (folder) => rmSync(join(folder, "kestrum-physics.wasm")) });
  try {
    await noModule.page.goto(noModule.server.origin + "/");
    await noModule.page.waitForSelector("html[data-ready=failed]");
    assert.match(await problem(noModule).textContent(),
                 /^The calculator could not start: its engine did not load \(.*kestrum-physics\.wasm answered 404.*\)\. Check the connection and reload the page/);
    assert.equal(await problem(noModule).getAttribute("role"), "alert");
  } finally {
    await noModule.close();
  }
  // A script missing: nothing of the calculator runs, the first script says so.
  const noScript = await freshBrowser({ change: (folder) => rmSync(join(folder, "engine.js")) });
  try {
    await noScript.page.goto(noScript.server.origin + "/");
    await noScript.page.waitForSelector("html[data-ready=failed]");
    assert.match(await problem(noScript).textContent(), /^The calculator could not start: one of its scripts did not load\./);
  } finally {
    await noScript.close();
  }
  const { context: noJs, close } = await launchChromium({ javaScriptEnabled: false });
  try {
    const off = noJs.pages()[0] ?? (await noJs.newPage());
    await off.goto(site.origin + "/");
    assert.match(await off.locator("noscript").evaluate((element) => element.textContent), /This calculator needs JavaScript/);
  } finally {
    await close();
  }
});

test("two tabs share one history, and a full storage drops the oldest commands instead of failing", async () => {
  const fresh = await freshBrowser();
  try {
    const [first, second] = [fresh.page, await fresh.context.newPage()];
    const askIn = async (tab, line) => {
      await tab.getByLabel("Command", { exact: true }).fill(line);
      await tab.getByLabel("Command", { exact: true }).press("Enter");
    };
    const back = async (tab, steps) => {
      const command = tab.getByLabel("Command", { exact: true });
      await command.fill("");
      const seen = [];
      for (let i = 0; i < steps; ++i) {
        await command.press("ArrowUp");
        seen.push(await command.inputValue());
      }
      return seen;
    };
    for (const tab of [first, second]) {
      await tab.goto(fresh.server.origin + "/");
      await tab.waitForSelector("html[data-ready=true]");
    }
    await askIn(first, "velocity 100 5");
    await askIn(second, "ohms_v 2 50");
    await askIn(first, "work 50 10");
    assert.deepEqual(await back(first, 3), ["work 50 10", "ohms_v 2 50", "velocity 100 5"]);
    assert.deepEqual(await back(second, 3), ["work 50 10", "ohms_v 2 50", "velocity 100 5"]);

    // Storage all but full: an oversized command cannot be kept, yet the later ones are.
    await first.evaluate(() => {
      localStorage.setItem("reserve", "x".repeat(2000));
      let filler = "x".repeat(1 << 20);
      for (let i = 0; ; ++i) {
        try {
          localStorage.setItem(`filler-${i}`, filler);
        } catch {
          if (filler.length < 64) break;
          filler = filler.slice(0, filler.length >> 1);
        }
      }
      localStorage.removeItem("reserve");  // room for a few commands, not for 40 000 characters
    });
    await askIn(first, "x ".repeat(20000));
    await askIn(first, "momentum 5 12");
    await askIn(first, "torque 20 0.5");
    await first.reload();
    await first.waitForSelector("html[data-ready=true]");
    const kept = await back(first, 2);
    assert.deepEqual(kept, ["torque 20 0.5", "momentum 5 12"]);
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

test("after one visit the page reloads offline and can be installed; a changed site is taken up", async () => {
  const fresh = await freshBrowser({ serviceWorkers: "allow" });
  try {
    const { page: tab, context: browser, server } = fresh;
    await tab.goto(server.origin + "/");
    await tab.waitForSelector("html[data-ready=true]");
    await tab.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await browser.newCDPSession(tab);
    assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(fresh.folder, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.start_url, "./");

    await browser.setOffline(true);
    const askedBefore = server.asked.length;
    await tab.reload();
    await tab.waitForSelector("html[data-ready=true]");
    await tab.getByLabel("Command", { exact: true }).fill("hubble 3.086e24");
    await tab.getByLabel("Command", { exact: true }).press("Enter");
    assert.equal(await tab.locator("#command-answer").textContent(), "Recession Velocity = 6.789200e+06 m/s");
    assert.equal(server.asked.length, askedBefore);
    await browser.setOffline(false);

    // The site changes as a new build changes it: a file and the worker's version.
    writeFileSync(join(fresh.folder, "calculator.css"), readFileSync(join(fresh.folder, "calculator.css"), "utf8") +
                  "\nbody { --changed: 1; }\n");
    const worker = join(fresh.folder, "service-worker.js");
    writeFileSync(worker, readFileSync(worker, "utf8").replace(/const VERSION = "[^"]*"/, 'const VERSION = "changed"'));
    const changed = () => tab.evaluate(() => getComputedStyle(document.body).getPropertyValue("--changed").trim());
    await tab.reload();  // the browser finds the new worker, which installs and takes over
    // The new worker keeps its files under its version's name, and drops the old.
    const caches = () => tab.evaluate(() => caches.keys());
    for (const start = Date.now(); (await caches()).join() !== "kestrum-physics-changed"; ) {
      assert.ok(Date.now() - start < 15000, `the caches are ${await caches()}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await tab.reload();
    await tab.waitForSelector("html[data-ready=true]");
    assert.equal(await changed(), "1");
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

test("the page declares a Content-Security-Policy of its own files and WebAssembly only", async () => {
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute("content");
  const directives = Object.fromEntries(policy.split(";").map((part) => part.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
  assert.deepEqual(directives["default-src"], ["'none'"]);
  assert.deepEqual(directives["script-src"], ["'self'", "'wasm-unsafe-eval'"]);
  for (const name of ["connect-src", "style-src", "img-src", "manifest-src", "worker-src"]) assert.deepEqual(directives[name], ["'self'"], name);
  // An inline script is refused, and the engine still answers.
  const ran = await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener("securitypolicyviolation", () => resolve("refused"), { once: true });
    const script = document.createElement("script");
    script.textContent = "window.inlineRan = true";
    document.body.append(script);
    setTimeout(() => resolve(window.inlineRan ? "ran" : "refused"), 500);
  }));
  assert.equal(ran, "refused");
  assert.equal(await ask("ohms_v 2 50"), "Voltage = 100.000000 V");
});
