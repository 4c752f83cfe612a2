#include "evaluator/dispatcher.h"

#include <iterator>

#include "evaluator/answer_texts.h"
#include "evaluator/command_parser.h"
#include "formulas/catalogue.h"

namespace kestrum {

namespace {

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
Evaluation EvaluateTokens(const CommandTokens &tokens, Char (&ResultBuffer)[kResultBufferSize]) {
  if (tokens.count == 0) return Write(ResultBuffer, AnswerKind::InvalidFormat, kInvalidFormatText);
  const std::string_view name = tokens[0].substr(0, kFormulaNameSize - 1);
  const FormulaEntry *row = FindFormula(name);
  if (row == nullptr) {
    if (name == "help") return AnswerHelp(tokens, ResultBuffer);
    return WriteUnknown(ResultBuffer, name);
  }
  if (int(tokens.count) - 1 != row->arity) {
    BoundedText<Char> out(ResultBuffer, std::size(ResultBuffer));
    AppendUsage(out, *row);
    return {AnswerKind::Usage, out.Finish()};
  }

  double ParamValues[kMaxParamValues];
  ReadValues(tokens, ParamValues);
  double numbers[2];
  numbers[0] = row->compute(ParamValues);
  if (row->derive != nullptr) numbers[1] = row->derive(numbers[0]);
  return {AnswerKind::Result, WriteResult(ResultBuffer, row->layout, numbers)};
}

template <typename Char>
Evaluation RefuseTooLong(Char (&ResultBuffer)[kResultBufferSize]) {
  return Write(ResultBuffer, AnswerKind::TooLong, kTooLongText);
}

template Evaluation EvaluateTokens(const CommandTokens &, char (&)[kResultBufferSize]);
template Evaluation EvaluateTokens(const CommandTokens &, char16_t (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char (&)[kResultBufferSize]);
template Evaluation RefuseTooLong(char16_t (&)[kResultBufferSize]);

Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]) {
  if (command.size() > kLongestCommand) return RefuseTooLong(ResultBuffer);
  return EvaluateTokens(SplitCommand(command), ResultBuffer);
}

}  // namespace kestrum
