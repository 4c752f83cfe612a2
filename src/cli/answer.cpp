#include "cli/answer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli/hint.h"
#include "cli/json_answer.h"
#include "cli/prompt_words.h"
#include "cli/result_fields.h"
#include "cli/shortest_number.h"
#include "cli/unit_command.h"
#include "evaluator/dispatcher.h"
#include "reference/suggestions.h"
#include "text/utf8.h"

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
  double last_result;
  bool has_result;
};
constinit thread_local AnswerStorage Storage{};

// Written once by main before any answer, and only read after.
constinit AnswerFormat Format = AnswerFormat::Text;

// For a prompt word typed where it is no command: where to look instead.
std::string_view PromptWordPointer(const CommandText &command, std::span<const std::string_view> own_words) {
  std::u16string_view rest = command.text();
  const std::u16string_view first = NextToken(rest);
  for (const std::string_view word : kPromptWords) {
    if (!IsWord(first, word) || std::find(own_words.begin(), own_words.end(), word) != own_words.end()) continue;
    return word == "list"    ? "'list' is a word of the prompt; outside it: kestrum-physics --list [TERM]"
           : word == "units" ? "'units' is a word of the prompt; outside it: kestrum-physics --units"
           : word == "quit"  ? "'quit' is a word of the prompt; outside it there is nothing to leave"
                            : "'exit' is a word of the prompt; outside it there is nothing to leave";
  }
  return {};
}

// Out of line: its string would give AnswerCommand a stack canary.
[[gnu::noinline]] void OfferHint(const CommandText &command, const AnswerStreams &streams,
                                 std::span<const std::string_view> own_words) {
  const std::string hint = DidYouMean(SuggestionsForCommand(command.text(), own_words));
  if (!hint.empty()) streams.hints.Line(hint);
  const std::string_view pointer = PromptWordPointer(command, own_words);
  if (!pointer.empty()) streams.hints.Line(pointer);
}

// The answer as --json or --value write it.
// The evaluation comes by value, in registers: its address taken would give
// AnswerCommand a stack canary.
[[gnu::noinline]] void WriteFormatted(const CommandText &command, Evaluation answer, const AnswerStorage &storage,
                                      const AnswerStreams &streams, std::span<const std::string_view> own_words) {
  const std::string_view text(storage.result, answer.length);
  const double *numbers = storage.evaluation.numbers;
  if (Format == AnswerFormat::Json) {
    std::vector<std::string_view> suggestions;
    std::string_view pointer;
    if (answer.kind == AnswerKind::Unknown) {
      suggestions = SuggestionsForCommand(command.text(), own_words);
      pointer = PromptWordPointer(command, own_words);
    }
    streams.results.Line(JsonAnswer({answer, text, numbers, suggestions, pointer}));
    return;
  }
  if (answer.kind == AnswerKind::Result) {
    std::string values;
    char number[kShortestNumberSize];
    for (std::size_t i = 0; i < (answer.row->derive != nullptr ? 2u : 1u); ++i)
      values.append(i > 0 ? " " : "").append(ShortestNumber(numbers[i], number));
    streams.results.Line(values);
    return;
  }
  if (answer.kind == AnswerKind::Help) return streams.results.Windows1252Line(text);
  streams.hints.Windows1252Line(text);
  if (answer.kind == AnswerKind::Unknown) OfferHint(command, streams, own_words);
}

// A command read with units (--units): refused with a message, or answered
// as the same command in SI, its result in the unit asked for.
[[gnu::noinline]] bool AnswerWithUnits(const CommandText &command, const AnswerStreams &streams,
                                       std::span<const std::string_view> own_words);

}  // namespace

void SetAnswerFormat(AnswerFormat format) { Format = format; }

AnswerFormat AnswerFormatInUse() { return Format; }

// Answered from the narrow text, as the library answers the UTF-16 text after
// narrowing it: the tool's UTF-8 need not pass through UTF-16 and back.
bool AnswerCommand(const CommandText &command, const AnswerStreams &streams,
                   std::span<const std::string_view> own_words) {
  if (UnitsReadingInUse()) [[unlikely]]
    return AnswerWithUnits(command, streams, own_words);
  return AnswerInSI(command, streams, own_words);
}

namespace {

// What follows an evaluation: the result kept, the answer written. `rare`
// writes an answer in another format (true) or offers an unknown word's hint
// (false): the only steps that need the command's text.
template <typename Rare>
[[gnu::always_inline]] inline bool Deliver(const Evaluation &answer, AnswerStorage &storage,
                                           const AnswerStreams &streams, Rare rare) {
  const bool answered = answer.kind == AnswerKind::Result || answer.kind == AnswerKind::Help;
  if (answer.kind == AnswerKind::Result) {
    storage.last_result = storage.evaluation.numbers[0];
    storage.has_result = true;
  }
  if (Format != AnswerFormat::Text) [[unlikely]] {
    rare(true);
    return answered;
  }
  (answered ? streams.results : streams.others).Windows1252Line(std::string_view(storage.result, answer.length));
  if (answer.kind == AnswerKind::Unknown) rare(false);
  return answered;
}

// The text of a plain ASCII command, made only for the steps that need it.
// The evaluation comes by value, in registers, as to WriteFormatted.
[[gnu::noinline]] void RareForAscii(bool formatted, std::string_view ascii, Evaluation answer,
                                    const AnswerStorage &storage, const AnswerStreams &streams) {
  CommandText command;
  command.AppendAscii(ascii);
  if (formatted)
    WriteFormatted(command, answer, storage, streams, {});
  else
    OfferHint(command, streams, {});
}

[[gnu::noinline]] bool AnswerAsciiWithUnits(std::string_view ascii, const AnswerStreams &streams) {
  CommandText command;
  command.AppendAscii(ascii);
  return AnswerWithUnits(command, streams, {});
}

}  // namespace

bool AnswerInSI(const CommandText &command, const AnswerStreams &streams, std::span<const std::string_view> own_words) {
  AnswerStorage &storage = Storage;
  const Evaluation answer = EvaluateCommand(command.narrow(), storage.result, storage.evaluation);
  return Deliver(answer, storage, streams, [&](bool formatted) {
    if (formatted)
      WriteFormatted(command, answer, storage, streams, own_words);
    else
      OfferHint(command, streams, own_words);
  });
}

bool AnswerSplitCommand(std::string_view ascii, const CommandTokens &tokens, const AnswerStreams &streams) {
  if (UnitsReadingInUse()) [[unlikely]]
    return AnswerAsciiWithUnits(ascii, streams);
  AnswerStorage &storage = Storage;
  Evaluation answer;
  if (ascii.size() > kLongestCommand) {
    answer = RefuseTooLong(storage.result);
  } else {
    // Only the tokens in use are copied, the others never being read; none
    // when the command was split where it is evaluated from.
    CommandTokens &into = storage.evaluation.tokens;
    if (&tokens != &into) [[unlikely]] {
      into.count = tokens.count;
      for (std::size_t i = 0; i < tokens.count; ++i) into.slots[i] = tokens.slots[i];
    }
    answer = EvaluateTokens(storage.evaluation, storage.result);
  }
  return Deliver(answer, storage, streams,
                 [&](bool formatted) { RareForAscii(formatted, ascii, answer, storage, streams); });
}

namespace {

bool AnswerWithUnits(const CommandText &command, const AnswerStreams &streams,
                     std::span<const std::string_view> own_words) {
  static thread_local CommandText translated;
  const units::CommandWithUnits read = ReadUnitCommand(command, translated);
  switch (read.outcome) {
    case units::CommandWithUnits::Outcome::Unchanged:
      return AnswerInSI(command, streams, own_words);
    case units::CommandWithUnits::Outcome::Refused:
      if (Format == AnswerFormat::Json) {
        std::string json = "{\"kind\":\"unit\",\"text\":";
        AppendJsonString(json, read.error);
        streams.results.Line(json.append("}"));
      } else {
        (Format == AnswerFormat::Value ? streams.hints : streams.others).Line(read.error);
      }
      return false;
    case units::CommandWithUnits::Outcome::Translated:
      break;
  }
  if (read.result_unit.empty()) return AnswerInSI(translated, streams, own_words);
  AnswerStorage &storage = Storage;
  const Evaluation answer = EvaluateCommand(translated.narrow(), storage.result, storage.evaluation);
  if (answer.kind != AnswerKind::Result) return AnswerInSI(translated, streams, own_words);
  const double *numbers = storage.evaluation.numbers;
  storage.last_result = numbers[0];
  storage.has_result = true;
  const std::string line = units::ResultInUnit(read, numbers);
  const double converted = units::ConvertedResult(read, numbers);
  char number[kShortestNumberSize];
  if (Format == AnswerFormat::Json) {
    std::string json = "{\"formula\":";
    AppendJsonString(json, read.row->name);
    json += ",\"label\":";
    std::string label;
    AppendWindows1252AsUtf8(FieldsOf(*read.row).numbers[0].label, label);
    AppendJsonString(json, label);
    json += ",\"value\":";
    json += std::isfinite(converted) ? ShortestNumber(converted, number) : std::string_view("null");
    json += ",\"unit\":";
    AppendJsonString(json, read.result_unit);
    json += ",\"text\":";
    AppendJsonString(json, line);
    streams.results.Line(json.append("}"));
  } else if (Format == AnswerFormat::Value) {
    streams.results.Line(ShortestNumber(converted, number));
  } else {
    streams.results.Line(line);
  }
  return true;
}

}  // namespace

CommandTokens &TokensToAnswer() { return Storage.evaluation.tokens; }

bool LastResultValue(double &value) {
  const AnswerStorage &storage = Storage;
  value = storage.last_result;
  return storage.has_result;
}

}  // namespace kestrum::cli
