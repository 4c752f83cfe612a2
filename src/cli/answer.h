// Asking the library one command and writing what it answers.
#pragma once

#include <span>
#include <string_view>

#include "cli/command_text.h"
#include "cli/output.h"

namespace kestrum::cli {

// Where the texts of one answer go.
struct AnswerStreams {
  Output &results;  // results and help texts
  Output &others;   // usage, unknown, invalid and too-long texts
  Output &hints;    // "Did you mean ...?"
};

// Writes the library's answer to `command`, and for an unknown word close to
// words it knows (or to `own_words`, the front end's) a hint after it. Returns
// whether the answer was a result or a help text.
bool AnswerCommand(const CommandText &command, const AnswerStreams &streams,
                   std::span<const std::string_view> own_words = {});

}  // namespace kestrum::cli
