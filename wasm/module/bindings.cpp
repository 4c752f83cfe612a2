// The module's exports for its JavaScript loader. Texts cross in the module's
// memory: the loader writes a command as UTF-16 (or a term as UTF-8) into an
// input buffer exported here, calls, and reads the answer where the call says.
// Nothing is allocated for a command; the lists (listing, suggestions, rows)
// are built into one reused string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/answer_texts.h"
#include "evaluator/dispatcher.h"
#include "evaluator/formula_catalogue.h"
#include "interface/calc_physics.h"
#include "reference/formula_descriptions.h"
#include "reference/reference_texts.h"
#include "reference/suggestions.h"
#include "units/command_units.h"

// Exported under its own name, so the linker keeps it.
#define KESTRUM_WASM_EXPORT(name) __attribute__((export_name(#name))) name

namespace kestrum::wasm {

namespace {

// A command of more than twice the narrow bound in UTF-16 units narrows to more
// than the bound even if every two units are one surrogate pair (one '?'), so
// the library refuses it whatever follows. The loader therefore copies at most
// this many units and the answer is the same as for the whole string.
constexpr std::size_t kCommandUnits = 2 * (kLongestCommand + 1);
static_assert(kCommandUnits / 2 > kLongestCommand, "a cut command must still be over the bound");

alignas(4) char16_t CommandInput[kCommandUnits + 1];  // the loader writes two units at a time
alignas(8) char Utf8Input[4 * kCommandUnits + 1];  // read eight bytes at a time too

// Where the last call's answer lies, for the loader to read: the address and
// the length (UTF-16 units for an answer, bytes for a UTF-8 text).
struct Span {
  std::uint32_t address;
  std::uint32_t length;
} LastText;

// The parts of the last answer the loader may keep as strings, each under a
// key it is the same for: for a result its lead, the text before the row's
// first number, keyed by the address of the row's UTF-16 lead; for an answer
// fixed by its kind alone (the invalid-format and too-long texts, the help
// line) the whole answer; for an unknown-formula answer the text before the
// echoed word and the text after it. The loader makes a kept part a string once,
// from the answer itself, and then reads only the rest of each answer out of
// the memory. Units 0 where nothing is kept.
struct Kept {
  std::uint32_t lead_key;
  std::uint32_t lead_units;
  std::uint32_t tail_key;
  std::uint32_t tail_units;
} LastKept;

constexpr std::u16string_view kUsagePrefix = u"Usage: ";

// Distinct objects, for keys that are no row's.
const char FixedKeys[4] = {};
enum FixedKey { kWholeInvalid, kWholeTooLong, kWholeHelp, kUnknownPrefix };

std::string TextOut;  // the UTF-8 texts: lines joined by '\n'
std::vector<std::uint32_t> WordsInput;  // a front end's own words, as kestrum_words_input lays them out
std::vector<Span> SuggestedWords;       // where the words suggested lie, in the words input or the rows

std::uint32_t Address(const void *p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

void SetText(const std::string &text) { LastText = {Address(text.data()), static_cast<std::uint32_t>(text.size())}; }

class JoinedLines final : public LineSink {
 public:
  void Line(std::string_view utf8) override {
    TextOut.append(utf8);
    TextOut += '\n';
  }
};

std::u16string_view Command(std::uint32_t units) {
  const std::size_t length = units < kCommandUnits ? units : kCommandUnits;
  CommandInput[length] = 0;
  return {CommandInput, length};
}

std::uint32_t Key(FixedKey key) { return Address(&FixedKeys[key]); }

// Whether the first `count` bytes (a multiple of 8) are all ASCII other than
// NUL, each one UTF-16 unit that narrows to one character. Eight bytes a word
// (SWAR): a byte from 1 to 0x7F keeps its high bit clear both in the word and
// after subtracting 1 from every byte, and only such bytes do (a 0 borrows and
// sets it; 0x80 and above have it), so one test per word decides.
bool OneCharacterPerByte(const unsigned char *bytes, std::size_t count) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
  std::uint64_t high = 0;
  for (std::size_t i = 0; i < count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    high |= (word - kOnes) | word;
  }
  return (high & kHighBits) == 0;
}

// The bytes checked for a command decided over the bound: enough for one more
// character than it may have, in whole words.
constexpr std::size_t kOverTheBound = (kLongestCommand + 1 + 7) / 8 * 8;
static_assert(kOverTheBound <= kCommandUnits, "the check reads only bytes a command can have");

// The answer to a command over the bound, written where Calculate would write
// it but by the library's own refusal, in storage of the module's.
char16_t TooLongAnswer[kestrum::kResultBufferSize];

// The row whose word `text` starts with, up to a space or its end, or null.
const kestrum::FormulaEntry *RowOfFirstWord(std::u16string_view text) {
  char word[kestrum::kLongestName];
  std::size_t length = 0;
  for (const char16_t unit : text) {
    if (unit == u' ') break;
    if (unit >= 0x80 || length == sizeof word) return nullptr;
    word[length++] = static_cast<char>(unit);
  }
  return kestrum::FindFormula(std::string_view(word, length));
}

// A usage text or a reference line, whole, under a key of its row's: odd
// addresses inside the row, which no UTF-16 lead (even) and no other object has.
Kept WholeForRow(const kestrum::WideAnswer &answer, std::size_t skipped, std::uint32_t offset) {
  const kestrum::FormulaEntry *row = RowOfFirstWord(answer.text.substr(skipped));
  if (row == nullptr) return {};
  return {Address(row) + offset, static_cast<std::uint32_t>(answer.text.size()), 0, 0};
}

// What of `answer` the loader may keep, and under which keys.
Kept KeptParts(const kestrum::WideAnswer &answer) {
  const auto whole = [&](FixedKey key) { return Kept{Key(key), std::uint32_t(answer.text.size()), 0, 0}; };
  switch (answer.kind) {
    case kestrum::AnswerKind::Result:
      return {Address(answer.row->layout.wide_lead), static_cast<std::uint32_t>(answer.row->layout.lead_size), 0, 0};
    case kestrum::AnswerKind::InvalidFormat:
      return whole(kWholeInvalid);
    case kestrum::AnswerKind::TooLong:
      return whole(kWholeTooLong);
    case kestrum::AnswerKind::Help:  // the help line, or a formula's reference line
      return std::equal(answer.text.begin(), answer.text.end(), kestrum::kHelpText.begin(), kestrum::kHelpText.end())
                 ? whole(kWholeHelp)
                 : WholeForRow(answer, 0, 3);
    case kestrum::AnswerKind::Usage:  // "Usage: WORD NAMES..."
      return WholeForRow(answer, kUsagePrefix.size(), 1);
    case kestrum::AnswerKind::Unknown:
      return {Key(kUnknownPrefix), std::uint32_t(kestrum::kUnknownPrefix.size()), Address(kestrum::kUnknownSuffix.data()),
              std::uint32_t(kestrum::kUnknownSuffix.size())};
    default:
      return {};
  }
}

// A command with units answered: its result's first number and unit (UTF-8,
// where the last text's span says), for evaluate().
struct UnitsResult {
  double value;
  Span unit;
} LastUnitsResult;
std::string UnitOut;

}  // namespace

}  // namespace kestrum::wasm

using namespace kestrum::wasm;

extern "C" {

// The buffers the loader writes into, and their sizes.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_command_input)() { return Address(CommandInput); }
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_command_units)() { return kCommandUnits; }
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_utf8_input)() { return Address(Utf8Input); }
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_utf8_bytes)() { return sizeof Utf8Input - 1; }
// Where the address and the length of the last text are kept, and those of the
// last answer's lead.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_last_text)() { return Address(&LastText); }
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_last_kept)() { return Address(&LastKept); }

// CalcPhysics on the first `units` units of the command input; the answer, in
// UTF-16, is at the address returned, its length is in the last text and, for a
// result, its lead in the last lead.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_calc)(std::uint32_t units) {
  const kestrum::WideAnswer answer = kestrum::Calculate(Command(units).data());
  LastText = {Address(answer.text.data()), static_cast<std::uint32_t>(answer.text.size())};
  LastKept = KeptParts(answer);
  return LastText.address;
}

// The same for a command written as UTF-8 into the UTF-8 input, `bytes` long,
// as TextEncoder writes a well-formed string: it is decoded into the command
// input first, unit for unit the string's UTF-16. The loader writes long
// commands so, TextEncoder being several times faster at it than a loop.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_calc_utf8)(std::uint32_t bytes) {
  const auto *in = reinterpret_cast<const unsigned char *>(Utf8Input);
  const unsigned char *const end = in + (bytes < sizeof Utf8Input ? bytes : sizeof Utf8Input - 1);
  const std::size_t count = std::size_t(end - in);
  // Decided before any widening: when the command's first bytes are so many
  // ASCII characters, none a NUL (which would end it), it narrows to more than
  // the bound whatever follows, and the library refuses it for that alone.
  if (count >= kOverTheBound && OneCharacterPerByte(in, kOverTheBound)) {
    const kestrum::Evaluation refusal = kestrum::RefuseTooLong(TooLongAnswer);
    LastText = {Address(TooLongAnswer), refusal.length};
    LastKept = {Key(kWholeTooLong), refusal.length, 0, 0};
    return LastText.address;
  }
  // Mostly ASCII: widened by a loop of a known count, which the compiler
  // unrolls, with one test at its end of whether every byte was ASCII.
  if (count <= kCommandUnits) {
    unsigned char any = 0;
    for (std::size_t i = 0; i < count; ++i) {
      any |= in[i];
      CommandInput[i] = char16_t(in[i]);
    }
    if (any < 0x80) return kestrum_calc(static_cast<std::uint32_t>(count));
  }
  std::uint32_t units = 0;
  while (in < end && units < kCommandUnits) {  // the loader writes no more units than that
    const unsigned lead = *in++;
    if (lead < 0x80) {
      CommandInput[units++] = char16_t(lead);
      continue;
    }
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> more);
    for (int i = 0; i < more && in < end; ++i) code = (code << 6) | (*in++ & 0x3F);
    if (code < 0x10000) {
      CommandInput[units++] = char16_t(code);
    } else if (units + 1 < kCommandUnits) {
      CommandInput[units++] = char16_t(0xD800 + ((code - 0x10000) >> 10));
      CommandInput[units++] = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return kestrum_calc(units);
}

// The category listing, or with a term in the UTF-8 input (`bytes` long) the
// lines that contain it under their headings: UTF-8 lines, each ended by '\n'.
// Returns the number of formula lines (every row's, for the whole listing).
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_listing)(std::uint32_t bytes) {
  TextOut.clear();
  JoinedLines lines;
  std::size_t count = kestrum::FormulaDescriptions().size();
  if (bytes == 0)
    kestrum::PrintFormulaCategories(lines);
  else
    count = kestrum::PrintMatchingFormulas(std::string_view(Utf8Input, bytes < sizeof Utf8Input ? bytes : sizeof Utf8Input - 1), lines);
  SetText(TextOut);
  return static_cast<std::uint32_t>(count);
}

// Room for a front end's own words, `bytes` long in all, laid out by the
// loader as their UTF-8 lengths (32-bit words) followed by their UTF-8 bytes.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_words_input)(std::uint32_t bytes) {
  WordsInput.resize((std::size_t(bytes) + 3) / 4);
  return Address(WordsInput.data());
}

// The words that may have been meant by the word of the command in the command
// input that the library does not know, as the tool's hint names them; none
// when the library knows the command's word. The words input holds
// `extra_count` of a front end's own words, candidates too for the command's
// first word. The last text is then the words' [address, length] pairs and
// their number: a word may hold any character, a line break too.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_suggestions)(std::uint32_t units, std::uint32_t extra_count) {
  const std::u16string_view command = Command(units);
  std::vector<std::string_view> extra;
  const char *bytes = reinterpret_cast<const char *>(WordsInput.data() + extra_count);
  for (std::uint32_t i = 0; i < extra_count; ++i) {
    extra.emplace_back(bytes, WordsInput[i]);
    bytes += WordsInput[i];
  }
  SuggestedWords.clear();
  if (kestrum::Calculate(command.data()).kind == kestrum::AnswerKind::Unknown)
    for (const std::string_view word : kestrum::SuggestionsForCommand(command, extra))
      SuggestedWords.push_back({Address(word.data()), static_cast<std::uint32_t>(word.size())});
  LastText = {Address(SuggestedWords.data()), static_cast<std::uint32_t>(SuggestedWords.size())};
  return LastText.length;
}

// Every formula row, one per line in catalogue order, its fields separated by
// tabs: word, value names (single spaces), category heading, listing label,
// reference line, the values' quantities ('|' between) and SI units (single
// spaces), the result's quantity and unit. Returns the number of rows.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_formulas)() {
  TextOut.clear();
  const auto rows = kestrum::FormulaDescriptions();
  for (const kestrum::FormulaDescription &row : rows) {
    for (const std::string_view field : {row.word, row.value_names, row.category, row.listing_label,
                                         row.reference_line, row.value_quantities, row.value_units,
                                         row.result_quantity})
      TextOut.append(field).append("\t");
    TextOut.append(row.result_unit).append("\n");
  }
  SetText(TextOut);
  return static_cast<std::uint32_t>(rows.size());
}

// The UTF-8 input's first `bytes` bytes as a command whose values may carry
// units, the `unit_bytes` after them the unit its result is asked in (none when
// 0): the answer's UTF-8 text in the last text; a result's number and unit in
// the units result, whose address this returns. Returns 0 for a result, 1 for
// another answer of the library, 2 when a value or the unit was refused.
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_units_result)() { return Address(&LastUnitsResult); }
std::uint32_t KESTRUM_WASM_EXPORT(kestrum_calc_with_units)(std::uint32_t bytes, std::uint32_t unit_bytes) {
  const std::size_t room = sizeof Utf8Input - 1;
  const std::size_t command = bytes < room ? bytes : room;
  const std::size_t unit = unit_bytes < room - command ? unit_bytes : room - command;
  const kestrum::units::AnswerWithUnits answer = kestrum::units::AnswerCommandWithUnits(
      std::string_view(Utf8Input, command), std::string_view(Utf8Input + command, unit));
  TextOut = answer.text;
  SetText(TextOut);
  UnitOut = answer.unit;
  LastUnitsResult = {answer.value, {Address(UnitOut.data()), static_cast<std::uint32_t>(UnitOut.size())}};
  if (answer.refused) return 2;
  return answer.evaluation.kind == kestrum::AnswerKind::Result ? 0 : 1;
}

}  // extern "C"
