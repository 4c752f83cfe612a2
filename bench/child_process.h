// Running the tool as a child process, timed by the wall clock, with the peak
// resident memory that the kernel reports for it when it has been reaped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kestrum::bench {

struct ChildRun {
  double seconds = 0;     // from spawning to reaping
  long peak_rss_kib = 0;  // only from RunChildMeasuringMemory
  bool exited = false;    // ended by exit rather than by a signal
  int exit_code = 0;
  bool spawned = false;
};

// Where the child's standard input comes from: a file, or a pipe that `feed`
// writes to (it returns false once the child stops reading).
struct ChildInput {
  std::string path;
  std::function<void(int fd)> feed;
};

// Runs `argv` (argv[0] a path) with `input` on standard input, standard output
// into `output_path` and standard error discarded.
ChildRun RunChild(const std::vector<std::string> &argv, const ChildInput &input, const std::string &output_path);

// As RunChild, under GNU time, which reports the child's own peak resident
// memory. The ru_maxrss of a child started from here would not do: the kernel
// carries the peak of the process that execs into the new program, and that is
// this benchmark with its buffers. Without /usr/bin/time, peak_rss_kib stays 0.
ChildRun RunChildMeasuringMemory(const std::vector<std::string> &argv, const ChildInput &input,
                                 const std::string &output_path, const std::string &report_path);
bool CanMeasureMemory();

// A writer into a pipe that this process drains as a `| consumer` would,
// checking that what comes is `expected` repeated `repeats` times.
struct PipedRun {
  double seconds = -1;  // from starting the writer to reaping it; -1 when it did not run
  bool matched = false;
  int exit_code = -1;
};
// `start` starts the writer with `out` as its standard output; returns its pid.
PipedRun RunIntoPipe(const std::function<pid_t(int out)> &start, std::string_view expected, int repeats);
// Starts `argv` with standard input from `input_path` and standard output `out`.
pid_t SpawnWithOutput(const std::vector<std::string> &argv, const std::string &input_path, int out);
// Forks a child that runs `body` with standard output `out` and exits with its result.
pid_t ForkWithOutput(const std::function<int()> &body, int out);

// Writes all of `data` to `fd`; false when the reader has gone.
bool WriteAll(int fd, const char *data, std::size_t size);

}  // namespace kestrum::bench
