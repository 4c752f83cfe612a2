// Running the real kestrum-physics binary as a user's shell would: arguments,
// a pipe or file on standard input, pipes or a file for its output.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace kestrum::test {

struct ToolRequest {
  std::vector<std::string> arguments;
  std::string input;              // written to standard input through a pipe
  std::string stdin_path;         // standard input from this file instead
  std::string working_directory;  // empty: the test's own
  std::string stdout_path;        // standard output to this file instead of a pipe
  rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE, with SIGXFSZ ignored
  bool close_stdout_after_first_line = false;  // the reader goes away early
  std::string tool;                  // the tool's path; empty: the one built
  std::vector<std::string> wrapper;  // started through this command (full path first), the tool after it
};

struct ToolRun {
  int exit_code = -1;  // -1 when the tool did not exit normally
  int signal = 0;      // the signal that ended it, if one did
  std::string out;
  std::string err;
  // The most the tool held, in KiB; 0 when it could not be measured.
  long peak_rss_kib = 0;
};

ToolRun RunTool(const ToolRequest &request);

// Convenience: arguments only, empty standard input.
ToolRun RunTool(std::vector<std::string> arguments);

// Runs the tool and checks what it printed on each stream and how it exited.
void ExpectToolRun(const ToolRequest &request, int exit_code, const std::string &out, const std::string &err);

// One run of a table of cases: arguments and standard input, and what it
// should print on each stream and exit with.
struct ToolCase {
  std::vector<std::string> arguments;
  std::string input;
  int exit_code;
  std::string out;
  std::string err;
};

// Runs each case, named in any failure by its arguments and input.
void ExpectToolRuns(const std::vector<ToolCase> &cases);

// The lines of `text`, each without its '\n'; a text that does not end in '\n'
// gives its rest as a last line.
std::vector<std::string> SplitLines(const std::string &text);

// A fresh folder that is removed with everything in it when this goes.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  const std::string &path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A copy of the tool in `folder`, for a test that runs it from a place any user
// may reach: its path, and the words to start it with (before the tool's path,
// after any wrapper of the test's own) so that it finds what it needs there.
struct ToolCopy {
  std::string tool;
  std::vector<std::string> starter;
};
ToolCopy CopyToolInto(const TemporaryFolder &folder);

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &text);
// The names in `folder`, sorted.
std::vector<std::string> FolderEntries(const std::string &folder);

}  // namespace kestrum::test
