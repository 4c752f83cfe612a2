// Batch: one answer per line of input, in order.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/output.h"

namespace kestrum::cli {

// An input shorter than this is answered on one thread whatever the
// processors: threads would only add their start.
inline constexpr std::size_t kParallelAfterLines = 32 * 1024;
// The most threads the tool chooses by itself: past eight the batch is near
// the floor of reading its input and writing its answers, and each thread
// more only holds more chunks (cli/parallel_batch.h).
inline constexpr unsigned kMostChosenThreads = 8;

// Answers every line of `fd` on `out`, skipping blank lines and lines whose
// first non-blank character is '#'. `name` names the input in a read error.
// `jobs`: the threads that answer, 1 for this one alone; 0 to choose, which
// is one until kParallelAfterLines lines have been answered and then as many
// as the processors the tool may run on, at most kMostChosenThreads. Whatever the threads, the output is
// the same. Returns the exit status.
int RunBatch(int fd, std::string_view name, Output &out, Output &err, unsigned jobs = 1);

}  // namespace kestrum::cli
