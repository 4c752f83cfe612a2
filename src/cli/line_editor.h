// Reading the prompt's lines: through the readline API (libedit or GNU
// readline) with editing, history and Tab completion where the build found one,
// else plainly.
#pragma once

#include <memory>

#include "cli/command_text.h"

namespace kestrum::cli {

class LineEditor {
 public:
  LineEditor();
  ~LineEditor();
  LineEditor(const LineEditor &) = delete;
  LineEditor &operator=(const LineEditor &) = delete;

  // Shows `prompt` and reads one line; null at the end of the input (Ctrl-D).
  // The line stays valid until the next call.
  const CommandText *Read(const char *prompt);
  // Keeps the line just read in the history, saved at once for later runs.
  void Remember();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kestrum::cli
