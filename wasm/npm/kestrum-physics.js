// Kestrum Calculator Physics in JavaScript: the engine compiled to WebAssembly.
// The module is compiled and instantiated when this file is imported (top-level
// await), so every function is ready to call at once.

const wasmUrl = new URL("./kestrum-physics.wasm", import.meta.url);

async function compileModule() {
  if (wasmUrl.protocol === "file:") {
    const { readFile } = await import("node:fs/promises");
    return WebAssembly.compile(await readFile(wasmUrl));
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`kestrum-physics: ${wasmUrl} answered ${response.status}`);
  // Streaming compilation needs the server to name the type; any server will do without it.
  if (response.headers.get("content-type")?.startsWith("application/wasm")) return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The three WASI calls the C library links in. Only its diagnostics on the
// standard streams ever use them (the engine itself writes no file): they go
// to the console.
const WASI_ERRNO_BADF = 8;
let memory;
const wasiCalls = {
  fd_write(fd, iovs, iovsLength, writtenAddress) {
    const view = new DataView(memory.buffer);
    const parts = [];
    let written = 0;
    for (let i = 0; i < iovsLength; ++i) {
      const base = view.getUint32(iovs + 8 * i, true);
      const length = view.getUint32(iovs + 8 * i + 4, true);
      parts.push(new Uint8Array(memory.buffer, base, length).slice());
      written += length;
    }
    if (fd !== 1 && fd !== 2) return WASI_ERRNO_BADF;
    const text = new TextDecoder().decode(new Uint8Array(parts.flatMap((part) => [...part])));
    (fd === 1 ? console.log : console.error)(text.replace(/\n$/, ""));
    view.setUint32(writtenAddress, written, true);
    return 0;
  },
  fd_close: () => WASI_ERRNO_BADF,
  fd_seek: () => WASI_ERRNO_BADF,
};

const { exports: engine } = await WebAssembly.instantiate(await compileModule(), {
  wasi_snapshot_preview1: wasiCalls,
});
memory = engine.memory;
engine._initialize();

const commandInput = engine.kestrum_command_input() >>> 1;  // in UTF-16 units
const commandUnits = engine.kestrum_command_units();
const utf8Input = engine.kestrum_utf8_input();
const utf8Bytes = engine.kestrum_utf8_bytes();
const lastText = engine.kestrum_last_text() >>> 2;  // [address, length] in 32-bit words
const utf8 = new TextDecoder();
const utf8Encoder = new TextEncoder();

// Views of the memory; a grown memory detaches them (their length becomes 0).
let units = new Uint16Array(memory.buffer);
let words = new Uint32Array(memory.buffer);
function views() {
  if (units.length === 0) {
    units = new Uint16Array(memory.buffer);
    words = new Uint32Array(memory.buffer);
  }
}

function writeCommand(text) {
  if (typeof text !== "string") throw new TypeError("kestrum-physics: the command must be a string");
  views();
  const length = text.length < commandUnits ? text.length : commandUnits;
  for (let i = 0; i < length; ++i) units[commandInput + i] = text.charCodeAt(i);
  return length;
}

function utf8Text() {
  views();
  return utf8.decode(new Uint8Array(memory.buffer, words[lastText], words[lastText + 1]));
}

function lines(text) {
  return text === "" ? [] : text.split("\n");
}

/**
 * What the library's CalcPhysics answers to `command`: the result
 * ("Voltage = 100.000000 V"), the usage text or a fixed message.
 */
export function calcPhysics(command) {
  const address = engine.kestrum_calc(writeCommand(command)) >>> 1;
  views();
  return String.fromCharCode.apply(null, units.subarray(address, address + words[lastText + 1]));
}

/**
 * The words a user may have meant by `word`, as the command-line tool's
 * "Did you mean" names them: the formula words and "help" fewest edits away
 * (at most two), in catalogue order. Empty when none is that close.
 */
export function suggest(word) {
  if (typeof word !== "string") throw new TypeError("kestrum-physics: the word must be a string");
  engine.kestrum_suggestions(writeCommand(word.replace(/[ \t]/g, "\u0001")), 0);
  return lines(utf8Text());
}
