// The prompt's line editor, loaded at run time. Nothing of libedit or GNU
// readline is needed to build: the few functions and variables of the readline
// API that the prompt uses are declared here, as a host declares the entry
// points of an optional plug-in, and found with dlsym in the library opened
// when a prompt starts. Batch and one-shot runs never load it. Only readline
// itself is required; history and Tab completion are used where the library
// has their symbols. Where no library opens, or it lacks readline, the prompt
// reads plainly. Both libraries are driven by the same code, so the details in
// which libedit's emulation differs from GNU readline are settled here:
//   - libedit reads the locale, its name, its streams and the terminal when it
//     first starts, which any call (using_history too) does: all are set first;
//   - each writes its own history file format, so neither's file functions are
//     used: the history file is the tool's own (cli/history_file.h), given to
//     and taken from the library a line at a time;
//   - GNU readline resets rl_completion_append_character to a space before
//     each completion and libedit only starts with it: it is set on each one,
//     so that both put a space after a word completed whole;
//   - the keys are read by the tool's own function (rl_getc_function), so
//     that a Ctrl-C ends the line being typed as Enter would, for the prompt
//     to drop it, and SIGTERM or SIGHUP end the input; neither library handles
//     signals itself (rl_catch_signals). GNU readline takes the keys as bytes
//     and decodes them itself; libedit takes each as one character, so for it
//     the function decodes the UTF-8 first;
//   - both edit multibyte characters only under a UTF-8 character type: where
//     the environment's is another (LANG=C), C.UTF-8 is used, as the tool
//     reads and writes UTF-8 whatever the locale.
#include "cli/line_editor.h"

#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#endif
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define KESTRUM_LINE_EDITOR_LOADS 1
#else  // a platform without dlopen reads plainly
#define KESTRUM_LINE_EDITOR_LOADS 0
#endif

#include "cli/completion.h"
#include "cli/history_file.h"
#include "cli/interruption.h"
#include "cli/line_reader.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

// The libraries tried when the environment names none, in order.
constexpr const char *kLibraries[] = {"libedit.so.2", "libreadline.so.8"};

// The readline API's types, as both libraries declare them.
using CompletionEntryFunction = char *(*)(const char *text, int state);
using AttemptedCompletionFunction = char **(*)(const char *text, int start, int end);
using GetcFunction = int (*)(std::FILE *in);

// What the prompt uses of the library: functions, and the addresses of its
// variables. Null where the library lacks the symbol.
struct ReadlineApi {
  char *(*readline)(const char *prompt);
  // Set before the library starts.
  const char **rl_readline_name;
  std::FILE **rl_instream;
  std::FILE **rl_outstream;
  GetcFunction *rl_getc_function;
  int *rl_catch_signals;
  // The terminal around a stop (Ctrl-Z) and a new size, which the library
  // does not see for itself without its signal handling.
  void (*rl_prep_terminal)(int eight_bit);
  void (*rl_deprep_terminal)();
  int (*rl_forced_update_display)();
  void (*rl_resize_terminal)();
  bool keys_are_characters;  // libedit: its getc function hands back characters, not bytes
  // History. GNU readline's add_history returns nothing and libedit's an int,
  // which is never read.
  void (*using_history)();
  void (*stifle_history)(int most);
  void (*add_history)(const char *line);
  // Completion.
  AttemptedCompletionFunction *rl_attempted_completion_function;
  int *rl_attempted_completion_over;
  char **rl_line_buffer;
  char **(*rl_completion_matches)(const char *text, CompletionEntryFunction entry);
  int *rl_completion_append_character;

  bool has_history() const { return using_history != nullptr && add_history != nullptr; }
  bool has_completion() const {
    return rl_attempted_completion_function != nullptr && rl_attempted_completion_over != nullptr &&
           rl_line_buffer != nullptr && rl_completion_matches != nullptr;
  }
};

#if KESTRUM_LINE_EDITOR_LOADS

template <typename Pointer>
void Find(void *library, const char *name, Pointer &pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
}

ReadlineApi FindApi(void *library) {
  ReadlineApi api{};
  // Each member is found by its own name, so the two cannot drift apart.
#define KESTRUM_FIND(symbol) Find(library, #symbol, api.symbol)
  KESTRUM_FIND(readline);
  KESTRUM_FIND(rl_readline_name);
  KESTRUM_FIND(rl_instream);
  KESTRUM_FIND(rl_outstream);
  KESTRUM_FIND(rl_getc_function);
  KESTRUM_FIND(rl_catch_signals);
  KESTRUM_FIND(rl_prep_terminal);
  KESTRUM_FIND(rl_deprep_terminal);
  KESTRUM_FIND(rl_forced_update_display);
  KESTRUM_FIND(rl_resize_terminal);
  KESTRUM_FIND(using_history);
  KESTRUM_FIND(stifle_history);
  KESTRUM_FIND(add_history);
  KESTRUM_FIND(rl_attempted_completion_function);
  KESTRUM_FIND(rl_attempted_completion_over);
  KESTRUM_FIND(rl_line_buffer);
  KESTRUM_FIND(rl_completion_matches);
  KESTRUM_FIND(rl_completion_append_character);
#undef KESTRUM_FIND
  api.keys_are_characters = dlsym(library, "el_init") != nullptr;
  return api;
}

// The first library that opens and has readline: the one the environment
// names, then libedit, then GNU readline. Null, with `api` untouched, when
// none does, or when the environment asks for none. A named library that
// fails is said, as is a prompt left with none.
void *OpenLibrary(ReadlineApi &api, Output *notices) {
  const auto say = [notices](const std::string &line) {
    if (notices != nullptr) notices->Line("kestrum-physics: " + line);
  };
  const char *chosen = std::getenv(kLineEditorVariable);
  if (chosen != nullptr && std::strcmp(chosen, "none") == 0) return nullptr;
  std::vector<std::string> names;
  if (chosen != nullptr && chosen[0] != '\0') names.emplace_back(chosen);
  for (const char *name : kLibraries)
    if (names.empty() || names.front() != name) names.emplace_back(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    void *library = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string why;
    if (library == nullptr) {
      const char *error = dlerror();
      why = error != nullptr ? error : "cannot be opened";
    } else {
      const ReadlineApi found = FindApi(library);
      if (found.readline != nullptr) {
        api = found;
        return library;
      }
      dlclose(library);
      why = "it has no readline function";
    }
    if (i == 0 && chosen != nullptr && chosen[0] != '\0') {
      std::string next;
      for (std::size_t k = 1; k < names.size(); ++k) next += (k == 1 ? "" : ", then ") + names[k];
      say("cannot use the line editor '" + names[0] + "' (" + why + "); trying " + next);
    }
  }
  say("no line editor (libedit or GNU readline) could be loaded: lines are read without editing or history "
      "(apt install libedit2)");
  return nullptr;
}

#else

void *OpenLibrary(ReadlineApi &, Output *) { return nullptr; }

#endif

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
  // The library frees each match itself.
  char *match = static_cast<char *>(std::malloc(word.size() + 1));
  if (match == nullptr) return nullptr;
  std::memcpy(match, word.data(), word.size());
  match[word.size()] = '\0';
  return match;
}

char **Complete(const char *text, int start, int) {
  const ReadlineApi &api = *active_completion->api;
  *api.rl_attempted_completion_over = 1;  // never fall back to file names
  if (api.rl_completion_append_character != nullptr) *api.rl_completion_append_character = ' ';
  const std::string_view before(*api.rl_line_buffer, static_cast<std::size_t>(start));
  active_completion->words = CompletionWords(before, text);
  return api.rl_completion_matches(text, NextCompletion);
}

// The library whose keys ReadKeyByte reads.
const ReadlineApi *key_reader_api = nullptr;

// What a signal that came while waiting for a key asks of the library: Ctrl-Z
// gives the terminal back as the shell had it, stops, and on `fg` takes it
// again and redraws the line; a new size is passed on.
void FollowTerminalSignals(const ReadlineApi &api) {
  if (TakeSuspend()) {
    if (api.rl_deprep_terminal != nullptr) api.rl_deprep_terminal();
    SuspendUntilContinued();
    if (api.rl_prep_terminal != nullptr) api.rl_prep_terminal(1);
    if (api.rl_forced_update_display != nullptr) api.rl_forced_update_display();
  }
  if (TakeResize() && api.rl_resize_terminal != nullptr) api.rl_resize_terminal();
}

// Reads one byte of a key. A Ctrl-C (SIGINT) ends the line as Enter would;
// SIGTERM or SIGHUP end the input. Either way the prompt sees the signal's mark.
int ReadKeyByte(std::FILE *in) {
  for (;;) {
    unsigned char byte;
    const ssize_t count = ReadUnlessMarked(fileno(in), &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && errno == EINTR) {
      if (StopRequested()) return EOF;
      if (InterruptPending()) return '\n';
      if (key_reader_api != nullptr) FollowTerminalSignals(*key_reader_api);
      continue;
    }
    return EOF;
  }
}

// The same for a library that takes whole characters: the bytes decoded from
// UTF-8, each invalid sequence as U+FFFD.
int ReadKeyCharacter(std::FILE *in) {
  static Utf8Decoder decoder;
  static char32_t pending = 0;  // the second character of a broken sequence
  if (pending != 0) return static_cast<int>(std::exchange(pending, 0));
  for (;;) {
    const int byte = ReadKeyByte(in);
    if (byte == EOF || byte == '\n') {
      decoder = Utf8Decoder();
      return byte;
    }
    char32_t decoded[2];
    const int count = decoder.Feed(static_cast<unsigned char>(byte), decoded);
    if (count == 2) pending = decoded[1];
    if (count > 0) return static_cast<int>(decoded[0]);
  }
}

// Makes the character type UTF-8: the environment's where it is, else C.UTF-8.
void UseUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
#if __has_include(<langinfo.h>)
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset != "UTF-8" && codeset != "utf8") std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

}  // namespace

struct LineEditor::State {
  explicit State(LineEditorStreams streams) : streams(streams), plain_input(fileno(streams.in)) {}

  LineEditorStreams streams;
  void *library = nullptr;
  ReadlineApi api{};
  bool history = false;
  Completion completion;
  std::string history_path;
  std::string last_remembered;
  char *line = nullptr;
  CommandText command;
  LineReader plain_input;  // only without the library
  bool history_problem_said = false;

  // That the history cannot be kept is said once a session, however often it fails.
  void SayOnce(const std::string &line) {
    if (history_problem_said || streams.notices == nullptr) return;
    history_problem_said = true;
    streams.notices->Line(line);
  }
};

LineEditor::LineEditor(LineEditorStreams streams) : state_(std::make_unique<State>(streams)) {
  State &state = *state_;
  // Multibyte characters are edited as such only under the user's character
  // type, which libedit reads once, when it starts.
  UseUtf8CharacterType();
  state.library = OpenLibrary(state.api, streams.notices);
  if (state.library == nullptr) return;
  const ReadlineApi &api = state.api;
  if (api.rl_readline_name != nullptr) *api.rl_readline_name = "kestrum-physics";
  if (api.rl_instream != nullptr) *api.rl_instream = streams.in;
  if (api.rl_outstream != nullptr) *api.rl_outstream = streams.out;
  if (api.rl_catch_signals != nullptr) *api.rl_catch_signals = 0;
  if (api.rl_getc_function != nullptr) {
    key_reader_api = &state.api;
    *api.rl_getc_function = api.keys_are_characters ? ReadKeyCharacter : ReadKeyByte;
  }

  if (api.has_completion()) {
    state.completion.api = &state.api;
    active_completion = &state.completion;
    *api.rl_attempted_completion_function = Complete;
  }
  state.history = api.has_history();
  if (state.history) {
    api.using_history();
    if (api.stifle_history != nullptr) api.stifle_history(static_cast<int>(kHistoryLines));
    HistoryPlace place = FindHistoryFile();
    state.history_path = std::move(place.path);
    if (!place.problem.empty()) state.SayOnce(place.problem);
    if (!state.history_path.empty())
      for (const std::string &line : LoadHistory(state.history_path)) api.add_history(line.c_str());
  }
}

LineEditor::~LineEditor() {
  State &state = *state_;
  std::free(state.line);
  if (key_reader_api == &state.api) key_reader_api = nullptr;
  if (active_completion == &state.completion) {
    *state.api.rl_attempted_completion_function = nullptr;
    active_completion = nullptr;
  }
  // The library stays loaded: it may have registered handlers of its own.
}

const CommandText *LineEditor::Read(const char *prompt) {
  State &state = *state_;
  const int terminal = fileno(state.streams.out);
  for (;;) {
    TakeInterrupt();  // a Ctrl-C that came before the prompt is no line's
    if (state.library == nullptr) {
      // The prompt is shown whatever became of the answers' output.
      [[maybe_unused]] const ssize_t shown = write(terminal, prompt, std::strlen(prompt));
      const CommandText *line;
      while ((line = state.plain_input.Next()) == nullptr && state.plain_input.interrupted() && !StopRequested() &&
             !InterruptPending() && !TakeSuspend()) {
        TakeResize();  // the terminal wraps a plain line itself
      }
      if (line != nullptr) return line;
      if (!state.plain_input.interrupted() || StopRequested()) return nullptr;
      if (TakeInterrupt()) {
        // The terminal dropped the line and showed ^C; the next prompt goes below it.
        [[maybe_unused]] const ssize_t below = write(terminal, "\n", 1);
      } else {
        SuspendUntilContinued();  // Ctrl-Z; on fg a fresh prompt
      }
      continue;
    }
    std::free(state.line);
    state.line = state.api.readline(prompt);
    if (StopRequested()) return nullptr;
    if (TakeInterrupt()) continue;  // the line typed when Ctrl-C came is dropped
    if (state.line == nullptr) return nullptr;
    DecodeCommand(state.line, state.command);
    return &state.command;
  }
}

void LineEditor::Remember() {
  State &state = *state_;
  if (!state.history || state.line == nullptr || state.last_remembered == state.line) return;
  state.last_remembered = state.line;
  state.api.add_history(state.line);
  if (state.history_path.empty()) return;
  if (const int error = AppendHistory(state.history_path, {state.last_remembered}); error != 0)
    state.SayOnce("kestrum-physics: the history is not kept: cannot write '" + state.history_path +
                  "': " + std::strerror(error));
}

}  // namespace kestrum::cli
