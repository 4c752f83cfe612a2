// kestrum-physics: the command-line calculator.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "cli/answer.h"
#include "cli/batch.h"
#include "cli/exit_status.h"
#include "cli/listing.h"
#include "cli/one_shot.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/prompt.h"
#include "cli/unit_command.h"
#include "reference/reference_file.h"
#if defined(_WIN32)
#include "cli/windows_console.h"
#endif

namespace kestrum::cli {

namespace {

bool IsTerminal(int fd) {
#if defined(_WIN32)
  return IsConsole(fd);
#else
  return isatty(fd) != 0;
#endif
}

void Complain(Output &err, std::string message) { err.Line("kestrum-physics: " + message); }

int RunBatchFile(std::string_view file, unsigned jobs, Output &out, Output &err) {
  if (file == "-") return RunBatch(STDIN_FILENO, "standard input", out, err, jobs);
  const std::string path(file);
#if defined(_WIN32)
  const int fd = OpenForReading(path);
#else
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (fd < 0) {
    Complain(err, "cannot open '" + path + "': " + std::strerror(errno));
    return kFailure;
  }
  const int status = RunBatch(fd, "'" + path + "'", out, err, jobs);
  close(fd);
  return status;
}

// The files in order, as one stream of lines would be; a file that cannot be
// opened or read is said and the rest are still answered.
int RunBatchFiles(const std::vector<std::string_view> &files, unsigned jobs, Output &out, Output &err) {
  int status = kSuccess;
  for (const std::string_view file : files) {
    status = std::max(status, RunBatchFile(file, jobs, out, err));
    if (out.error() != 0) break;
  }
  return status;
}

int WriteReference(std::string_view directory, Output &out, Output &err) {
  const int error = WriteFormulaReference(directory, out);
  if (error == 0) return kSuccess;
  Complain(err, "cannot write '" + ReferenceFilePath(directory) + "': " + std::strerror(error));
  return kFailure;
}

int Run(const Options &options, bool interactive, unsigned jobs, Output &out, Output &err) {
  switch (options.mode) {
    case Mode::Standard:
      return interactive ? RunPrompt(out, err) : RunBatch(STDIN_FILENO, "standard input", out, err, jobs);
    case Mode::BatchFile:
      return RunBatchFiles(options.files, jobs, out, err);
    case Mode::OneShot:
      return RunOneShot(options.words, out, err);
    case Mode::Listing:
      return ShowListing(options.term, out, err);
    case Mode::WriteReference:
      return WriteReference(options.directory, out, err);
    case Mode::Version:
      out.Write(VersionText());
      return kSuccess;
    case Mode::Usage:
      out.Write(UsageText());
      return kSuccess;
    case Mode::Invalid:
      Complain(err, options.error + " (see kestrum-physics --help)");
      return kFailure;
  }
  return kFailure;
}

// Output that did not reach its reader is a failure, said once on stderr;
// except a reader that closed the pipe, which wanted no more.
int Finish(int status, Output &out, Output &err) {
  out.Flush();
  if (out.error() == 0 || out.error() == EPIPE) return status;
  Complain(err, std::string("cannot write output: ") + std::strerror(out.error()));
  return kFailure;
}

}  // namespace

}  // namespace kestrum::cli

int main(int argc, char **argv) {
  using namespace kestrum::cli;
#if defined(_WIN32)
  PrepareStandardStreams();
  Utf8Arguments arguments;
  argc = arguments.count();
  argv = arguments.values();
#else
  // A closed pipe shows as EPIPE on write instead of killing the tool.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const Options options = ParseOptions({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)});
  SetAnswerFormat(options.format);
  SetUnitsReading(options.units, options.result_unit);
  const bool interactive = options.mode == Mode::Standard && IsTerminal(STDIN_FILENO);
  // Each line is seen at once by a person, or by a program that asked for it;
  // otherwise a pipe or file gets whole blocks.
  const bool each_line = interactive || options.line_buffered || IsTerminal(STDOUT_FILENO);
  Output out(STDOUT_FILENO, each_line ? Output::Flushing::EachLine : Output::Flushing::WhenFull);
  Output err(STDERR_FILENO, Output::Flushing::EachLine);
  // A batch answers on several threads only where its output goes in blocks:
  // each line seen at once is one line at a time.
  const unsigned jobs = each_line ? 1 : options.jobs;
  return Finish(Run(options, interactive, jobs, out, err), out, err);
}
