// The prompt's lines where the build found no line-editing library.
#include "cli/line_editor.h"
#include "cli/plain_line.h"

namespace kestrum::cli {

struct LineEditor::State {
  LineReader input{STDIN_FILENO};
};

LineEditor::LineEditor() : state_(std::make_unique<State>()) {}

LineEditor::~LineEditor() = default;

const CommandText *LineEditor::Read(const char *prompt) { return ReadPlainLine(state_->input, prompt); }

void LineEditor::Remember() {}

}  // namespace kestrum::cli
