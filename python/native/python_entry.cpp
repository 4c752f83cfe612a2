// The C entry points that the Python package calls through ctypes. Commands
// and formula words arrive in Windows-1252, the library's own text, which the
// package narrows them to as CalcPhysics narrows UTF-16; answers and texts
// leave in UTF-8, kept per thread, and nothing here holds state between calls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/dispatcher.h"
#include "reference/formula_descriptions.h"
#include "reference/suggestions.h"
#include "units/command_units.h"
#include "text/utf8.h"

#define KESTRUM_PYTHON_ENTRY extern "C" __attribute__((visibility("default")))

namespace kestrum::python {

namespace {

// An answer in UTF-8: the result buffer's characters at most three bytes each.
constexpr std::size_t kLongestAnswer = (kResultBufferSize - 1) * kMaxUtf8PerWindows1252;

// What kestrum_calc_many returns when a command holds a NUL.
constexpr std::size_t kNulInCommand = SIZE_MAX;

// This thread's last answer or text.
thread_local char tText[kLongestAnswer + 1];

// What an answer is worked out in: its narrow text and the evaluation's
// storage, this thread's. Constant-initialised, so that no access goes through
// a first-use guard.
struct AnswerStorage {
  char narrow[kResultBufferSize];
  EvaluationStorage evaluation;
};
constinit thread_local AnswerStorage tAnswer{};

// This thread's storage. From an ELF shared library a thread-local's address
// costs a call (__tls_get_addr); the empty asm hides where the address came
// from, so that a bulk call computes it once, not once a command.
[[gnu::always_inline]] inline AnswerStorage &ThisThreadsStorage() {
  AnswerStorage *storage = &tAnswer;
#if defined(__ELF__)
  asm("" : "+r"(storage));
#endif
  return *storage;
}

// Writes the library's answer to `command` into `out`, which has room for
// kLongestAnswer bytes; returns its length. Masked, the control characters of
// the command that the answer echoes are each '?', as the tool shows them.
[[gnu::always_inline]] inline std::size_t Answer(std::string_view command, char *out, AnswerStorage &storage,
                                                 bool masked = false) {
  const Evaluation answer = EvaluateCommand(command, storage.narrow, storage.evaluation);
  char *const narrow = storage.narrow;
  // Only an unknown word's text holds characters of the command. The package
  // narrows no character to the five bytes Windows-1252 leaves to the C1
  // controls, so the controls here are C0's (tab aside) and DEL.
  if (masked && answer.kind == AnswerKind::Unknown) {
    for (std::uint32_t i = 0; i < answer.length; ++i) {
      const auto byte = static_cast<unsigned char>(narrow[i]);
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) narrow[i] = '?';
    }
  }
  return Windows1252ToUtf8(std::string_view(narrow, answer.length), out);
}

// What kestrum_evaluate and kestrum_evaluate_many return when they refuse.
constexpr int kUnknownFormula = -1;
constexpr int kWrongValueCount = -2;

// The row for `word` and `value_count` values; null after leaving the
// library's text that says why in tText and the refusal's code in `*refused`.
const FormulaEntry *RowFor(const char *word, std::size_t value_count, const char **text, int *refused) {
  char narrow[kResultBufferSize];
  Evaluation refusal{};
  const FormulaEntry *row = FindRowFor(word, value_count, narrow, refusal);
  if (row == nullptr) {
    tText[Windows1252ToUtf8(std::string_view(narrow, refusal.length), tText)] = 0;
    *text = tText;
    *refused = refusal.kind == AnswerKind::Unknown ? kUnknownFormula : kWrongValueCount;
  }
  return row;
}

// Nothing but spaces and tabs: a line the tool's batch skips, as it skips one
// whose first other character is '#'.
bool IsSkippedLine(std::string_view line) {
  for (const char c : line) {
    if (c == ' ' || c == '\t') continue;
    return c == '#';
  }
  return true;
}

}  // namespace

}  // namespace kestrum::python

using namespace kestrum;
using namespace kestrum::python;

// Room an answer takes in kestrum_calc_many's output, its terminator included.
KESTRUM_PYTHON_ENTRY std::size_t kestrum_answer_room() { return kLongestAnswer + 1; }

// The answer to one command, null-terminated, in this thread's storage
// until its next call.
KESTRUM_PYTHON_ENTRY const char *kestrum_calc(const char *command) {
  tText[Answer(command, tText, ThisThreadsStorage())] = 0;
  return tText;
}

// Answers `count` commands held in `size` bytes of `commands`, each but
// the last ended by a NUL, writing each answer and a NUL after it into
// `answers`, which has kestrum_answer_room() bytes for each command: the
// library's answers as they are, as kestrum_calc gives them. Returns
// the number of bytes written; or kestrum_nul_in_command() when the text holds
// more NULs than separators, so that some command holds one.
KESTRUM_PYTHON_ENTRY std::size_t kestrum_calc_many(const char *commands, std::size_t size, std::size_t count,
                                                   char *answers) {
  const char *const end = commands + size;
  char *out = answers;
  AnswerStorage &storage = ThisThreadsStorage();
  for (std::size_t i = 0; i < count; ++i) {
    const auto *nul = static_cast<const char *>(std::memchr(commands, 0, std::size_t(end - commands)));
    const char *command_end = nul != nullptr ? nul : end;
    if (i + 1 == count && command_end != end) return kNulInCommand;
    out += Answer(std::string_view(commands, std::size_t(command_end - commands)), out, storage);
    *out++ = 0;
    commands = nul != nullptr ? nul + 1 : end;
  }
  return std::size_t(out - answers);
}

KESTRUM_PYTHON_ENTRY std::size_t kestrum_nul_in_command() { return kNulInCommand; }

// Answers the lines of `size` bytes of `text` as the tool's batch does: a line
// ends at LF, one CR before it is dropped, and a blank line or a '#' comment
// gets no answer. The text holds no NUL: the tool reads one as a character
// that narrows to '?', which the package puts in its place. Each answer goes
// to `answers` with an LF after it, as long as `room` bytes leave space for the
// longest; `*consumed` is set to the bytes of whole lines answered (a last line
// without its LF counts as whole). As the tool prints them, the control
// characters an answer echoes are '?', so that each answer is one line to any
// reader of lines. Returns the number of bytes written.
KESTRUM_PYTHON_ENTRY std::size_t kestrum_calc_text(const char *text, std::size_t size, char *answers,
                                                   std::size_t room, std::size_t *consumed) {
  const char *const end = text + size;
  const char *line = text;
  char *out = answers;
  AnswerStorage &storage = ThisThreadsStorage();
  while (line != end && std::size_t(out - answers) + kLongestAnswer + 1 <= room) {
    const auto *lf = static_cast<const char *>(std::memchr(line, '\n', std::size_t(end - line)));
    const char *line_end = lf != nullptr ? lf : end;
    std::string_view command(line, std::size_t(line_end - line));
    if (!command.empty() && command.back() == '\r') command.remove_suffix(1);
    if (!IsSkippedLine(command)) {
      out += Answer(command, out, storage, true);
      *out++ = '\n';
    }
    line = lf != nullptr ? lf + 1 : end;
  }
  *consumed = std::size_t(line - text);
  return std::size_t(out - answers);
}

KESTRUM_PYTHON_ENTRY int kestrum_unknown_formula() { return kUnknownFormula; }
KESTRUM_PYTHON_ENTRY int kestrum_wrong_value_count() { return kWrongValueCount; }

// The numbers the formula `word` computes from `count` values, before they are
// written as text: returns how many were written to `numbers` (1, or 2 where
// the row derives a second). Returns 0 when the word or the count is wrong,
// with `*text` set to the library's text, null-terminated in this thread's storage.
KESTRUM_PYTHON_ENTRY int kestrum_evaluate(const char *word, const double *values, std::size_t count, double *numbers,
                                          const char **text) {
  int refused = 0;
  const FormulaEntry *row = RowFor(word, count, text, &refused);
  if (row == nullptr) return refused;
  double computed[kMaxResultNumbers];
  const std::size_t computed_count = ComputeNumbers(*row, values, computed);
  for (std::size_t i = 0; i < computed_count; ++i) numbers[i] = computed[i];
  return int(computed_count);
}

// The same for `rows` sets of values, given as `column_count` columns: value k
// of set i is columns[k][i]. The results go to first[i], and a row's derived
// second number to second[i] where `second` is not null. Returns as
// kestrum_evaluate does.
KESTRUM_PYTHON_ENTRY int kestrum_evaluate_many(const char *word, const double *const *columns, std::size_t column_count,
                                               std::size_t rows, double *first, double *second, const char **text) {
  int refused = 0;
  const FormulaEntry *row = RowFor(word, column_count, text, &refused);
  if (row == nullptr) return refused;
  double values[kMaxParamValues];
  double numbers[kMaxResultNumbers];
  std::size_t computed_count = row->layout.number_count;
  for (std::size_t i = 0; i < rows; ++i) {
    for (std::size_t k = 0; k < column_count; ++k) values[k] = columns[k][i];
    computed_count = ComputeNumbers(*row, values, numbers);
    first[i] = numbers[0];
    if (second != nullptr && computed_count > 1) second[i] = numbers[1];
  }
  return int(computed_count);
}

KESTRUM_PYTHON_ENTRY std::size_t kestrum_formula_count() { return FormulaDescriptions().size(); }

// One text of row `index` in UTF-8, with its size: field 0 is the command word,
// 1 the value names, 2 the category, 3 the listing label, 4 the reference line,
// 5 the values' quantities ('|' between), 6 their SI units (spaces between),
// 7 the result's quantity and 8 its unit. The texts stay valid for the life of
// the process.
KESTRUM_PYTHON_ENTRY const char *kestrum_formula_text(std::size_t index, int field, std::size_t *size) {
  const FormulaDescription &row = FormulaDescriptions()[index];
  const std::string_view texts[] = {row.word,           row.value_names,     row.category,
                                    row.listing_label,  row.reference_line,  row.value_quantities,
                                    row.value_units,    row.result_quantity, row.result_unit};
  const std::string_view text = texts[field];
  *size = text.size();
  return text.data();
}

// The answer to the UTF-8 `command` of `size` bytes with its values read with
// units, and its result in `unit` (`unit_size` bytes; none when 0) or as the
// command asks: UTF-8, null-terminated, in this thread's storage until its next
// call. `*refused` says whether it is the reason a value or the unit was refused.
KESTRUM_PYTHON_ENTRY const char *kestrum_calc_with_units(const char *command, std::size_t size, const char *unit,
                                                         std::size_t unit_size, int *refused) {
  static thread_local std::string answer;
  const units::AnswerWithUnits read =
      units::AnswerCommandWithUnits(std::string_view(command, size), std::string_view(unit, unit_size));
  *refused = read.refused ? 1 : 0;
  answer = read.text;
  return answer.c_str();
}

// How many numbers row `index` computes: 1, or 2 where it derives a second.
KESTRUM_PYTHON_ENTRY std::size_t kestrum_formula_result_count(std::size_t index) {
  return FormulaDescriptions()[index].result_count;
}

// The formula words closest to the UTF-16 `word` of `length` units, in
// catalogue order: up to `capacity` of them into `words` and `sizes`; returns
// how many there are.
KESTRUM_PYTHON_ENTRY std::size_t kestrum_suggest(const char16_t *word, std::size_t length, const char **words,
                                                 std::size_t *sizes, std::size_t capacity) {
  const std::vector<std::string_view> closest = ClosestWords(std::u16string_view(word, length));
  for (std::size_t i = 0; i < closest.size() && i < capacity; ++i) {
    words[i] = closest[i].data();
    sizes[i] = closest[i].size();
  }
  return closest.size();
}
