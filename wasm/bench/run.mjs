// The module's benchmark, not a test: calcPhysics from JavaScript against the
// native call on each of the benchmark's corpora, measured side by side, and the
// page's load in headless Chromium. After `cmake --workflow --preset wasm`:
//   node wasm/bench/run.mjs [BUILD_DIR]        (default build/wasm)
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const root = resolve(process.argv[2] ?? "build/wasm");
const build = join(root, "wasm");
process.env.KESTRUM_TEST_TOOLS ??= join(build, "tests", "tools");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (ratios) => `${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)}x`;

// ---- calcPhysics against CalcPhysics ----------------------------------------
// For each corpus, rounds of a native run and a JavaScript run in turn, so that
// both meet the same load on a shared machine; each side's figure is its median.
const nativeCalls = (repetitions) =>
  JSON.parse(execFileSync(join(build, "native", "kestrum-wasm-native-calls"), [String(repetitions)], { encoding: "utf8" }))
    .corpora;
const { calcPhysics } = await import(pathToFileURL(join(root, "npm", "kestrum-physics.node.js")).href);
const corpora = nativeCalls(1);
const callsPerRepetition = 400000;  // as the native side makes them
let sink = 0;
// As many passes as the native side makes, unless a corpus is so slow that a
// repetition would take more than half a second.
function jsCalls(commands, repetitions) {
  const pilot = process.hrtime.bigint();
  for (const command of commands) sink += calcPhysics(command).length;
  const passTime = Number(process.hrtime.bigint() - pilot);
  const passes = Math.max(1, Math.min(Math.floor(callsPerRepetition / commands.length), Math.floor(5e8 / passTime)));
  const perCall = [];
  for (let r = 0; r < repetitions; ++r) {
    const start = process.hrtime.bigint();
    for (let pass = 0; pass < passes; ++pass) for (const command of commands) sink += calcPhysics(command).length;
    perCall.push(Number(process.hrtime.bigint() - start) / (passes * commands.length));
  }
  return median(perCall);
}
for (const { commands } of corpora) jsCalls(commands, 2);  // past the engine's baseline compilers
const rounds = corpora.map(() => ({ native: [], js: [], ratio: [] }));
for (let round = 0; round < 9; ++round) {
  const native = nativeCalls(3);
  corpora.forEach(({ commands }, i) => {
    const jsTime = jsCalls(commands, 3);
    rounds[i].native.push(native[i].nanosecondsPerCall);
    rounds[i].js.push(jsTime);
    rounds[i].ratio.push(jsTime / native[i].nanosecondsPerCall);
  });
}
console.log(`calcPhysics (node) against native CalcPhysics, medians of ${rounds[0].ratio.length} rounds${sink > 0 ? "" : "?"}:`);
corpora.forEach(({ name, commands }, i) => {
  console.log(`  ${(name + ",").padEnd(15)} ${String(commands.length).padStart(2)} commands: native ${median(rounds[i].native).toFixed(1).padStart(6)} ns, ` +
              `calcPhysics ${median(rounds[i].js).toFixed(1).padStart(6)} ns per call, ${median(rounds[i].ratio).toFixed(2)}x native ` +
              `(rounds ${range(rounds[i].ratio)})`);
});
const { commands } = corpora[0];  // the mixed corpus, for the browser's figure
const passes = Math.floor(callsPerRepetition / commands.length);

// ---- The page's load --------------------------------------------------------
const { launchChromium } = await import("../tests/chromium.mjs");
const { serveSite } = await import("../tests/site_server.mjs");
const site = await serveSite(join(root, "site"));
const { context, close } = await launchChromium();
const page = context.pages()[0] ?? (await context.newPage());
// Every load fetches every file again from the local server, as a first visit does:
const cdp = await context.newCDPSession(page);
await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
await cdp.send("Network.setBypassServiceWorker", { bypass: true });  // nor is it served by the worker
// The same calls in the browser's JavaScript, in rounds with native runs as above.
const browserCalls = (repetitions) => page.evaluate(async ({ commands, passes, repetitions }) => {
  const { calcPhysics } = await import("./kestrum-physics.js");
  const perCall = [];
  let sink = 0;
  for (let r = 0; r < repetitions; ++r) {
    const start = performance.now();
    for (let pass = 0; pass < passes; ++pass) for (const command of commands) sink += calcPhysics(command).length;
    perCall.push((performance.now() - start) * 1e6 / (passes * commands.length));
  }
  return sink > 0 ? perCall.sort((a, b) => a - b)[Math.floor(repetitions / 2)] : NaN;
}, { commands, passes, repetitions });
await page.goto(site.origin + "/", { waitUntil: "load" });
await browserCalls(2);
const browserRounds = { browser: [], ratio: [] };
for (let round = 0; round < 9; ++round) {
  const nativeTime = nativeCalls(3)[0].nanosecondsPerCall;
  const browserTime = await browserCalls(3);
  browserRounds.browser.push(browserTime);
  browserRounds.ratio.push(browserTime / nativeTime);
}
console.log(`  calcPhysics (Chromium) ${median(browserRounds.browser).toFixed(1)} ns per call, ` +
            `${median(browserRounds.ratio).toFixed(2)}x native (${browserRounds.ratio.length} rounds, ${range(browserRounds.ratio)})`);

const loads = [];
for (let i = 0; i < 11; ++i) {
  await page.goto(site.origin + "/", { waitUntil: "load" });
  await page.waitForSelector("html[data-ready=true]");
  loads.push(await page.evaluate(() => {
    const [navigation] = performance.getEntriesByType("navigation");
    const [ready] = performance.getEntriesByName("kestrum-ready");
    return { interactive: navigation.domInteractive, loaded: navigation.loadEventEnd, ready: ready.startTime };
  }));
}
await close();
await site.close();
const of = (key) => median(loads.map((load) => load[key])).toFixed(1);
console.log(`page load, median of ${loads.length}, ms from navigation start:`);
const readyRange = loads.map((load) => load.ready);
console.log(`  DOM interactive ${of("interactive")}, load event end ${of("loaded")}, calculator ready ${of("ready")} ` +
            `(${Math.min(...readyRange).toFixed(1)}-${Math.max(...readyRange).toFixed(1)})`);
