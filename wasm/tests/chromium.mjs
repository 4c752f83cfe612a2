// Debian's chromium, headless through playwright-core, in a fresh profile that
// is removed when the browser is closed. The sandbox is left on unless running as root, where
// chromium refuses to start with it.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

// playwright-core is installed for the tests in the build tree (KESTRUM_TEST_TOOLS), from the lock file beside this file.
const { chromium } = createRequire(join(process.env.KESTRUM_TEST_TOOLS, "package.json"))("playwright-core");

export function chromiumPath() {
  return process.env.KESTRUM_CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// Returns the browser context and a function that closes it.
export async function launchChromium(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), "kestrum-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args, ...options,
  });
  const close = async () => {
    await context.close();
    // The browser's last writes into its profile may still be landing.
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  return { context, close };
}
