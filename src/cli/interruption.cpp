#include "cli/interruption.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <initializer_list>

namespace kestrum::cli {

namespace {

volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t suspended = 0;
volatile sig_atomic_t resized = 0;

void MarkStop(int signal) { stop_signal = signal; }
void MarkInterrupt(int) { interrupted = 1; }
void MarkSuspend(int) { suspended = 1; }
void MarkResize(int) { resized = 1; }

// Catches `signal` with `handler`. No SA_RESTART: a read waiting for input
// returns, and the mark is seen at once. A signal ignored from the start stays
// ignored, as a shell's background job or nohup expects.
void Catch(int signal, void (*handler)(int), int flags) {
  struct sigaction before {};
  if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  // SA_RESETHAND: the next such signal has its default action.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) Catch(signal, MarkStop, SA_RESETHAND);
}

void CatchPromptSignals() {
  Catch(SIGINT, MarkInterrupt, 0);
  Catch(SIGTSTP, MarkSuspend, 0);
  Catch(SIGWINCH, MarkResize, 0);
  for (const int signal : {SIGTERM, SIGHUP}) Catch(signal, MarkStop, SA_RESETHAND);
}

bool StopRequested() { return stop_signal != 0; }

bool InterruptPending() { return interrupted != 0; }

bool TakeInterrupt() {
  const bool came = interrupted != 0;
  interrupted = 0;
  return came;
}

bool TakeSuspend() {
  const bool came = suspended != 0;
  suspended = 0;
  return came;
}

bool TakeResize() {
  const bool came = resized != 0;
  resized = 0;
  return came;
}

void SuspendUntilContinued() {
  // SIGSTOP, which no one catches, stops as SIGTSTP would have by default.
  raise(SIGSTOP);
}

ssize_t ReadUnlessMarked(int fd, void *into, std::size_t size) {
  // The race-free wait for input or a signal: with the signals blocked the
  // marks are looked at, and ppoll unblocks them only while it waits, so none
  // can come between the look and the wait.
  sigset_t caught, before;
  sigemptyset(&caught);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH}) sigaddset(&caught, signal);
  sigprocmask(SIG_BLOCK, &caught, &before);
  int ready = -1;
  int reason = EINTR;
  if (stop_signal == 0 && interrupted == 0 && suspended == 0 && resized == 0) {
    pollfd input{fd, POLLIN, 0};
    ready = ppoll(&input, 1, nullptr, &before);
    if (ready < 0) reason = errno;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (ready < 0) {
    errno = reason;
    return -1;
  }
  return read(fd, into, size);
}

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
