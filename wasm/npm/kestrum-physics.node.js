// Kestrum Calculator Physics for Node as an ES module: the module is read and
// instantiated synchronously while this file is imported, so the calls work at
// once; `ready` is resolved already, for code shared with browsers.
import { readFileSync } from "node:fs";
import { attach, imports } from "./engine.js";

export { calcPhysics, evaluate, formulas, listing, suggest } from "./engine.js";

attach(new WebAssembly.Instance(new WebAssembly.Module(readFileSync(new URL("./kestrum-physics.wasm", import.meta.url))), imports));
export const ready = Promise.resolve();
