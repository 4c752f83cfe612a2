// Kestrum Calculator Physics in JavaScript: the engine's own C++ compiled to
// WebAssembly, so every answer is the library's, byte for byte. This file is
// the part every entry shares: the calls over an instance of the module. It
// fetches and reads nothing itself: the browser entry instantiates the module
// from its URL and Node's entries from its file, then attach the instance.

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

// The instance's exports and what the calls keep of them; unset until attach().
let engine;
let commandInput, commandUnits, utf8Input, utf8Bytes, lastText, lastKept;
let failure;  // why the module could not be made ready, once known
const utf8Decoder = new TextDecoder();
const utf8Encoder = new TextEncoder();

// What the module imports, for an entry to instantiate it with.
export const imports = { wasi_snapshot_preview1: wasiCalls };

// Makes the calls use `instance`, an instance of kestrum-physics.wasm made with `imports`.
export function attach(instance) {
  engine = instance.exports;
  memory = engine.memory;
  engine._initialize();
  commandInput = engine.kestrum_command_input() >>> 1;  // in UTF-16 units
  commandUnits = engine.kestrum_command_units();
  utf8Input = engine.kestrum_utf8_input();
  utf8Bytes = engine.kestrum_utf8_bytes();
  lastText = engine.kestrum_last_text() >>> 2;  // [address, length], in 32-bit words
  lastKept = engine.kestrum_last_kept() >>> 2;  // [lead key, units, tail key, units] of the parts kept
  refreshViews(true);
}

// Records why the module could not be made ready, for every later call to say.
export function fail(error) {
  failure = error;
}

// A call before the module is ready: the caller awaits `ready` first.
function notReady() {
  if (failure !== undefined) return new Error(`kestrum-physics: the engine could not be loaded: ${failure.message}`, { cause: failure });
  return new Error("kestrum-physics: the engine is not ready yet: await `ready` before the first call");
}

// Views of the memory, the UTF-8 input's among them (making a view costs as
// much as encoding a long command into it). Growing the memory detaches them,
// which leaves their length 0: they are made again before each use that finds
// them so.
let units = new Uint16Array(0);
let words = new Uint32Array(0);
let utf8Room = new Uint8Array(0);
function refreshViews(always = false) {
  if (units.length === 0 || always) {
    units = new Uint16Array(memory.buffer);
    words = new Uint32Array(memory.buffer);
    utf8Room = new Uint8Array(memory.buffer, utf8Input, utf8Bytes);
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
  return utf8Encoder.encodeInto(text, utf8Room).written;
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

// The parts of answers that are the same every time, made strings once and
// kept under the keys the module gives them: a result's lead ("Voltage = ",
// one per row), the whole of an answer fixed by its kind, the frame around an
// unknown word. An answer then crosses only its other units: a result from its
// first number on, an unknown formula's word.
//
// They are kept in a table of open addressing (linear probing, the slot from a
// multiplicative hash of the key), which is found a few nanoseconds sooner
// than a Map's entry. A slot holds its key plus 1, so that 0 marks it empty
// whatever the keys; past half full (a few keys a row fill a tenth of it) a
// new part is made each time instead of kept, so a probe always ends.
const KEPT_SLOTS = 1024;
const keptKeys = new Uint32Array(KEPT_SLOTS);
const keptParts = new Array(KEPT_SLOTS).fill("");
let keptCount = 0;
function keptPart(key, at, n) {
  const stored = (key + 1) >>> 0;
  let slot = Math.imul(stored, 0x9E3779B1) >>> 22;  // the top 10 bits: one of the 1024 slots
  for (let found = keptKeys[slot]; found !== 0; found = keptKeys[slot]) {
    if (found === stored) return keptParts[slot];
    slot = (slot + 1) & (KEPT_SLOTS - 1);
  }
  const part = answerText(units, at, n);
  if (keptCount < KEPT_SLOTS / 2) {
    keptKeys[slot] = stored;
    keptParts[slot] = part;
    ++keptCount;
  }
  return part;
}

// From this many units on, a command crosses as UTF-8 through TextEncoder,
// whose fixed cost (about 70 ns) a loop of two units a store has spent by then.
const LONG_COMMAND = 64;

// A long command's call: the text the library reads (its first command-units
// units), as UTF-8 when it is well-formed UTF-16 and so survives the trip.
function calcLong(command) {
  const text = command.length > commandUnits ? command.slice(0, commandUnits) : command;
  if (!text.isWellFormed()) return engine.kestrum_calc(writeCommand(command, "the command"));
  return engine.kestrum_calc_utf8(writeUtf8(text));
}

export function calcPhysics(command) {
  if (engine === undefined) throw notReady();
  const address = (typeof command === "string" && command.length > LONG_COMMAND
    ? calcLong(command)
    : engine.kestrum_calc(writeCommand(command, "the command"))) >>> 1;
  refreshViews();
  const length = words[lastText + 1];
  const leadUnits = words[lastKept + 1];
  if (leadUnits === 0) return answerText(units, address, length);
  const lead = keptPart(words[lastKept], address, leadUnits);
  if (leadUnits === length) return lead;
  const tailUnits = words[lastKept + 3];
  const middle = answerText(units, address + leadUnits, length - leadUnits - tailUnits);
  return tailUnits === 0 ? lead + middle : lead + middle + keptPart(words[lastKept + 2], address + length - tailUnits, tailUnits);
}

// Own words beyond this many UTF-8 bytes in all are refused rather than risk
// the module's memory.
const MOST_OWN_WORD_BYTES = 1 << 20;

export function suggest(word, ownWords = []) {
  if (engine === undefined) throw notReady();
  if (!Array.isArray(ownWords) || !ownWords.every((own) => typeof own === "string"))
    throw new TypeError("kestrum-physics: the own words must be an array of strings");
  const length = writeCommand(word, "the word");
  // The words' UTF-8 lengths, then their bytes, in room the module makes for them.
  const encoded = ownWords.map((own) => utf8Encoder.encode(own));
  const bytes = encoded.reduce((sum, own) => sum + own.length, 4 * encoded.length);
  if (bytes - 4 * encoded.length > MOST_OWN_WORD_BYTES)
    throw new RangeError(`kestrum-physics: the own words take more than ${MOST_OWN_WORD_BYTES} bytes of UTF-8`);
  if (encoded.length > 0) {
    const at = engine.kestrum_words_input(bytes);
    const room = new Uint8Array(memory.buffer, at, bytes);
    const lengths = new Uint32Array(memory.buffer, at, encoded.length);
    let offset = 4 * encoded.length;
    encoded.forEach((own, i) => {
      lengths[i] = own.length;
      room.set(own, offset);
      offset += own.length;
    });
  }
  const count = engine.kestrum_suggestions(length, encoded.length);
  refreshViews();
  const pairs = words[lastText] >>> 2;
  const suggested = [];
  for (let i = 0; i < count; ++i)
    suggested.push(utf8Decoder.decode(new Uint8Array(memory.buffer, words[pairs + 2 * i], words[pairs + 2 * i + 1])));
  return suggested;
}

let rows;
export function formulas() {
  if (engine === undefined) throw notReady();
  if (rows === undefined) {
    engine.kestrum_formulas();
    rows = Object.freeze(lines(lastUtf8()).map((line) => {
      const [word, valueNames, category, listingLabel, referenceLine, quantities, units, resultQuantity, resultUnit] =
        line.split("\t");
      return Object.freeze({
        word, valueNames: Object.freeze(valueNames.split(" ")), category, listingLabel, referenceLine,
        valueQuantities: Object.freeze(quantities.split("|")), valueUnits: Object.freeze(units.split(" ")),
        resultQuantity, resultUnit,
      });
    }));
  }
  return rows;
}

export function listing(term = "") {
  if (engine === undefined) throw notReady();
  if (typeof term !== "string") throw new TypeError(`kestrum-physics: the term must be a string, not ${typeof term}`);
  const count = engine.kestrum_listing(term === "" ? 0 : writeUtf8(term));
  return count === 0 ? [] : lines(lastUtf8());
}

// A value for evaluate(): a number as the text that reads back as the same
// double (an infinity as a decimal too large for one), or a number with its
// unit as typed ("2mA", "50kohm", "36km/h").
function valueText(value, i) {
  if (typeof value === "number") {
    if (Number.isNaN(value)) throw new RangeError(`kestrum-physics: value ${i + 1} is NaN, which no command can carry`);
    if (!Number.isFinite(value)) return value > 0 ? "1e999" : "-1e999";
    return Object.is(value, -0) ? "-0" : String(value);
  }
  if (typeof value !== "string") throw new TypeError(`kestrum-physics: value ${i + 1} must be a number or a string, not ${typeof value}`);
  if (value === "" || /[\s]/.test(value))
    throw new RangeError(`kestrum-physics: value ${i + 1} ('${value}') must be a number with its unit and no space, such as '2mA'`);
  return value;
}

export function evaluate(word, ...values) {
  if (engine === undefined) throw notReady();
  if (typeof word !== "string") throw new TypeError(`kestrum-physics: the word must be a string, not ${typeof word}`);
  let unit = "";
  const last = values.at(-1);
  if (last !== null && typeof last === "object") {
    values = values.slice(0, -1);
    if (last.unit !== undefined) {
      if (typeof last.unit !== "string") throw new TypeError("kestrum-physics: the unit must be a string");
      unit = last.unit;
    }
  }
  const command = [word, ...values.map(valueText)].join(" ");
  refreshViews();
  const written = utf8Encoder.encodeInto(command, utf8Room).written;
  const unitWritten = utf8Encoder.encodeInto(unit, utf8Room.subarray(written)).written;
  const outcome = engine.kestrum_calc_with_units(written, unitWritten);
  const text = lastUtf8();
  if (outcome !== 0) throw new RangeError(`kestrum-physics: ${text}`);
  const result = engine.kestrum_units_result();
  const view = new DataView(memory.buffer);
  const value = view.getFloat64(result, true);
  const unitText = utf8Decoder.decode(new Uint8Array(memory.buffer, view.getUint32(result + 8, true), view.getUint32(result + 12, true)));
  return Object.freeze({ value, unit: unitText, text });
}
