/*
 * Starts child processes with their standard streams on files or pipes, and times them from just
 * before the start until waitpid has reaped them. RunChild sends the output to a file, while
 * RunIntoPipe takes a function that starts the writer, such as one calling SpawnWithOutput or
 * ForkWithOutput, and checks the output while draining it. The parent closes its copies of the
 * pipe ends it has handed over, because a reader sees end of file only once no process holds the
 * write end open.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

extern char **environ;

namespace kestrum::bench {

// A write may take fewer bytes than offered, so the loop moves on by what was taken and repeats a
// call that a signal interrupted. SIGPIPE must be ignored for a vanished reader to show up as
// false here instead of ending the process.
bool WriteAll(int fd, const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= std::size_t(written);
  }
  return true;
}

// When the pipe or the spawn fails, the defaults come back with `spawned` false, so callers must
// test that before they use the time or the exit code.
ChildRun RunChild(const std::vector<std::string> &argv, const ChildInput &input, const std::string &output_path) {
  // A child that stops reading must not kill the feeding parent.
  std::signal(SIGPIPE, SIG_IGN);
  ChildRun run;
  // These pointers lead into the strings of `argv`, which must stay unchanged until posix_spawn
  // returns; the null pointer marks the end of the list.
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);

  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input.feed) {
    // Close-on-exec keeps the child from inheriting the write end, which would hold its own input
    // open for good. The copy that dup2 makes on descriptor 0 does not carry the flag and survives
    // the exec.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, input.path.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (input.feed) {
    ::close(pipe_fds[0]);
    // Feeding has to wait for the child: a pipe holds a limited number of bytes, and a larger
    // input would block with nobody reading.
    if (spawned == 0) input.feed(pipe_fds[1]);
    ::close(pipe_fds[1]);
  }
  if (spawned != 0) return run;

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exited = WIFEXITED(status);
  // A child ended by a signal has no exit status, so it gets -1.
  run.exit_code = run.exited ? WEXITSTATUS(status) : -1;
  run.spawned = true;
  return run;
}

pid_t SpawnWithOutput(const std::vector<std::string> &argv, const std::string &input_path, int out) {
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number, not -1, and leaves `pid` unspecified on failure, so -1 is
  // set here for the caller to test.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The child leaves through _exit, which does not flush the stdio buffers copied from the parent; a
// plain exit could print their contents a second time. The parent gets the child's pid, or -1 when
// fork fails.
pid_t ForkWithOutput(const std::function<int()> &body, int out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::_exit(body());
  }
  return pid;
}

PipedRun RunIntoPipe(const std::function<pid_t(int out)> &start, std::string_view expected, int repeats) {
  std::signal(SIGPIPE, SIG_IGN);
  PipedRun run;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return run;
  // Static, so the 1 MiB buffer is allocated once and before the clock starts; calls from two
  // threads at once would share it.
  static std::vector<char> block(1 << 20);
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = start(ends[1]);
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return run;
  }
  const std::size_t total = expected.size() * std::size_t(repeats);
  std::size_t received = 0;
  // Empty expected text counts as a mismatch, which also keeps the modulo below from dividing by
  // zero.
  bool same = !expected.empty();
  // Reading goes on after a mismatch, so that the writer can finish instead of blocking on a full
  // pipe.
  for (ssize_t count; (count = ::read(ends[0], block.data(), block.size())) != 0;) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Compared piece by piece with the expected text, which repeats.
    for (std::size_t at = 0; same && at < std::size_t(count);) {
      // More output than `total` is a mismatch too.
      if (received + at >= total) {
        same = false;
        break;
      }
      // With 10 expected bytes repeated 3 times, a read of 15 bytes after 8 received is compared
      // in three pieces: 2 bytes at offset 8, then 10 and 3 bytes at offset 0.
      const std::size_t offset = (received + at) % expected.size();
      const std::size_t length = std::min(std::size_t(count) - at, expected.size() - offset);
      same = std::memcmp(block.data() + at, expected.data() + offset, length) == 0;
      at += length;
    }
    received += std::size_t(count);
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The length test catches output that was right as far as it went but stopped early.
  run.matched = same && received == total;
  return run;
}

namespace {

constexpr const char *kGnuTime = "/usr/bin/time";

}  // namespace

bool CanMeasureMemory() { return ::access(kGnuTime, X_OK) == 0; }

// Puts GNU time and its options in front of `argv` and reads the peak from the report file after
// the run, so the measured seconds include the wrapper's own. Where it is missing, this is a plain
// RunChild.
ChildRun RunChildMeasuringMemory(const std::vector<std::string> &argv, const ChildInput &input,
                                 const std::string &output_path, const std::string &report_path) {
  if (!CanMeasureMemory()) return RunChild(argv, input, output_path);
  std::vector<std::string> timed = {kGnuTime, "-v", "-o", report_path};
  timed.insert(timed.end(), argv.begin(), argv.end());
  ChildRun run = RunChild(timed, input, output_path);
  std::ifstream report(report_path);
  const std::string_view field = "Maximum resident set size (kbytes): ";
  for (std::string line; std::getline(report, line);)
    if (const std::size_t at = line.find(field); at != std::string::npos)
      run.peak_rss_kib = std::stol(line.substr(at + field.size()));
  return run;
}

}  // namespace kestrum::bench
