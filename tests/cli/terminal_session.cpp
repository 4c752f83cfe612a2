#include "terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace kestrum::test {

namespace {

// Only a tool that has stopped answering takes this long.
constexpr int kStuckMilliseconds = 30000;

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string> &environment) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    for (const std::string &setting : environment) {
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos)
        unsetenv(setting.c_str());
      else
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    execl(KESTRUM_TOOL, KESTRUM_TOOL, static_cast<char *>(nullptr));
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
}

void TerminalSession::Type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = write(terminal_, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("write to terminal");
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool TerminalSession::ReadSome() {
  pollfd fd{terminal_, POLLIN, 0};
  if (poll(&fd, 1, kStuckMilliseconds) <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(terminal_, buffer, sizeof buffer);
  if (count <= 0) return false;  // the tool has ended: the terminal reads EIO
  transcript_.append(buffer, static_cast<std::size_t>(count));
  return true;
}

bool TerminalSession::Expect(std::string_view text) {
  for (;;) {
    const std::size_t found = transcript_.find(text, consumed_);
    if (found != std::string::npos) {
      consumed_ = found + text.size();
      return true;
    }
    if (!ReadSome()) return false;
  }
}

int TerminalSession::ExitCode() {
  while (ReadSome()) {
  }
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, WNOHANG);
  if (ended == 0) return -1;  // still running with its terminal silent: stuck, killed on destruction
  if (ended != pid_) throw std::runtime_error("waitpid");
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestrum::test
