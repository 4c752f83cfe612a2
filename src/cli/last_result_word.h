// The prompt's "ans": among a command's values, the last result's value in
// full precision (ohms_v 2 50, then power_elec ans 2).
#pragma once

#include <string_view>

#include "cli/command_text.h"

namespace kestrum::cli {

inline constexpr std::string_view kLastResultWord = "ans";

enum class LastResultUse {
  None,        // the command has no "ans" among its values
  Replaced,    // `replaced` holds the command with each one replaced
  NoResult,    // there is no result yet for it to stand for
  NotANumber,  // the last result is NaN, which no value the library reads can be
};

// `command` with each value that is exactly "ans" replaced by the shortest
// text of `last` that reads back as the same double (an infinity as 1e999,
// which the library reads as one). The formula word is left as it stands.
LastResultUse ReplaceLastResultWord(const CommandText &command, bool has_last, double last, CommandText &replaced);

// What the prompt says when ans cannot be used.
std::string_view LastResultProblem(LastResultUse use);

}  // namespace kestrum::cli
