// Kestrum Calculator Physics in JavaScript: the engine's own C++ compiled to
// WebAssembly, so every answer is the library's, byte for byte. The module is
// compiled and instantiated while this file is imported (top-level await): its
// functions are ready as soon as the import is.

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
// standard streams could use them (the engine itself writes no file), so they
// go to the console.
const WASI_ERRNO_BADF = 8;
let memory;
const wasiCalls = {
  fd_write(fd, iovs, iovsLength, writtenAddress) {
    if (fd !== 1 && fd !== 2) return WASI_ERRNO_BADF;
    const view = new DataView(memory.buffer);
    let text = "";
    let written = 0;
    const decoder = new TextDecoder();
    for (let i = 0; i < iovsLength; ++i) {
      const base = view.getUint32(iovs + 8 * i, true);
      const length = view.getUint32(iovs + 8 * i + 4, true);
      text += decoder.decode(new Uint8Array(memory.buffer, base, length), { stream: true });
      written += length;
    }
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
const lastText = engine.kestrum_last_text() >>> 2;  // [address, length], in 32-bit words
const lastLead = engine.kestrum_last_lead() >>> 2;  // [address, units] of a result's lead
const utf8Decoder = new TextDecoder();
const utf8Encoder = new TextEncoder();

// Views of the memory. Growing the memory detaches them, which leaves their
// length 0: they are made again before each use that finds them so.
let units = new Uint16Array(memory.buffer);
let words = new Uint32Array(memory.buffer);
function refreshViews() {
  if (units.length === 0) {
    units = new Uint16Array(memory.buffer);
    words = new Uint32Array(memory.buffer);
  }
}

function writeCommand(text, what) {
  if (typeof text !== "string") throw new TypeError(`kestrum-physics: ${what} must be a string, not ${typeof text}`);
  refreshViews();
  // A longer text is refused by the library for its length alone, whatever its end.
  const length = text.length < commandUnits ? text.length : commandUnits;
  // Two units per 32-bit store (little-endian: the first in the low half), which
  // halves the stores; the module aligns the input for it.
  const w = words;
  let i = 0;
  for (let at = commandInput >>> 1; i + 1 < length; i += 2, ++at) w[at] = text.charCodeAt(i) | (text.charCodeAt(i + 1) << 16);
  if (i < length) units[commandInput + i] = text.charCodeAt(i);
  return length;
}

function writeUtf8(text) {
  refreshViews();
  return utf8Encoder.encodeInto(text, new Uint8Array(memory.buffer, utf8Input, utf8Bytes)).written;
}

function lastUtf8() {
  refreshViews();
  return utf8Decoder.decode(new Uint8Array(memory.buffer, words[lastText], words[lastText + 1]));
}

function lines(text) {
  const all = text.split("\n");
  if (all.at(-1) === "") all.pop();
  return all;
}

// The answer's UTF-16 units made into a string. Building it costs as much as the
// call, so it is built in as few String.fromCharCode calls as it can: one per
// sixteen units and one for the rest, which is all of the part of a result that
// follows its lead. That is far cheaper than a TextDecoder or fromCharCode.apply
// on a typed array for texts this short (at most 79 units).
const fromUnits = String.fromCharCode;
function answerText(u, at, n) {
  let text = "";
  for (; n >= 16; at += 16, n -= 16) {
    text += fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                      u[at + 8], u[at + 9], u[at + 10], u[at + 11], u[at + 12], u[at + 13], u[at + 14], u[at + 15]);
  }
  switch (n) {
    case 1: return text + fromUnits(u[at]);
    case 2: return text + fromUnits(u[at], u[at + 1]);
    case 3: return text + fromUnits(u[at], u[at + 1], u[at + 2]);
    case 4: return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3]);
    case 5: return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4]);
    case 6: return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5]);
    case 7: return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6]);
    case 8: return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7]);
    case 9:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8]);
    case 10:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9]);
    case 11:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9], u[at + 10]);
    case 12:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9], u[at + 10], u[at + 11]);
    case 13:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9], u[at + 10], u[at + 11], u[at + 12]);
    case 14:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9], u[at + 10], u[at + 11], u[at + 12], u[at + 13]);
    case 15:
      return text + fromUnits(u[at], u[at + 1], u[at + 2], u[at + 3], u[at + 4], u[at + 5], u[at + 6], u[at + 7],
                             u[at + 8], u[at + 9], u[at + 10], u[at + 11], u[at + 12], u[at + 13], u[at + 14]);
    default: return text;
  }
}

// The leads of the rows' results ("Voltage = "), each read once from the
// module's own row and kept, keyed by where that row's lead lies in its memory:
// a result then crosses only from its first number on.
const leads = new Map();

export function calcPhysics(command) {
  const address = engine.kestrum_calc(writeCommand(command, "the command")) >>> 1;
  refreshViews();
  const length = words[lastText + 1];
  const leadUnits = words[lastLead + 1];
  if (leadUnits === 0) return answerText(units, address, length);
  const leadAddress = words[lastLead];
  let lead = leads.get(leadAddress);
  if (lead === undefined) {
    lead = answerText(units, leadAddress >>> 1, leadUnits);
    leads.set(leadAddress, lead);
  }
  return lead + answerText(units, address + leadUnits, length - leadUnits);
}

export function suggest(word, ownWords = []) {
  const length = writeCommand(word, "the word");
  engine.kestrum_suggestions(length, ownWords.length === 0 ? 0 : writeUtf8(ownWords.join("\n")));
  return lines(lastUtf8());
}

let rows;
export function formulas() {
  if (rows === undefined) {
    engine.kestrum_formulas();
    rows = Object.freeze(lines(lastUtf8()).map((line) => {
      const [word, valueNames, category, listingLabel, referenceLine] = line.split("\t");
      return Object.freeze({ word, valueNames: Object.freeze(valueNames.split(" ")), category, listingLabel, referenceLine });
    }));
  }
  return rows;
}

export function listing(term = "") {
  if (typeof term !== "string") throw new TypeError(`kestrum-physics: the term must be a string, not ${typeof term}`);
  const count = engine.kestrum_listing(term === "" ? 0 : writeUtf8(term));
  return count === 0 ? [] : lines(lastUtf8());
}
