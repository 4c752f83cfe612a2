// A batch answered on several threads, its output in input order and byte for
// byte what one thread would write.
//
// The input is cut after line ends into chunks of at most kChunkBytes. The
// calling thread reads the input and hands chunks out, worker threads answer
// whole chunks into memory, and a writer thread writes the answered ones in
// order, each chunk's hints and then its answers, so standard output and
// standard error each get what the serial batch gives them; reading and
// writing go on side by side. There are kChunksPerThread chunks per worker,
// used round and round: what the batch holds does not grow with the input.
// A chunk holds its input and at most kAnswerBytes of answers (and as much of
// hints) besides one line's; a worker that reaches that stops there, and the
// chunk is taken up again once its first answers are written. A line too long
// for a chunk is decoded as it is read, keeping what decides its answer.
//
// Stop signals reach the calling thread only; it ends the batch once the
// writer has written the whole chunk it was writing, at a line end, as the
// serial batch does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/batch_input.h"
#include "cli/output.h"

namespace kestrum::cli {

inline constexpr std::size_t kChunkBytes = 64 * 1024;
inline constexpr std::size_t kChunksPerThread = 3;
inline constexpr std::size_t kAnswerBytes = 192 * 1024;

// How the batch ended, besides its exit status.
struct ParallelEnd {
  int status;
  int read_error;  // errno of a failed read; 0 when the input ended normally
};

// Answers the rest of `input` on `threads` workers: first `unread` (fewer than
// kChunkBytes, bytes read after a line end), then what `input` still gives
// unless `input_ended`. `at_input_start`: nothing has been read before
// `unread`, so a byte-order mark may start it. Stops writing, like the serial
// batch, after a failed write to `out`, which the caller reports. Nothing when
// not even the writer and one worker could be started, before anything is read.
std::optional<ParallelEnd> RunParallelBatch(BatchInput &input, std::string_view unread, bool input_ended,
                                            bool at_input_start, unsigned threads, Output &out, Output &err);

// The processors this process may run on (its affinity), at least 1.
unsigned UsableProcessors();

}  // namespace kestrum::cli
