// Stop signals as Windows' C runtime has them: Ctrl-C (SIGINT), Ctrl-Break
// (SIGBREAK) and SIGTERM. The runtime runs the handler on a thread of its own
// and resets it to the default before, so a second one ends the tool at once.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "cli/interruption.h"

namespace kestrum::cli {

namespace {

volatile sig_atomic_t stop_signal = 0;

void MarkStop(int signal) { stop_signal = signal; }

}  // namespace

void CatchStopSignals() {
  for (const int signal : {SIGINT, SIGBREAK, SIGTERM}) {
    // A signal ignored from the start stays ignored.
    const auto before = std::signal(signal, MarkStop);
    if (before == SIG_IGN) std::signal(signal, SIG_IGN);
  }
}

// The console reads the prompt's line itself, and the runtime's Ctrl-C comes
// on a thread of its own, which cannot drop that line: at the prompt Ctrl-C
// stops, as in batch.
void CatchPromptSignals() { CatchStopSignals(); }

bool StopRequested() { return stop_signal != 0; }

bool InterruptPending() { return false; }

bool TakeInterrupt() { return false; }

bool TakeSuspend() { return false; }

bool TakeResize() { return false; }

void SuspendUntilContinued() {}

ssize_t ReadUnlessMarked(int fd, void *into, std::size_t size) {
  // The handler runs on a thread of its own here, and a read is not broken
  // by it: the stop is seen at the next line.
  return read(fd, into, static_cast<unsigned>(size));
}

void EndByStopSignal() {
  const int signal = stop_signal;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached: the runtime's default action ends the process
}

}  // namespace kestrum::cli
