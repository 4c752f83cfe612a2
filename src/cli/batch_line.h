// One line of a batch answered, the same whichever thread answers it, and the
// batch's end by a stop signal.
#pragma once

#include "cli/answer.h"
#include "cli/command_text.h"
#include "cli/interruption.h"
#include "cli/line_reader.h"
#include "cli/output.h"

namespace kestrum::cli {

// Skips blank lines and lines whose first visible character is '#', and
// answers the others. Returns false when the answer was not a result or a help
// text.
inline bool AnswerBatchLine(const CommandText &line, const AnswerStreams &streams) {
  if (line.IsBlank() || line.IsComment()) return true;
  return AnswerCommand(line, streams);
}

// The same for the line `decoder` has just completed: a plain line straight
// from its bytes and tokens.
inline bool AnswerBatchLine(const LineDecoder &decoder, const AnswerStreams &streams) {
  if (!decoder.plain()) return AnswerBatchLine(decoder.line(), streams);
  const CommandTokens &tokens = decoder.plain_tokens();
  if (tokens.count == 0 || tokens[0].front() == '#') return true;  // blank, or a comment
  return AnswerSplitCommand(decoder.plain_text(), tokens, streams);
}

// Writes out the whole lines answered so far and ends by the signal that came.
[[noreturn]] inline void StopBatch(Output &out, Output &err) {
  out.Flush();
  err.Flush();
  EndByStopSignal();
}

}  // namespace kestrum::cli
