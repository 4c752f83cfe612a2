/*
 * Drives the tool through a pseudo-terminal: a forked child becomes the tool, and the parent keeps
 * the master side to type keys and read the screen. Output gathers in one buffer for the terminal
 * and one for the optional pipe, each with an offset marking what earlier expectations matched, so
 * expectations must come in the order the output does. Waits are bounded, so a stuck tool gives a
 * false or -1 result instead of hanging the test. ExitCode reaps the child and clears pid_;
 * otherwise the destructor kills and reaps it.
 */
#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "target_runner.h"

namespace kestrum::test {

namespace {

// Only a tool that has stopped answering takes this long.
constexpr int kStuckMilliseconds = 30000;

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string> &environment, const std::string &working_directory,
                                 bool stdout_to_pipe, const std::vector<std::string> &wrapper, const std::string &tool) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  int piped[2] = {-1, -1};
  // Made before the fork so that both processes hold it. Close-on-exec drops the originals in the
  // tool, while the copy dup2 puts on standard output stays open.
  if (stdout_to_pipe && pipe2(piped, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // The child gets the new terminal as its controlling terminal and as all three standard streams;
  // terminal_ is the master side, set in the parent.
  pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    if (stdout_to_pipe) dup2(piped[1], STDOUT_FILENO);
    for (const std::string &setting : environment) {
      // Splits at the first '=': "A=b=c" sets A to "b=c", "A=" sets it to an empty text, and "A"
      // unsets it.
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos)
        unsetenv(setting.c_str());
      else
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // stdio buffers. The statuses 126 and 127 tell a bad folder from a failed exec.
    if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
    std::vector<char *> argv;
    for (const std::string &word : wrapper) argv.push_back(const_cast<char *>(word.c_str()));
    for (const char *const *word = kTargetRunner; *word != nullptr; ++word) argv.push_back(const_cast<char *>(*word));
    argv.push_back(const_cast<char *>(tool.empty() ? KESTRUM_TOOL : tool.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must give up its write end, or reading the pipe would never reach end of file once
  // the tool is gone.
  if (stdout_to_pipe) {
    close(piped[1]);
    pipe_ = piped[0];
  }
}

TerminalSession::~TerminalSession() {
  // Skipped once ExitCode has reaped the child, as pid_ is then -1. SIGKILL also ends a tool that
  // is stopped, so the wait after it returns.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  if (pipe_ >= 0) close(pipe_);
}

void TerminalSession::Type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = write(terminal_, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("write to terminal");
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Makes one read of at most 4096 bytes, so the time limit is on each silence and not on the whole
// wait. Errors and end of file both count as Ended.
TerminalSession::Read TerminalSession::ReadSome(int fd, std::string &into) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, kStuckMilliseconds) == 0) return Read::Silent;
  char buffer[4096];
  const ssize_t count = read(fd, buffer, sizeof buffer);
  if (count <= 0) return Read::Ended;  // the tool closed the terminal: it reads EIO
  into.append(buffer, static_cast<std::size_t>(count));
  return Read::Some;
}

// Searches what is already buffered before reading more, since an earlier read may have gone past
// its match. Each search starts again at `consumed`, so a text split over two reads is still
// found. With "ab> ab> " and the text "> ", the first call matches at 2 and sets `consumed` to 4,
// the second matches at 6 and sets it to 8. A failure leaves `consumed` as it was, and a negative
// descriptor fails without reading.
bool TerminalSession::ExpectIn(int fd, std::string &into, std::size_t &consumed, std::string_view text) {
  for (;;) {
    const std::size_t found = into.find(text, consumed);
    if (found != std::string::npos) {
      consumed = found + text.size();
      return true;
    }
    if (fd < 0 || ReadSome(fd, into) != Read::Some) return false;
  }
}

bool TerminalSession::WaitForKeyMode() {
  // The master reads the terminal's settings as the tool set them.
  for (int waited = 0; waited < kStuckMilliseconds; ++waited) {
    termios settings{};
    if (tcgetattr(terminal_, &settings) != 0) return false;
    if ((settings.c_lflag & ICANON) == 0) return true;
    usleep(1000);
  }
  return false;
}

bool TerminalSession::HasMapped(std::string_view name) const {
  // Joined by appending: g++ 12 at -O3 reports a false -Wrestrict on operator+
  // of a literal and a string.
  std::string path = "/proc/";
  path.append(std::to_string(pid_)).append("/maps");
  std::ifstream maps(path);
  // The file is mapped by its real name, which may be longer than the name it
  // was opened by: libedit.so.2 is a link to libedit.so.2.0.70.
  std::string file = "/";
  // The slash in front and the check of the next character keep other names out: "/libedit.so.2"
  // matches at the end of a line or before ".0.70", but not within "/libedit.so.20".
  file.append(name);
  for (std::string line; std::getline(maps, line);)
    if (const std::size_t at = line.find(file); at != std::string::npos) {
      const std::size_t end = at + file.size();
      if (end == line.size() || line[end] == '.') return true;
    }
  return false;
}

bool TerminalSession::Expect(std::string_view text) { return ExpectIn(terminal_, transcript_, consumed_, text); }

bool TerminalSession::ExpectPiped(std::string_view text) { return ExpectIn(pipe_, piped_, piped_consumed_, text); }

bool TerminalSession::WaitUntilStopped() {
  for (int waited = 0; waited < kStuckMilliseconds; ++waited) {
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child as well as an ended one, and WNOHANG lets the
    // loop keep its own time limit.
    if (waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_ && WIFSTOPPED(status)) return true;
    usleep(1000);
  }
  return false;
}

void TerminalSession::Continue() { kill(pid_, SIGCONT); }

int TerminalSession::ExitCode() {
  Read read;
  // Output is drained before the wait, because a tool blocked on a full terminal could not exit.
  // What is read here still lands in the transcript.
  do read = ReadSome(terminal_, transcript_);
  while (read == Read::Some);
  if (read == Read::Silent) return -1;  // stuck: killed on destruction
  if (pipe_ >= 0) {
    while (ReadSome(pipe_, piped_) == Read::Some) {
    }
  }
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) throw std::runtime_error("waitpid");
  // The number may be reused by another process after the wait, so the destructor must not signal
  // it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestrum::test
