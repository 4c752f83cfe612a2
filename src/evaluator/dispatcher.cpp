#include "evaluator/dispatcher.h"

#include <cstring>

#include "evaluator/answer_texts.h"
#include "evaluator/command_parser.h"
#include "formulas/catalogue.h"

namespace kestrum {

namespace {

Evaluation Write(char (&result)[kResultBufferSize], AnswerKind kind, std::string_view text) {
  BoundedText out(result, sizeof result);
  out.Append(text);
  return {kind, out.Finish()};
}

Evaluation WriteUnknown(char (&result)[kResultBufferSize], std::string_view name) {
  BoundedText out(result, sizeof result);
  out.Append(kUnknownPrefix);
  if (name.size() <= kEchoedNameLimit)
    out.Append(name);
  else
    out.Append(name.substr(0, kEchoedNameLimit - 3)).Append("...");
  out.Append(kUnknownSuffix);
  return {AnswerKind::Unknown, out.Finish()};
}

// "help" alone, or "help WORD": the formula's reference line.
Evaluation AnswerHelp(std::string_view command, char (&result)[kResultBufferSize]) {
  NextToken(command);  // the word help itself
  const std::string_view word = NextToken(command);
  if (word.empty()) return Write(result, AnswerKind::Help, kHelpText);
  if (!NextToken(command).empty()) return Write(result, AnswerKind::Usage, kHelpUsageText);
  const FormulaEntry *row = FindFormula(word);
  if (row == nullptr) return WriteUnknown(result, word.substr(0, kFormulaNameSize - 1));
  BoundedText out(result, sizeof result);
  AppendReferenceLine(out, *row);
  return {AnswerKind::Help, out.Finish()};
}

}  // namespace

Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]) {
  std::string_view name;  // in the command itself: no copy to make
  double ParamValues[kMaxParamValues];
  const int count = ParseCommandInPlace(command, name, ParamValues);
  if (count < 0) return Write(ResultBuffer, AnswerKind::InvalidFormat, kInvalidFormatText);

  const FormulaEntry *row = FindFormula(name);
  if (row == nullptr) {
    if (name == "help") return AnswerHelp(command, ResultBuffer);
    return WriteUnknown(ResultBuffer, name);
  }
  if (count != row->arity) {
    BoundedText out(ResultBuffer, sizeof ResultBuffer);
    AppendUsage(out, *row);
    return {AnswerKind::Usage, out.Finish()};
  }

  double numbers[2];
  numbers[0] = row->compute(ParamValues);
  if (row->derive != nullptr) numbers[1] = row->derive(numbers[0]);
  return {AnswerKind::Result, WriteResult(ResultBuffer, row->layout, numbers)};
}

}  // namespace kestrum
