// Kestrum Calculator Physics for browsers and bundlers. The module is fetched
// from beside this file (new URL(..., import.meta.url), the form bundlers find
// and copy an asset by) and instantiated in the background: the calls work
// once `ready` has resolved. No top-level await, so that every bundler's
// default target builds it, and nothing here is Node's.
import { attach, fail, imports } from "./engine.js";

export { calcPhysics, evaluate, formulas, listing, suggest } from "./engine.js";

async function instantiate(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} answered ${response.status} ${response.statusText}`.trim());
  // Streaming compilation needs the server to name the type; any server will do without it.
  if (response.headers.get("content-type")?.startsWith("application/wasm"))
    return (await WebAssembly.instantiateStreaming(response, imports)).instance;
  return (await WebAssembly.instantiate(await response.arrayBuffer(), imports)).instance;
}

export const ready = instantiate(new URL("./kestrum-physics.wasm", import.meta.url)).then(attach, (error) => {
  fail(error);
  throw error;
});
