#include "cli/batch.h"

#include <cstring>
#include <string>

#include "cli/answer.h"
#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/line_reader.h"

namespace kestrum::cli {

namespace {

// Writes out the whole lines answered so far and ends by the signal that came.
[[noreturn]] void Stop(Output &out, Output &err) {
  out.Flush();
  err.Flush();
  EndByStopSignal();
}

}  // namespace

int RunBatch(int fd, std::string_view name, Output &out, Output &err) {
  CatchStopSignals();
  LineReader reader(fd);
  const AnswerStreams streams{out, out, err};
  int status = kSuccess;
  for (;;) {
    const CommandText *line = reader.Next();
    if (StopRequested()) Stop(out, err);
    if (line == nullptr) {
      if (reader.interrupted()) continue;
      break;
    }
    if (line->IsBlank() || line->IsComment()) continue;
    if (!AnswerCommand(*line, streams)) status = kNotAnswered;
    if (out.error() != 0) return status;  // the caller reports it
  }
  if (reader.error() != 0) {
    err.Line(std::string("kestrum-physics: cannot read ").append(name).append(": ").append(std::strerror(reader.error())));
    return kFailure;
  }
  return status;
}

}  // namespace kestrum::cli
