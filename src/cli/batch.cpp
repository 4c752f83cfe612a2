/*
 * Answers a batch line by line on the calling thread, or hands the rest of the input to several
 * threads, from the start or after enough lines. Both ways draw on one LineReader, whose unread
 * bytes go along with the handover. The exit status is carried across too, and a read failure
 * replaces it.
 */
#include "cli/batch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "cli/answer.h"
#include "cli/batch_line.h"
#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/line_reader.h"
#include "cli/parallel_batch.h"

namespace kestrum::cli {

namespace {

int ReadFailure(std::string_view name, const std::string &why, Output &err) {
  err.Line(std::string("kestrum-physics: cannot read ").append(name).append(": ").append(why));
  return kFailure;
}

// The rest of the batch on `threads` threads; nothing when they could not be
// started, and the batch goes on on this one.
std::optional<int> AnswerInParallel(LineReader &reader, bool at_input_start, unsigned threads, std::string_view name,
                                    int status, Output &out, Output &err) {
  const std::optional<ParallelEnd> end =
      RunParallelBatch(reader.input(), reader.unread(), reader.ended(), at_input_start, threads, out, err);
  if (!end) return std::nullopt;
  // A successful parallel part leaves an earlier kNotAnswered standing.
  if (end->status != kSuccess) status = end->status;
  if (end->read_error != 0 && out.error() == 0) return ReadFailure(name, reader.input().ErrorText(end->read_error), err);
  return status;
}

}  // namespace

int RunBatch(int fd, std::string_view name, Output &out, Output &err, unsigned jobs) {
  CatchStopSignals();
  LineReader reader(fd, &TokensToAnswer());
  const unsigned threads = jobs == 0 ? std::min(UsableProcessors(), kMostChosenThreads) : jobs;
  if (jobs > 1)
    if (const std::optional<int> status = AnswerInParallel(reader, true, threads, name, kSuccess, out, err)) return *status;
  const AnswerStreams streams{out, out, err};
  int status = kSuccess;
  std::size_t lines = 0;
  for (;;) {
    const LineDecoder *line = reader.NextDecoded();
    // Comes before the null check: an interrupted read also gives null, and the loop would read
    // again without acting on the stop.
    if (StopRequested()) StopBatch(out, err);
    if (line == nullptr) {
      if (reader.interrupted()) continue;
      break;
    }
    if (!AnswerBatchLine(*line, streams)) status = kNotAnswered;
    if (out.error() != 0) return status;  // the caller reports it
    if (++lines == kParallelAfterLines && jobs == 0 && threads > 1 && !reader.ended())
      if (const std::optional<int> end = AnswerInParallel(reader, false, threads, name, status, out, err)) return *end;
  }
  if (reader.error() != 0) return ReadFailure(name, reader.ErrorText(), err);
  return status;
}

}  // namespace kestrum::cli
