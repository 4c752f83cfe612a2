// The packed tarball as one kind of project uses it: installed offline into a
// fresh folder beside a tiny page whose script imports the package, bundled by
// one bundler with its defaults (plus what the package's README says it
// needs), served on 127.0.0.1 and opened in headless Chromium, which must show
// the engine's answers; or type-checked by TypeScript under one module
// resolution. Which one is KESTRUM_CONSUMER's, one of the names of CONSUMERS.
//   KESTRUM_NPM_TARBALL: the packed tarball; KESTRUM_BUNDLER_TOOLS: where
//   bundler_tools.mjs installed the bundlers; KESTRUM_TEST_TOOLS: playwright-core
//   and typescript. Exits 77 (skipped) when the bundlers or Chromium are missing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { pathToFileURL } from "node:url";

const tools = process.env.KESTRUM_BUNDLER_TOOLS;
const toolsRequire = createRequire(join(tools, "package.json"));
const importTool = (name) => import(pathToFileURL(toolsRequire.resolve(name)).href);
const toolBin = (name, bin) => join(tools, "node_modules", name, bin);
const run = (program, args, cwd) => execFileSync(program, args, { cwd, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });

// The answers the page shows once the engine is ready (the count kept by the
// regenerate target, tools/formula_texts.py).
// formulas: begin count
const EXPECTED = "Voltage = 100.000000 V | velocity | 54";
// formulas: end
// What a call made before the engine is ready says, shown before the answers.
const EARLY = "kestrum-physics: the engine is not ready yet: await `ready` before the first call";
const MAIN_JS = `import { calcPhysics, formulas, ready, suggest } from "kestrum-physics";

const answer = document.getElementById("answer");
let early = "answered";
try {
  calcPhysics("ohms_v 2 50");
} catch (error) {
  early = error.message;
}
ready.then(
  () => (answer.textContent = [early, calcPhysics("ohms_v 2 50"), suggest("veloctiy").join(), formulas().length].join(" | ")),
  (error) => (answer.textContent = "failed: " + error.message),
);
`;
const page = (script, type = "module") => `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>consumer</title>
<script type="${type}" src="${script}" defer></script></head>
<body><output id="answer">loading</output></body></html>
`;

// Vite: the page at the project's root. The dev server pre-bundles the package
// unless told not to, and a pre-bundled copy no longer finds the .wasm beside
// it: the README's one line of configuration excludes it.
const VITE_CONFIG = "export default { optimizeDeps: { exclude: [\"kestrum-physics\"] } };\n";
function viteProject(folder) {
  writeFileSync(join(folder, "main.js"), MAIN_JS);
  writeFileSync(join(folder, "index.html"), page("./main.js"));
  writeFileSync(join(folder, "vite.config.js"), VITE_CONFIG);
}
const viteBuild = (vite) => ({
  bundle(folder) {
    viteProject(folder);
    run(process.execPath, [toolBin(vite, "bin/vite.js"), "build", "--logLevel", "warn"], folder);
    return { served: join(folder, "dist") };
  },
});
const viteDev = (vite) => ({
  async bundle(folder) {
    viteProject(folder);
    const { createServer } = await import(pathToFileURL(join(tools, "node_modules", vite, "dist/node/index.js")).href);
    const server = await createServer({ root: folder, logLevel: "warn", server: { host: "127.0.0.1", port: 0 } });
    await server.listen();
    return { url: server.resolvedUrls.local[0], close: () => server.close() };
  },
});

// TypeScript: code using every export, checked strictly under one resolution.
const typeScript = (moduleResolution, module, file) => ({
  needsBrowser: false,
  bundle(folder) {
    writeFileSync(join(folder, file), [
      'import { calcPhysics, formulas, listing, ready, suggest, type Formula } from "kestrum-physics";',
      "await ready;",
      'const answer: string = calcPhysics("ohms_v 2 50");',
      "const rows: readonly Formula[] = formulas();",
      'const words: string[] = [...suggest("veloctiy"), ...suggest("lisst", ["list"]), ...listing("ohm")];',
      "// @ts-expect-error: a command is a string",
      "calcPhysics(42);",
      "console.log(answer, rows[0].valueNames, words);",
      "export {};",
    ].join("\n"));
    const tsc = join(process.env.KESTRUM_TEST_TOOLS, "node_modules", "typescript", "bin", "tsc");
    let printed = "";
    try {
      printed = run(process.execPath, [tsc, "--noEmit", "--strict", "--target", "es2022", "--module", module,
                                       "--moduleResolution", moduleResolution, file], folder);
    } catch (error) {
      printed = error.stdout + error.stderr;
    }
    assert.equal(printed, "");
    return {};
  },
});

const CONSUMERS = {
  "vite5-build": viteBuild("vite5"),
  "vite5-dev": viteDev("vite5"),
  "vite6-build": viteBuild("vite6"),
  "vite6-dev": viteDev("vite6"),
  "vite-build": viteBuild("vite"),
  "vite-dev": viteDev("vite"),
  webpack: {
    async bundle(folder) {
      const { default: webpack } = await importTool("webpack");
      const dist = join(folder, "dist");
      writeFileSync(join(folder, "main.js"), MAIN_JS);
      const stats = await new Promise((resolve, reject) =>
        webpack({ mode: "production", context: folder, entry: "./main.js", output: { path: dist } },
                (error, result) => (error ? reject(error) : resolve(result))));
      assert.deepEqual(stats.toJson({ all: false, errors: true, warnings: true }).errors, []);
      writeFileSync(join(dist, "index.html"), page("./main.js", "text/javascript"));
      return { served: dist };
    },
  },
  // esbuild does not follow new URL(..., import.meta.url): the README says to
  // copy the .wasm beside the bundle, as done here.
  esbuild: {
    bundle(folder) {
      const dist = join(folder, "dist");
      writeFileSync(join(folder, "main.js"), MAIN_JS);
      run(toolBin("esbuild", "bin/esbuild"), ["main.js", "--bundle", "--format=esm", "--platform=browser",
                                               "--outdir=dist", "--log-level=warning"], folder);
      cpSync(join(folder, "node_modules", "kestrum-physics", "kestrum-physics.wasm"), join(dist, "kestrum-physics.wasm"));
      writeFileSync(join(dist, "index.html"), page("./main.js"));
      return { served: dist };
    },
  },
  rollup: {
    bundle(folder) {
      writeFileSync(join(folder, "main.js"), MAIN_JS);
      writeFileSync(join(folder, "rollup.config.mjs"), [
        `import { nodeResolve } from ${JSON.stringify(toolsRequire.resolve("@rollup/plugin-node-resolve"))};`,
        `import commonjs from ${JSON.stringify(toolsRequire.resolve("@rollup/plugin-commonjs"))};`,
        `import { importMetaAssets } from ${JSON.stringify(toolsRequire.resolve("@web/rollup-plugin-import-meta-assets"))};`,
        "export default { input: 'main.js', output: { dir: 'dist', format: 'es' },",
        "  plugins: [nodeResolve({ browser: true }), commonjs(), importMetaAssets()] };",
      ].join("\n"));
      run(toolBin("rollup", "dist/bin/rollup"), ["-c", "--silent"], folder);
      writeFileSync(join(folder, "dist", "index.html"), page("./main.js"));
      return { served: join(folder, "dist") };
    },
  },
  parcel: {
    bundle(folder) {
      writeFileSync(join(folder, "main.js"), MAIN_JS);
      writeFileSync(join(folder, "index.html"), page("./main.js"));
      run(process.execPath, [toolBin("parcel", "lib/bin.js"), "build", "index.html", "--dist-dir", "dist", "--no-autoinstall",
                             "--log-level", "warn", "--cache-dir", join(folder, ".parcel-cache")], folder);
      return { served: join(folder, "dist") };
    },
  },
  "typescript-bundler": typeScript("bundler", "es2022", "use.ts"),
  "typescript-node16": typeScript("node16", "node16", "use.mts"),
  "typescript-nodenext": typeScript("nodenext", "nodenext", "use.mts"),
};

const name = process.env.KESTRUM_CONSUMER;
const consumer = CONSUMERS[name];
if (consumer === undefined) throw new Error(`KESTRUM_CONSUMER must be one of ${Object.keys(CONSUMERS).join(", ")}`);
if (!existsSync(join(tools, "installed-lock.json"))) {
  console.log(`SKIP: the bundlers are not installed in ${tools} (see wasm.bundler_tools)`);
  process.exit(77);
}
const needsBrowser = consumer.needsBrowser ?? true;
if (needsBrowser) {
  try {
    execFileSync("sh", ["-c", `command -v "${process.env.KESTRUM_CHROMIUM ?? "chromium"}"`], { stdio: "ignore" });
  } catch {
    console.log("SKIP: chromium is not installed, and this consumer's page must be opened in it");
    process.exit(77);
  }
}

const folder = mkdtempSync(join(tmpdir(), `kestrum-${name}-`));
after(() => rmSync(folder, { recursive: true, force: true }));

test(`${name}: a project with the packed tarball installed offline ${needsBrowser ? "shows the engine's answers" : "type-checks"}`, async () => {
  writeFileSync(join(folder, "package.json"), JSON.stringify({ name: "consumer", private: true, type: "module" }));
  run("npm", ["install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", "--cache", join(folder, ".npm-cache"),
              process.env.KESTRUM_NPM_TARBALL], folder);
  const built = await consumer.bundle(folder);
  if (!needsBrowser) return;

  const { launchChromium } = await import("./chromium.mjs");
  const { serveSite } = await import("./site_server.mjs");
  const site = built.served === undefined ? undefined : await serveSite(built.served);
  const { context, close } = await launchChromium();
  try {
    const browserPage = context.pages()[0] ?? (await context.newPage());
    const problems = [];
    browserPage.on("pageerror", (error) => problems.push(String(error)));
    await browserPage.goto(site ? `${site.origin}/` : built.url);
    await browserPage.waitForFunction(() => document.getElementById("answer")?.textContent !== "loading", null,
                                      { timeout: 20000 });
    assert.equal(await browserPage.locator("#answer").textContent(), `${EARLY} | ${EXPECTED}`);
    assert.deepEqual(problems, []);
  } finally {
    await close();
    await site?.close();
    await built.close?.();
  }
});
