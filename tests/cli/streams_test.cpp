// kestrum-physics as a filter that other programs drive: a program that waits
// for each answer before it writes the next line, and a batch stopped by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "target_runner.h"
#include "tool_run.h"

extern char **environ;

namespace kestrum::test {
namespace {

// The tool started straight from the test, so that signals reach it and its
// descriptors are the ones given, with the three stop signals at their defaults.
pid_t Spawn(const std::vector<std::string> &arguments, int in, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char *> argv;
  for (const char *const *word = kTargetRunner; *word != nullptr; ++word) argv.push_back(const_cast<char *>(*word));
  argv.push_back(const_cast<char *>(KESTRUM_TOOL));
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Reads one line from `fd`, waiting at most a minute for it; empty when none comes.
std::string ReadLine(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return "(no line) " + line;
}

// A coprocess: each answer is read before the next command is written, so a
// tool that held its answers back would leave the test waiting for ever.
TEST(LineBuffered, EachAnswerComesBeforeTheNextCommandIsWritten) {
  std::signal(SIGPIPE, SIG_IGN);
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"-u"}, {"--line-buffered"}, {"-u", "-f", "-"}, {"-f", "-", "-u"}}) {
    SCOPED_TRACE(arguments.back());
    int to_tool[2], from_tool[2];
    ASSERT_EQ(pipe2(to_tool, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_tool, O_CLOEXEC), 0);
    const pid_t pid = Spawn(arguments, to_tool[0], from_tool[1], from_tool[1]);
    ASSERT_GT(pid, 0);
    close(to_tool[0]);
    close(from_tool[1]);
    const struct {
      std::string command, answer;
    } exchanges[] = {
        {"ohms_v 2 50\n", "Voltage = 100.000000 V"},
        {"velocity 100\n", "Usage: velocity distance time"},
        {"veloctiy 1 2\n", "Unknown formula: veloctiyType 'help' for available formulas"},
        {"", "Did you mean 'velocity'?"},
        {"ohms_i 100 50\n", "Current = 2.000000 A"},
    };
    for (const auto &exchange : exchanges) {
      ASSERT_EQ(write(to_tool[1], exchange.command.data(), exchange.command.size()),
                static_cast<ssize_t>(exchange.command.size()));
      EXPECT_EQ(ReadLine(from_tool[0]), exchange.answer) << exchange.command;
    }
    close(to_tool[1]);
    EXPECT_EQ(ReadLine(from_tool[0]), "(no line) ");
    close(from_tool[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  }
}

// A signal to `kestrum-physics < big > out` while it writes: the tool ends by
// that signal, and `out` holds the answers to the first lines, each whole;
// the same with four workers.
TEST(Interruption, ABatchStoppedBySignalLeavesOnlyWholeLines) {
  TemporaryFolder folder;
  constexpr int kLines = 1'500'000;
  {
    std::ofstream input(folder.File("big.txt"));
    for (int i = 0; i < kLines; ++i) input << "ohms_v " << i << " 1\n";
  }
  for (const auto &[signal, arguments] : std::vector<std::pair<int, std::vector<std::string>>>{
           {SIGINT, {}}, {SIGTERM, {}}, {SIGHUP, {}}, {SIGINT, {"-j", "4"}}, {SIGTERM, {"-j", "4"}}, {SIGHUP, {"-j", "4"}}}) {
    SCOPED_TRACE(std::string(strsignal(signal)) + (arguments.empty() ? "" : ", with -j 4"));
    const int in = open(folder.File("big.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(folder.File("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_TRUE(in >= 0 && out >= 0 && err >= 0);
    const pid_t pid = Spawn(arguments, in, out, err);
    ASSERT_GT(pid, 0);
    close(in);
    close(err);
    // Signalled once its first blocks are out, well before it is done; a tool
    // that ended before that fails the test rather than leaving it waiting.
    struct stat written {};
    int status = 0;
    bool ended = false;
    while (!ended && fstat(out, &written) == 0 && written.st_size < 200'000) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(out);
    if (!ended) {
      kill(pid, signal);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);

    const std::string text = ReadFile(folder.File("out.txt"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = SplitLines(text);
    EXPECT_LT(lines.size(), std::size_t(kLines));
    for (std::size_t i = 0; i < lines.size(); ++i)
      ASSERT_EQ(lines[i], "Voltage = " + std::to_string(i) + ".000000 V") << "line " << i + 1;
  }
}

// A reader that goes away after the first answer, as `| head -1`: the tool
// ends quietly with the status of what it answered, with workers or without.
TEST(ClosedPipe, AReaderThatLeavesEndsTheBatchQuietly) {
  TemporaryFolder folder;
  {
    std::ofstream input(folder.File("big.txt"));
    for (int i = 0; i < 1'000'000; ++i) input << "ohms_v " << i << " 1\n";
  }
  for (const std::string jobs : {"1", "4", "0"}) {
    SCOPED_TRACE("jobs " + jobs);
    ToolRequest request;
    request.arguments = {"-j", jobs};
    request.stdin_path = folder.File("big.txt");
    request.close_stdout_after_first_line = true;
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "Voltage = 0.000000 V\n");
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace kestrum::test
