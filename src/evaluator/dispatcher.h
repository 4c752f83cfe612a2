// Evaluating one narrow (Windows-1252) command into one answer text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "evaluator/command_parser.h"
#include "evaluator/formula_entry.h"
#include "evaluator/result_writer.h"

namespace kestrum {

// What an answer is; a host reading only the text can tell the same apart.
enum class AnswerKind { Result, Help, Usage, Unknown, InvalidFormat, TooLong };

// The length is 32 bits (an answer has at most 79 characters) so that with the
// row the whole is returned in two registers on 64-bit targets.
struct Evaluation {
  constexpr Evaluation(AnswerKind answer_kind, std::size_t text_length, const FormulaEntry *result_row = nullptr)
      : kind(answer_kind), length(static_cast<std::uint32_t>(text_length)), row(result_row) {}
  Evaluation() = default;
  AnswerKind kind;
  std::uint32_t length;  // of the text written, terminator excluded
  const FormulaEntry *row;  // the row a result is of; null for every other answer
};

// A command is at most this many narrow characters. A longer one is refused
// rather than cut, since a cut command could compute a wrong result.
inline constexpr std::size_t kLongestCommand = 255;

// The most numbers a row computes: its result, and for a row that prints two
// numbers the second derived from the first.
inline constexpr std::size_t kMaxResultNumbers = 2;

// What evaluating one command works in besides its answer: the command's
// tokens, the values read from them and the numbers computed. The caller keeps
// it (the library one per thread, the tool one for its run), not the
// evaluating functions as local arrays: under -fstack-protector-strong a
// function with a local array gets a stack canary, set and checked on every call.
struct EvaluationStorage {
  CommandTokens tokens;
  double values[kMaxParamValues];
  double numbers[kMaxResultNumbers];
};

// Parses `command`, finds its formula, checks the number of values, computes
// and writes exactly one text into `ResultBuffer`, replacing what it held.
Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize],
                           EvaluationStorage &storage);
// The same with storage of its own, for callers outside the hot paths.
Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]);
// The same for a command already split into `storage.tokens` and within the
// bound, answered in Windows-1252 (char) or in UTF-16 (char16_t).
template <typename Char>
Evaluation EvaluateTokens(EvaluationStorage &storage, Char (&ResultBuffer)[kResultBufferSize]);
// The answer to a command over the bound.
template <typename Char>
Evaluation RefuseTooLong(Char (&ResultBuffer)[kResultBufferSize]);

// The row that computes the formula `word` from `value_count` values. Null
// when there is none, after writing the library's text that says why into
// `ResultBuffer` (the unknown-formula or the usage text) and its kind and
// length into `refusal`. The word is cut to a formula name's 63 characters.
template <typename Char>
const FormulaEntry *FindRowFor(std::string_view word, std::size_t value_count, Char (&ResultBuffer)[kResultBufferSize],
                               Evaluation &refusal);

// The numbers `row` computes from its values, in command order, as the doubles
// its result text is written from. Returns how many: 1, or 2 for a row that
// derives a second number.
inline std::size_t ComputeNumbers(const FormulaEntry &row, const double *values, double (&numbers)[kMaxResultNumbers]) {
  numbers[0] = row.compute(values);
  if (row.derive == nullptr) return 1;
  numbers[1] = row.derive(numbers[0]);
  return 2;
}

extern template Evaluation EvaluateTokens(EvaluationStorage &, char (&)[kResultBufferSize]);
extern template Evaluation EvaluateTokens(EvaluationStorage &, char16_t (&)[kResultBufferSize]);
extern template Evaluation RefuseTooLong(char (&)[kResultBufferSize]);
extern template Evaluation RefuseTooLong(char16_t (&)[kResultBufferSize]);
extern template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char (&)[kResultBufferSize],
                                               Evaluation &);
extern template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char16_t (&)[kResultBufferSize],
                                               Evaluation &);

}  // namespace kestrum
