// kestrum-physics in a real pseudo-terminal, typed at as a person would.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrum::test {

class TerminalSession {
 public:
  // Starts the tool without arguments on a new 80x24 terminal. `environment`
  // holds "NAME=value" to set and "NAME" to unset; `working_directory`, when
  // not empty, is where it starts.
  // With `stdout_to_pipe`, standard output is a pipe instead (as in
  // `kestrum-physics | tee log`), read with ExpectPiped. With a `wrapper`
  // (its full path first), the tool is started through that command, its
  // path (`tool`, or the one built) after the wrapper's words.
  explicit TerminalSession(const std::vector<std::string> &environment, const std::string &working_directory = "",
                           bool stdout_to_pipe = false, const std::vector<std::string> &wrapper = {},
                           const std::string &tool = "");
  ~TerminalSession();
  TerminalSession(const TerminalSession &) = delete;
  TerminalSession &operator=(const TerminalSession &) = delete;

  void Type(std::string_view keys);
  // Waits until the tool has put the terminal in the character-at-a-time mode
  // of line editing: keys typed before it would be read as a line, not as keys.
  // False when that never happens.
  bool WaitForKeyMode();
  // Reads the screen's output until `text` appears after what earlier
  // expectations consumed. False when the tool ends first, or when nothing
  // matching comes for so long that the tool must be stuck.
  bool Expect(std::string_view text);
  // As Expect, for what the tool wrote to the pipe on its standard output.
  bool ExpectPiped(std::string_view text);
  // Waits until the tool has stopped itself (as at Ctrl-Z); false when it does not.
  bool WaitUntilStopped();
  // Continues a stopped tool, as a shell's fg does.
  void Continue();
  // Waits for the tool to end: its exit code, or -1 when a signal ended it or
  // it does not end.
  int ExitCode();
  // Everything the pipe got.
  const std::string &piped() const { return piped_; }
  // Everything the terminal showed.
  const std::string &transcript() const { return transcript_; }
  // Whether the running tool has the library `name` (as dlopen takes it, say
  // libedit.so.2) mapped, by that name or a longer version of it.
  bool HasMapped(std::string_view name) const;

 private:
  enum class Read { Some, Ended, Silent };
  static Read ReadSome(int fd, std::string &into);
  static bool ExpectIn(int fd, std::string &into, std::size_t &consumed, std::string_view text);

  pid_t pid_ = -1;
  int terminal_ = -1;
  int pipe_ = -1;
  std::string transcript_;
  std::size_t consumed_ = 0;
  std::string piped_;
  std::size_t piped_consumed_ = 0;
};

}  // namespace kestrum::test
