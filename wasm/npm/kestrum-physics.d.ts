// Types of kestrum-physics: the Kestrum Calculator Physics engine in WebAssembly.

/**
 * Resolves once the engine's module is instantiated; the calls below throw an
 * `Error` before that. In Node it is resolved already when the import is done;
 * in a browser the module is fetched from beside the package's script, so
 * `await ready` (or `ready.then(...)`) before the first call. Rejects, and the
 * calls then throw, when the module cannot be fetched or instantiated.
 */
export const ready: Promise<void>;

/**
 * The text the library's `CalcPhysics` answers to `command`, a formula word and
 * its values separated by spaces or tabs: the result (`"ohms_v 2 50"` answers
 * `"Voltage = 100.000000 V"`), the formula's usage text, or a fixed message.
 * `"help"` and `"help WORD"` are answered in one line, as the library answers them.
 * @throws {TypeError} when `command` is not a string.
 */
export function calcPhysics(command: string): string;

/**
 * The words the command-line tool's "Did you mean" hint names for a command
 * whose word it does not know: every formula word (and "help") fewest edits
 * away, at most two, in catalogue order; empty when none is that close, and
 * empty when the library knows the word (the tool gives no hint then). ASCII
 * case is ignored. The word is read as a command is: in `"help WORD"` the
 * candidates are for WORD.
 * @param ownWords a front end's own lower-case commands, also candidates, as
 *   many as needed up to 1 MiB of UTF-8 in all.
 * @throws {TypeError} when `word` is not a string or `ownWords` not an array of strings.
 * @throws {RangeError} when `ownWords` take more than 1 MiB of UTF-8.
 */
export function suggest(word: string, ownWords?: readonly string[]): string[];

/** One formula of the catalogue, as the library describes it. */
export interface Formula {
  /** The command word, e.g. `"ohms_v"`. */
  readonly word: string;
  /** The values it takes, in command order, e.g. `["current", "resistance"]`. */
  readonly valueNames: readonly string[];
  /** The category heading, e.g. `"ELECTRICITY"`. */
  readonly category: string;
  /** The category listing's label, e.g. `"Ohm's Law Voltage"`. */
  readonly listingLabel: string;
  /** The reference line, e.g. `"ohms_v current resistance - Ohm's Law Voltage (V = IR)"`. */
  readonly referenceLine: string;
  /** Each value's quantity, in command order, e.g. `["current", "resistance"]`. */
  readonly valueQuantities: readonly string[];
  /** Each value's SI unit, in command order, e.g. `["A", "Ω"]`; `"1"` for a plain number. */
  readonly valueUnits: readonly string[];
  /** The result's quantity, e.g. `"voltage"`. */
  readonly resultQuantity: string;
  /** The result's SI unit, e.g. `"V"`. */
  readonly resultUnit: string;
}

/** A result as `evaluate` gives it. */
export interface Evaluation {
  /** The result's first number, as the library computed it, in `unit`. */
  readonly value: number;
  /** The unit of `value`: the one asked for, or the formula's SI unit. */
  readonly unit: string;
  /** The result's text, as the library writes it (in the unit asked for, if any). */
  readonly text: string;
}

/**
 * The formula `word` over `values`: numbers in the values' SI units, or strings
 * of a number with its unit and no space (`"2mA"`, `"50kohm"`, `"36km/h"`,
 * `"25degC"`), each converted to its value's unit as the tool's `--units`
 * reads it; a last argument `{ unit: "mV" }` asks for the result in that unit.
 * @throws {TypeError} when `word` is not a string or a value neither a number nor a string.
 * @throws {RangeError} when a value's unit is unknown or of another quantity
 *   (the message names the value), the unit asked for does not fit the result,
 *   or the library does not answer with a result (unknown word, wrong number of values).
 */
export function evaluate(word: string, ...values: Array<number | string | { unit?: string }>): Evaluation;

/** All 54 formulas, in the order of the category listing. */
export function formulas(): readonly Formula[];

/**
 * The category listing's lines, as the tool prints them: the whole listing, or
 * with a term the formula lines that contain it (ASCII case ignored) under their
 * category headings. Empty when no formula line contains the term.
 */
export function listing(term?: string): string[];
