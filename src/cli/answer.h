// Asking the library one command and writing what it answers.
#pragma once

#include <span>
#include <string_view>

#include "cli/answer_format.h"
#include "cli/command_text.h"
#include "cli/output.h"
#include "evaluator/command_parser.h"

namespace kestrum::cli {

// Where the texts of one answer go.
struct AnswerStreams {
  Output &results;  // results and help texts
  Output &others;   // usage, unknown, invalid and too-long texts
  Output &hints;    // "Did you mean ...?"; with --value, every answer but a result or help text
};

// How every answer of the run is written; set once, before the first answer,
// and the same on every thread. Text unless set.
void SetAnswerFormat(AnswerFormat format);
AnswerFormat AnswerFormatInUse();

// Writes the library's answer to `command`, and for an unknown word close to
// words it knows (or to `own_words`, the front end's) a hint after it; for one
// of the prompt's words where it is not one of `own_words`, where to look
// instead. Returns whether the answer was a result or a help text.
bool AnswerCommand(const CommandText &command, const AnswerStreams &streams,
                   std::span<const std::string_view> own_words = {});

// AnswerCommand without reading units, whatever --units says: the command as
// the library reads it.
bool AnswerInSI(const CommandText &command, const AnswerStreams &streams,
                std::span<const std::string_view> own_words = {});

// AnswerCommand for a command of plain ASCII (no NUL, no CR) already split
// into `tokens` as SplitCommand splits it, so that the split is not done again.
bool AnswerSplitCommand(std::string_view ascii, const CommandTokens &tokens, const AnswerStreams &streams);

// The tokens this thread evaluates a command from. A command split straight
// into them is answered by AnswerSplitCommand with no copy; they hold it until
// this thread's next answer.
CommandTokens &TokensToAnswer();

// The first number of the last result this thread answered, as computed;
// false before the first result.
bool LastResultValue(double &value);

}  // namespace kestrum::cli
