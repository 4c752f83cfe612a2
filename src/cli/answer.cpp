#include "cli/answer.h"

#include <string>

#include "cli/hint.h"
#include "evaluator/dispatcher.h"
#include "reference/suggestions.h"

namespace kestrum::cli {

// Answered from the narrow text, as the library answers the UTF-16 text after
// narrowing it: the tool's UTF-8 need not pass through UTF-16 and back.
bool AnswerCommand(const CommandText &command, const AnswerStreams &streams,
                   std::span<const std::string_view> own_words) {
  char result[kResultBufferSize];
  const Evaluation answer = EvaluateCommand(command.narrow(), result);
  const bool answered = answer.kind == AnswerKind::Result || answer.kind == AnswerKind::Help;
  (answered ? streams.results : streams.others).Windows1252Line(std::string_view(result, answer.length));
  if (answer.kind == AnswerKind::Unknown) {
    const std::string hint = DidYouMean(SuggestionsForCommand(command.text(), own_words));
    if (!hint.empty()) streams.hints.Line(hint);
  }
  return answered;
}

}  // namespace kestrum::cli
