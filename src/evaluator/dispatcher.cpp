#include "evaluator/dispatcher.h"

#include <iterator>

#include "evaluator/answer_texts.h"
#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"
#include "evaluator/number_reader.h"

namespace kestrum {

namespace {

// Whether `text` starts with `count` in decimal and " formulas".
constexpr bool StartsWithCount(std::string_view text, std::size_t count) {
  std::size_t digits = 1;
  for (std::size_t rest = count; rest >= 10; rest /= 10) ++digits;
  if (text.size() < digits) return false;
  for (std::size_t i = digits; i-- > 0; count /= 10)
    if (text[i] != char('0' + count % 10)) return false;
  return text.substr(digits).starts_with(" formulas");
}

static_assert(StartsWithCount(kHelpText, kFormulaCount), "the help text must give the catalogue's row count");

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

constexpr std::string_view kHelpWord = "help";

// "help" alone, or "help WORD": the formula's reference line.
template <typename Char>
Evaluation AnswerHelp(const CommandTokens &tokens, Char (&result)[kResultBufferSize]) {
  if (tokens.count == 1) return Write(result, AnswerKind::Help, kHelpText);
  if (tokens.count > 2) return Write(result, AnswerKind::Usage, kHelpUsageText);
  const std::string_view word = tokens[1];
  const FormulaEntry *row = FindFormula(word);
  if (row == nullptr) return WriteUnknown(result, word.substr(0, kFormulaNameSize - 1));
  BoundedText<Char> out(result, std::size(result));
  AppendReferenceLine(out, *row);
  return {AnswerKind::Help, out.Finish()};
}

}  // namespace

template <typename Char>
const FormulaEntry *FindRowFor(std::string_view word, std::size_t value_count, Char (&ResultBuffer)[kResultBufferSize],
                               Evaluation &refusal) {
  const std::string_view name = word.substr(0, kFormulaNameSize - 1);
  const FormulaEntry *row = FindFormula(name);
  if (row == nullptr) {
    refusal = WriteUnknown(ResultBuffer, name);
    return nullptr;
  }
  if (value_count != std::size_t(row->arity)) {
    BoundedText<Char> out(ResultBuffer, std::size(ResultBuffer));
    AppendUsage(out, *row);
    refusal = {AnswerKind::Usage, out.Finish()};
    return nullptr;
  }
  return row;
}

// "help" is the dispatcher's own word, never a formula's.
static_assert(FindFormula(kHelpWord) == nullptr);

template <typename Char>
Evaluation EvaluateTokens(const CommandTokens &tokens, Char (&ResultBuffer)[kResultBufferSize]) {
  if (tokens.count == 0) return Write(ResultBuffer, AnswerKind::InvalidFormat, kInvalidFormatText);
  if (tokens[0] == kHelpWord) return AnswerHelp(tokens, ResultBuffer);
  Evaluation refusal;
  const FormulaEntry *row = FindRowFor(tokens[0], tokens.count - 1, ResultBuffer, refusal);
  if (row == nullptr) return refusal;

  double ParamValues[kMaxParamValues];
  ReadValues(tokens, ParamValues);
  double numbers[kMaxResultNumbers];
  ComputeNumbers(*row, ParamValues, numbers);
  return {AnswerKind::Result, WriteResult(ResultBuffer, row->layout, numbers), row};
}

template <typename Char>
Evaluation RefuseTooLong(Char (&ResultBuffer)[kResultBufferSize]) {
  return Write(ResultBuffer, AnswerKind::TooLong, kTooLongText);
}

template Evaluation EvaluateTokens(const CommandTokens &, char (&)[kResultBufferSize]);
template Evaluation EvaluateTokens(const CommandTokens &, char16_t (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char16_t (&)[kResultBufferSize]);
template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char (&)[kResultBufferSize], Evaluation &);
template const FormulaEntry *FindRowFor(std::string_view, std::size_t, char16_t (&)[kResultBufferSize], Evaluation &);

Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]) {
  if (command.size() > kLongestCommand) return RefuseTooLong(ResultBuffer);
  return EvaluateTokens(SplitCommand(command), ResultBuffer);
}

}  // namespace kestrum
