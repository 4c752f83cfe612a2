// Reading the prompt's lines: through the readline API of libedit or GNU
// readline, opened when the prompt starts, with editing, history and Tab
// completion; else plainly.
#pragma once

#include <cstdio>
#include <memory>

#include "cli/command_text.h"
#include "cli/output.h"

namespace kestrum::cli {

// The environment variable that picks the line-editing library: a file name
// or path as dlopen takes it, or "none" to read lines plainly. Unset or empty:
// libedit.so.2, else libreadline.so.8. A library named that cannot be loaded
// is said, and those two are tried after it; a prompt left with no library
// at all says how to get one.
inline constexpr const char *kLineEditorVariable = "KESTRUM_PHYSICS_LINE_EDITOR";

// Where the prompt reads the keys and draws the line, and where it says, in
// one line each, that a line editor or the history cannot be had.
struct LineEditorStreams {
  std::FILE *in = stdin;
  std::FILE *out = stdout;
  Output *notices = nullptr;  // null: nothing is said
};

class LineEditor {
 public:
  explicit LineEditor(LineEditorStreams streams = {});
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
