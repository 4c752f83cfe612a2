// Runs a WASI command module under node, as the emulator CTest and GoogleTest's
// discovery start the wasm32-wasi test programs with:
//   node wasm32-wasi-run.mjs PROGRAM.wasm [ARGUMENTS...]
// The program sees the arguments, the environment, and the file system: the
// working folder as "." and every absolute path as itself. Its exit status is node's.
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: "preview1",
  args: [program, ...args],
  env: process.env,
  preopens: { ".": process.cwd(), "/": "/" },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
