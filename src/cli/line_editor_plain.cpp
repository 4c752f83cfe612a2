// The prompt's lines without a line-editing library: read as typed.
#include <unistd.h>

#include <cstring>

#include "cli/line_editor.h"
#include "cli/line_reader.h"

namespace kestrum::cli {

struct LineEditor::State {
  LineReader reader{STDIN_FILENO};
};

LineEditor::LineEditor() : state_(std::make_unique<State>()) {}

LineEditor::~LineEditor() = default;

const CommandText *LineEditor::Read(const char *prompt) {
  // The prompt is shown whatever happens to the answers' output.
  [[maybe_unused]] const ssize_t shown = write(STDOUT_FILENO, prompt, std::strlen(prompt));
  return state_->reader.Next();
}

void LineEditor::Remember() {}

}  // namespace kestrum::cli
