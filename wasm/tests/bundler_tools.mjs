// Installs the bundlers of the consumer tests from the npm registry, as
// bundlers/package-lock.json pins them, into one folder the consumers all use:
// once per build tree, again only when the lock file changes. Without the
// registry it says so and exits 77, which CTest counts as skipped, as it then
// counts the consumers that need the bundlers.
//   node bundler_tools.mjs FOLDER
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const folder = process.argv[2];
const lock = new URL("./bundlers/package-lock.json", import.meta.url);
const done = join(folder, "installed-lock.json");
if (existsSync(done) && readFileSync(done, "utf8") === readFileSync(lock, "utf8")) {
  console.log(`the bundlers are installed in ${folder}`);
  process.exit(0);
}
mkdirSync(folder, { recursive: true });
copyFileSync(new URL("./bundlers/package.json", import.meta.url), join(folder, "package.json"));
copyFileSync(lock, join(folder, "package-lock.json"));
try {
  execFileSync("npm", ["ci", "--prefer-offline", "--no-audit", "--no-fund", "--loglevel=error"],
               { cwd: folder, stdio: ["ignore", "inherit", "pipe"], encoding: "utf8" });
} catch (error) {
  let reachable = true;
  try {
    execFileSync("npm", ["ping"], { stdio: "ignore", timeout: 30000 });
  } catch {
    reachable = false;
  }
  if (reachable) throw error;
  console.log(`SKIP: the npm registry cannot be reached, so the bundlers cannot be installed:\n${error.stderr}`);
  process.exit(77);
}
copyFileSync(lock, done);
console.log(`the bundlers are installed in ${folder}`);
