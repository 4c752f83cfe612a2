#include "cli/answer.h"

#include <string>

#include "cli/hint.h"
#include "evaluator/dispatcher.h"
#include "reference/suggestions.h"

namespace kestrum::cli {

namespace {

// The answer and the evaluation's working storage, kept here rather than as
// AnswerCommand's local arrays to keep each command's call free of a stack
// canary under -fstack-protector-strong. The tool answers one command at a
// time; per thread all the same, so that nothing depends on that.
// Constant-initialised, so that no access goes through a first-use guard.
struct AnswerStorage {
  char result[kResultBufferSize];
  EvaluationStorage evaluation;
};
constinit thread_local AnswerStorage Storage{};

// Out of line: its string would give AnswerCommand a stack canary.
[[gnu::noinline]] void OfferHint(const CommandText &command, const AnswerStreams &streams,
                                 std::span<const std::string_view> own_words) {
  const std::string hint = DidYouMean(SuggestionsForCommand(command.text(), own_words));
  if (!hint.empty()) streams.hints.Line(hint);
}

}  // namespace

// Answered from the narrow text, as the library answers the UTF-16 text after
// narrowing it: the tool's UTF-8 need not pass through UTF-16 and back.
bool AnswerCommand(const CommandText &command, const AnswerStreams &streams,
                   std::span<const std::string_view> own_words) {
  AnswerStorage &storage = Storage;
  const Evaluation answer = EvaluateCommand(command.narrow(), storage.result, storage.evaluation);
  const bool answered = answer.kind == AnswerKind::Result || answer.kind == AnswerKind::Help;
  (answered ? streams.results : streams.others).Windows1252Line(std::string_view(storage.result, answer.length));
  if (answer.kind == AnswerKind::Unknown) OfferHint(command, streams, own_words);
  return answered;
}

}  // namespace kestrum::cli
