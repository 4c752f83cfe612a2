#include "cli/answer.h"

#include <string>

#include "cli/hint.h"
#include "interface/calc_physics.h"

namespace kestrum::cli {

bool AnswerCommand(const CommandText &command, const AnswerStreams &streams) {
  const WideAnswer answer = Calculate(command.c_str());
  const bool answered = answer.kind == AnswerKind::Result || answer.kind == AnswerKind::Help;
  (answered ? streams.results : streams.others).Line(answer.text);
  if (answer.kind == AnswerKind::Unknown) {
    const std::string_view closest = ClosestFormulaWord(UnknownWord(command.text()));
    if (!closest.empty()) streams.hints.Line(std::string("Did you mean '").append(closest).append("'?"));
  }
  return answered;
}

}  // namespace kestrum::cli
