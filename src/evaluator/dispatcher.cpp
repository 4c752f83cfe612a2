#include "evaluator/dispatcher.h"

#include <iterator>

#include "evaluator/answer_texts.h"
#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"
#include "evaluator/number_reader.h"

namespace kestrum {

namespace {

// The row count as last acknowledged by the regenerating command, which also
// rewrites every text that names the formulas: a count that changes without it
// is a row lost or added by mistake. Only the library's own build checks it, so
// that the program that regenerates the texts still builds while it disagrees.
// formulas: begin count
constexpr std::size_t kAcknowledgedFormulaCount = 54;
// formulas: end
static_assert(kFormulaCount == kAcknowledgedFormulaCount,
              "the catalogue's row count changed: if a formula was added or removed on purpose, run "
              "`cmake --workflow --preset regenerate`, which updates this count and every text that names the "
              "formulas, then builds and tests (CONTRIBUTING.md, \"Adding a formula\"); else a row or a "
              "category was lost");

template <typename Char>
Evaluation Write(Char (&result)[kResultBufferSize], AnswerKind kind, std::string_view text) {
  BoundedText<Char> out(result, std::size(result));
  out.Append(text);
  return {kind, out.Finish()};
}

template <typename Char>
Evaluation WriteUnknown(Char (&result)[kResultBufferSize], std::string_view name) {
  BoundedText<Char> out(result, std::size(result));
  out.Append(kUnknownPrefix);
  if (name.size() <= kEchoedNameLimit)
    out.Append(name);
  else
    out.Append(name.substr(0, kEchoedNameLimit - 3)).Append("...");
  out.Append(kUnknownSuffix);
  return {AnswerKind::Unknown, out.Finish()};
}

// "Usage: velocity distance time". Out of line, as AnswerHelp is: a call that
// takes the address of their BoundedText would give EvaluateTokens a stack
// canary under -fstack-protector-strong.
template <typename Char>
[[gnu::noinline]] Evaluation WriteUsage(Char (&result)[kResultBufferSize], const FormulaEntry &row) {
  BoundedText<Char> out(result, std::size(result));
  AppendUsage(out, row);
  return {AnswerKind::Usage, out.Finish()};
}

constexpr std::string_view kHelpWord = "help";

// "help" alone, or "help WORD": the formula's reference line.
template <typename Char>
[[gnu::noinline]] Evaluation AnswerHelp(const CommandTokens &tokens, Char (&result)[kResultBufferSize]) {
  if (tokens.count == 1) return Write(result, AnswerKind::Help, kHelpText);
  if (tokens.count > 2) return Write(result, AnswerKind::Usage, kHelpUsageText);
  const std::string_view word = tokens[1];
  const FormulaEntry *row = FindFormula(word);
  if (row == nullptr) return WriteUnknown(result, word.substr(0, kFormulaNameSize - 1));
  BoundedText<Char> out(result, std::size(result));
  AppendReferenceLine(out, *row);
  return {AnswerKind::Help, out.Finish()};
}

// FindRowFor's work, inlined into EvaluateTokens: there `refusal` stays in
// registers, where a call would take its address and so give every evaluation
// a stack canary under -fstack-protector-strong.
template <typename Char>
[[gnu::always_inline]] inline const FormulaEntry *LookUpRow(std::string_view word, std::size_t value_count,
                                                            Char (&ResultBuffer)[kResultBufferSize],
                                                            Evaluation &refusal) {
  const std::string_view name = word.substr(0, kFormulaNameSize - 1);
  const FormulaEntry *row = FindFormula(name);
  if (row == nullptr) {
    refusal = WriteUnknown(ResultBuffer, name);
    return nullptr;
  }
  if (value_count != std::size_t(row->arity)) {
    refusal = WriteUsage(ResultBuffer, *row);
    return nullptr;
  }
  return row;
}

}  // namespace

template <typename Char>
const FormulaEntry *FindRowFor(std::string_view word, std::size_t value_count, Char (&ResultBuffer)[kResultBufferSize],
                               Evaluation &refusal) {
  return LookUpRow(word, value_count, ResultBuffer, refusal);
}

// "help" is the dispatcher's own word, never a formula's.
static_assert(FindFormula(kHelpWord) == nullptr);

template <typename Char>
Evaluation EvaluateTokens(EvaluationStorage &storage, Char (&ResultBuffer)[kResultBufferSize]) {
  const CommandTokens &tokens = storage.tokens;
  if (tokens.count == 0) return Write(ResultBuffer, AnswerKind::InvalidFormat, kInvalidFormatText);
  if (tokens[0] == kHelpWord) return AnswerHelp(tokens, ResultBuffer);
  Evaluation refusal;
  const FormulaEntry *row = LookUpRow(tokens[0], tokens.count - 1, ResultBuffer, refusal);
  if (row == nullptr) return refusal;

  ReadValues(tokens, storage.values);
  ComputeNumbers(*row, storage.values, storage.numbers);
  return {AnswerKind::Result, WriteResult(ResultBuffer, row->layout, storage.numbers), row};
}

template <typename Char>
Evaluation RefuseTooLong(Char (&ResultBuffer)[kResultBufferSize]) {
  return Write(ResultBuffer, AnswerKind::TooLong, kTooLongText);
}

template Evaluation EvaluateTokens(EvaluationStorage &, char (&)[kResultBufferSize]);
template Evaluation EvaluateTokens(EvaluationStorage &, char16_t (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char16_t (&)[kResultBufferSize]);
template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char (&)[kResultBufferSize], Evaluation &);
template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char16_t (&)[kResultBufferSize], Evaluation &);

Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize],
                           EvaluationStorage &storage) {
  if (command.size() > kLongestCommand) return RefuseTooLong(ResultBuffer);
  SplitCommand(command, storage.tokens);
  return EvaluateTokens(storage, ResultBuffer);
}

Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]) {
  EvaluationStorage storage;
  return EvaluateCommand(command, ResultBuffer, storage);
}

}  // namespace kestrum
