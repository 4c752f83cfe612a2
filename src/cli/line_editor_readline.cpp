// The prompt's lines through the readline API of libedit or GNU readline. The
// library is opened when a prompt starts, so that batch and one-shot runs never
// pay for loading it; where it cannot be opened the prompt reads plainly.
#include <dlfcn.h>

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
#include "cli/plain_line.h"

namespace kestrum::cli {

namespace {

constexpr int kHistoryLength = 1000;

// The parts of the readline API that the prompt uses, found in the library.
struct ReadlineApi {
  decltype(&::readline) readline;
  decltype(&::using_history) using_history;
  decltype(&::stifle_history) stifle_history;
  decltype(&::read_history) read_history;
  decltype(&::write_history) write_history;
  decltype(&::add_history) add_history;
  decltype(&::rl_completion_matches) rl_completion_matches;
  decltype(&::rl_readline_name) rl_readline_name;
  decltype(&::rl_attempted_completion_function) rl_attempted_completion_function;
  decltype(&::rl_attempted_completion_over) rl_attempted_completion_over;
  decltype(&::rl_line_buffer) rl_line_buffer;
};

template <typename Pointer>
bool Find(void *library, const char *name, Pointer &pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  return pointer != nullptr;
}

bool Load(void *library, ReadlineApi &api) {
  return Find(library, "readline", api.readline) && Find(library, "using_history", api.using_history) &&
         Find(library, "stifle_history", api.stifle_history) && Find(library, "read_history", api.read_history) &&
         Find(library, "write_history", api.write_history) && Find(library, "add_history", api.add_history) &&
         Find(library, "rl_completion_matches", api.rl_completion_matches) &&
         Find(library, "rl_readline_name", api.rl_readline_name) &&
         Find(library, "rl_attempted_completion_function", api.rl_attempted_completion_function) &&
         Find(library, "rl_attempted_completion_over", api.rl_attempted_completion_over) &&
         Find(library, "rl_line_buffer", api.rl_line_buffer);
}

// readline's callbacks take no context: the prompt's state while it runs.
struct Completion {
  const ReadlineApi *api = nullptr;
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
  const ReadlineApi &api = *active_completion->api;
  *api.rl_attempted_completion_over = 1;  // never fall back to file names
  const std::string_view before(*api.rl_line_buffer, static_cast<std::size_t>(start));
  active_completion->words = CompletionWords(before, text);
  return api.rl_completion_matches(text, NextCompletion);
}

}  // namespace

struct LineEditor::State {
  void *library = nullptr;
  ReadlineApi api{};
  Completion completion;
  std::string history_path;
  std::string last_remembered;
  char *line = nullptr;
  CommandText command;
  LineReader plain_input{STDIN_FILENO};  // only without the library
};

LineEditor::LineEditor() : state_(std::make_unique<State>()) {
  State &state = *state_;
  state.library = dlopen(KESTRUM_LINE_EDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (state.library != nullptr && !Load(state.library, state.api)) {
    dlclose(state.library);
    state.library = nullptr;
  }
  if (state.library == nullptr) return;

  // Multibyte characters are edited as such only under the user's character type.
  std::setlocale(LC_CTYPE, "");
  *state.api.rl_readline_name = "kestrum-physics";
  state.completion.api = &state.api;
  active_completion = &state.completion;
  *state.api.rl_attempted_completion_function = Complete;
  state.api.using_history();
  state.api.stifle_history(kHistoryLength);
  state.history_path = HistoryFilePath();
  if (!state.history_path.empty()) state.api.read_history(state.history_path.c_str());
}

LineEditor::~LineEditor() {
  State &state = *state_;
  std::free(state.line);
  if (state.library == nullptr) return;
  *state.api.rl_attempted_completion_function = nullptr;
  active_completion = nullptr;
  // The library stays loaded: it may have registered handlers of its own.
}

const CommandText *LineEditor::Read(const char *prompt) {
  State &state = *state_;
  if (state.library == nullptr) return ReadPlainLine(state.plain_input, prompt);
  std::free(state.line);
  state.line = state.api.readline(prompt);
  if (state.line == nullptr) return nullptr;
  DecodeCommand(state.line, state.command);
  return &state.command;
}

void LineEditor::Remember() {
  State &state = *state_;
  if (state.line == nullptr || state.last_remembered == state.line) return;
  state.last_remembered = state.line;
  state.api.add_history(state.line);
  if (!state.history_path.empty()) state.api.write_history(state.history_path.c_str());
}

}  // namespace kestrum::cli
