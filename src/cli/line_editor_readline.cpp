// The prompt's lines through the readline API.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(KESTRUM_LINE_EDITOR_LIBEDIT)
#include <editline/readline.h>
#else
#include <readline/history.h>
#include <readline/readline.h>
#endif

#include "cli/completion.h"
#include "cli/history_file.h"
#include "cli/line_editor.h"

namespace kestrum::cli {

namespace {

constexpr int kHistoryLength = 1000;

// readline's callbacks take no context: the completion in progress.
struct Completion {
  std::vector<std::string_view> words;
  std::size_t next = 0;
};
Completion *active_completion = nullptr;

char *NextCompletion(const char *, int state) {
  Completion &completion = *active_completion;
  if (state == 0) completion.next = 0;
  if (completion.next == completion.words.size()) return nullptr;
  const std::string_view word = completion.words[completion.next++];
  // readline frees each match itself.
  char *match = static_cast<char *>(std::malloc(word.size() + 1));
  if (match == nullptr) return nullptr;
  std::memcpy(match, word.data(), word.size());
  match[word.size()] = '\0';
  return match;
}

char **Complete(const char *text, int start, int) {
  rl_attempted_completion_over = 1;  // never fall back to file names
  active_completion->words = CompletionWords(std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), text);
  return rl_completion_matches(text, NextCompletion);
}

}  // namespace

struct LineEditor::State {
  std::string history_path = HistoryFilePath();
  std::string last_remembered;
  char *line = nullptr;
  CommandText command;
  Completion completion;
};

LineEditor::LineEditor() : state_(std::make_unique<State>()) {
  // Multibyte characters are edited as such only under the user's character type.
  std::setlocale(LC_CTYPE, "");
  rl_readline_name = "kestrum-physics";
  active_completion = &state_->completion;
  rl_attempted_completion_function = Complete;
  using_history();
  stifle_history(kHistoryLength);
  if (!state_->history_path.empty()) read_history(state_->history_path.c_str());
}

LineEditor::~LineEditor() {
  std::free(state_->line);
  rl_attempted_completion_function = nullptr;
  active_completion = nullptr;
}

const CommandText *LineEditor::Read(const char *prompt) {
  std::free(state_->line);
  state_->line = readline(prompt);
  if (state_->line == nullptr) return nullptr;
  DecodeCommand(state_->line, state_->command);
  return &state_->command;
}

void LineEditor::Remember() {
  if (state_->line == nullptr || state_->last_remembered == state_->line) return;
  state_->last_remembered = state_->line;
  add_history(state_->line);
  if (!state_->history_path.empty()) write_history(state_->history_path.c_str());
}

}  // namespace kestrum::cli
