// Reading a prompt's line as typed, without line editing.
#pragma once

#include <unistd.h>

#include <cstring>

#include "cli/line_reader.h"

namespace kestrum::cli {

inline const CommandText *ReadPlainLine(LineReader &input, const char *prompt) {
  // The prompt is shown whatever became of the answers' output.
  [[maybe_unused]] const ssize_t shown = write(STDOUT_FILENO, prompt, std::strlen(prompt));
  return input.Next();
}

}  // namespace kestrum::cli
