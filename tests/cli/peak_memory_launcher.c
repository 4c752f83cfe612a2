/* Starts a program and reports the most memory it held. A process's peak
 * resident size survives exec, so a program started straight from the tests
 * would be charged with the tests' own size; started from this small process,
 * it is charged with a few hundred KiB at most.
 *
 *   peak_memory_launcher FD PROGRAM [ARGUMENT...]
 *
 * Writes the program's peak resident size in KiB to descriptor FD, which the
 * program does not inherit, and ends as the program ended. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

enum { kLaunchFailed = 125, kNotStarted = 127 };

int main(int argc, char **argv) {
  if (argc < 3) return kLaunchFailed;
  const int report = atoi(argv[1]);
  if (fcntl(report, F_SETFD, FD_CLOEXEC) != 0) return kLaunchFailed;
  const pid_t pid = fork();
  if (pid < 0) return kLaunchFailed;
  if (pid == 0) {
    /* exec keeps ignored signals ignored, but a user-mode emulator running this
     * launcher handles them itself and its exec would hand the program the
     * defaults: say each ignored one again, so the emulator ignores it for real. */
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      struct sigaction action;
      if (sigaction(signal_number, NULL, &action) == 0 && action.sa_handler == SIG_IGN)
        signal(signal_number, SIG_IGN);
    }
    execv(argv[2], argv + 2);
    _exit(kNotStarted);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return kLaunchFailed;
  dprintf(report, "%ld\n", usage.ru_maxrss);
  close(report);
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    return kLaunchFailed;
  }
  return WEXITSTATUS(status);
}
