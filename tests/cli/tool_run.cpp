/*
 * Runs the tool in a forked child with its streams on pipes or files, and collects its output, its
 * exit status or signal, and its peak memory. RunTool is the core: it feeds input and drains both
 * outputs in one poll loop, then reaps the child and reads the memory report from a separate pipe.
 * The Expect functions compare its result with what a test wants. The rest are file and folder
 * helpers for preparing inputs and inspecting results. System calls that fail in the parent mostly
 * surface as exceptions through Check.
 */
#include "tool_run.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "target_runner.h"

namespace kestrum::test {

namespace {

// Runs in the child between fork and exec, and never returns. The dup2 copies stay open across
// exec, while the close-on-exec originals vanish.
[[noreturn]] void StartTool(const ToolRequest &request, int in, int out, int err, int peak_memory) {
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (!request.working_directory.empty() && chdir(request.working_directory.c_str()) != 0) _exit(126);
  // An ignored signal stays ignored across exec, so a write past the limit fails with an error the
  // tool can report instead of killing it.
  if (request.file_size_limit != RLIM_INFINITY) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{request.file_size_limit, request.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // A copy of the descriptor without close-on-exec, for the launcher to report on.
  const std::string report = std::to_string(dup(peak_memory));
  // The command is built as runner, launcher, report descriptor, wrapper, runner, tool, arguments.
  // The runner's words come twice because the launcher and the tool are each started through them.
  // The pointers refer to strings owned by `report` and `request`, which must live until execv.
  std::vector<char *> argv;
  const auto add_runner = [&argv] {
    for (const char *const *word = kTargetRunner; *word != nullptr; ++word) argv.push_back(const_cast<char *>(*word));
  };
  add_runner();
  argv.push_back(const_cast<char *>(KESTRUM_PEAK_MEMORY_LAUNCHER));
  argv.push_back(const_cast<char *>(report.c_str()));
  for (const std::string &word : request.wrapper) argv.push_back(const_cast<char *>(word.c_str()));
  add_runner();
  argv.push_back(const_cast<char *>(request.tool.empty() ? KESTRUM_TOOL : request.tool.c_str()));
  for (const std::string &argument : request.arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

void Check(bool ok, const char *what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

ToolRun RunTool(const ToolRequest &request) {
  // A tool that stops reading its input must not end the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2], peak_memory[2];
  Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0 &&
            pipe2(peak_memory, O_CLOEXEC) == 0,
        "pipe");
  int out_target = out[1];
  if (!request.stdout_path.empty()) {
    out_target = open(request.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(out_target >= 0, "open stdout file");
  }
  int in_source = in[0];
  if (!request.stdin_path.empty()) {
    in_source = open(request.stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(in_source >= 0, "open stdin file");
  }
  const pid_t pid = fork();
  Check(pid >= 0, "fork");
  if (pid == 0) StartTool(request, in_source, out_target, err[1], peak_memory[1]);
  // The parent drops its copies of the child's ends. A write end kept here would stop the reads
  // below from ever seeing end of file, and a kept read end of the input pipe would hide that the
  // tool had stopped reading.
  close(peak_memory[1]);
  close(in[0]);
  if (in_source != in[0]) close(in_source);
  close(out[1]);
  close(err[1]);
  if (out_target != out[1]) close(out_target);

  ToolRun run;
  std::size_t written = 0;
  int input = in[1];
  // Never block on the tool's input while it waits for its output to be read.
  fcntl(input, F_SETFL, O_NONBLOCK);
  int output = out[0];
  int errors = err[0];
  // With nothing to send, closing the pipe at once gives the tool an immediate end of file.
  if (request.input.empty()) {
    close(input);
    input = -1;
  }
  // Both outputs are drained together, since a tool blocked on one full pipe could never finish
  // the other. A closed stream is marked -1, which poll skips; the loop ends when both are, even
  // if input remains unsent.
  while (output >= 0 || errors >= 0) {
    pollfd fds[3] = {{output, POLLIN, 0}, {errors, POLLIN, 0}, {input, POLLOUT, 0}};
    Check(poll(fds, 3, -1) >= 0 || errno == EINTR, "poll");
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up must lead to the read that returns 0 and
      // closes the stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      std::string &text = i == 0 ? run.out : run.err;
      if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
      // Closing after the first newline makes the tool's later writes meet a pipe without a
      // reader. Whatever came in the same read is cut, so "a\nb" is kept as "a\n".
      const bool leave = i == 0 && request.close_stdout_after_first_line && text.find('\n') != std::string::npos;
      if (count <= 0 || leave) {
        if (leave) text.erase(text.find('\n') + 1);
        close(fds[i].fd);
        (i == 0 ? output : errors) = -1;
      }
    }
    if (input >= 0 && fds[2].revents != 0) {
      const ssize_t count = write(input, request.input.data() + written, request.input.size() - written);
      if (count > 0) written += static_cast<std::size_t>(count);
      // A full pipe (EAGAIN) is retried on a later pass. Any other error, such as the tool having
      // closed its input, abandons the rest; once everything is written, the close is the tool's
      // end of file.
      if ((count < 0 && errno != EAGAIN) || written == request.input.size()) {
        close(input);
        input = -1;
      }
    }
  }
  // Must come before the wait: a tool that closed its outputs but still reads would otherwise
  // never see its input end.
  if (input >= 0) close(input);
  int status = 0;
  Check(waitpid(pid, &status, 0) == pid, "waitpid");
  // Just one of the two applies, so the other field keeps its default: -1 for the exit code or 0
  // for the signal.
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  std::string report;
  char digits[32];
  for (ssize_t count; (count = read(peak_memory[0], digits, sizeof digits)) > 0;)
    report.append(digits, static_cast<std::size_t>(count));
  close(peak_memory[0]);
  // An empty report converts to 0, the value that stands for an unmeasured run.
  run.peak_rss_kib = std::atol(report.c_str());
  return run;
}

void ExpectToolRun(const ToolRequest &request, int exit_code, const std::string &out, const std::string &err) {
  const ToolRun run = RunTool(request);
  // These checks do not stop at the first mismatch, so one failure shows the status and both
  // streams together.
  EXPECT_EQ(run.exit_code, exit_code);
  EXPECT_EQ(run.out, out);
  EXPECT_EQ(run.err, err);
}

ToolRun RunTool(std::vector<std::string> arguments) {
  ToolRequest request;
  request.arguments = std::move(arguments);
  return RunTool(request);
}

std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // Without a final newline the rest becomes the last line, and `start` then passes the end.
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a"; an empty text gives no lines.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrum-cli-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after this
  // call.
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The overload taking an error code is used so that a failed removal does not throw from the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string, with no exception.
std::string ReadFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  Check(static_cast<bool>(file), "write file");
}

std::vector<std::string> FolderEntries(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order; sorting lets a test compare against a plain list.
  std::sort(names.begin(), names.end());
  return names;
}

ToolCopy CopyToolInto(const TemporaryFolder &folder) {
  ToolCopy copy{folder.File("kestrum-physics"), {}};
  // copy_file throws when the target exists, so a folder can take one copy. The modes set here
  // cover the copied files, not the folder itself.
  std::filesystem::copy_file(KESTRUM_TOOL, copy.tool);
  std::filesystem::permissions(copy.tool, std::filesystem::perms(0755));
#ifdef KESTRUM_TOOL_LIBRARY
  // The tool's run path names the build tree, which the user it runs as may
  // not reach: the library goes beside the copy, found through LD_LIBRARY_PATH.
  const std::string library = folder.File(KESTRUM_TOOL_LIBRARY_NAME);
  std::filesystem::copy_file(KESTRUM_TOOL_LIBRARY, library);
  std::filesystem::permissions(library, std::filesystem::perms(0644));
  // Set only when the tool is built with a separate library; otherwise `starter` stays empty and
  // the tool's path is enough.
  copy.starter = {"/usr/bin/env", "LD_LIBRARY_PATH=" + folder.path()};
#endif
  return copy;
}

void ExpectToolRuns(const std::vector<ToolCase> &cases) {
  for (const ToolCase &c : cases) {
    std::string shown;
    // Brackets keep empty arguments and those with spaces visible: {"-u"} with input "x" is traced
    // as "kestrum-physics [-u] <<< x".
    for (const std::string &argument : c.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE("kestrum-physics" + shown + " <<< " + c.input);
    ToolRequest request;
    request.arguments = c.arguments;
    request.input = c.input;
    ExpectToolRun(request, c.exit_code, c.out, c.err);
  }
}

}  // namespace kestrum::test
