#include "cli/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace kestrum::cli {

namespace {

volatile sig_atomic_t stop_signal = 0;

void MarkStop(int signal) { stop_signal = signal; }

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = MarkStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read waiting for input returns, and the stop is seen at
  // once. SA_RESETHAND: the next such signal has its default action.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored from the start stays ignored, as a shell's background
    // job or nohup expects.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool StopRequested() { return stop_signal != 0; }

void EndByStopSignal() {
  const int signal = stop_signal;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of each of the three ends the process
}

}  // namespace kestrum::cli
