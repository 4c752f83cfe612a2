/* What GCC 12's static C++ runtime takes from the C library it was built
 * against (glibc 2.36) and glibc 2.31 does not have, for Linux binaries built
 * against glibc 2.31 (cmake/GlibcFloor.cmake). Both stay inside the binary
 * (hidden), so a newer glibc's own are never replaced. */
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>

/* glibc 2.32 sets this while a process has one thread, and the C++ runtime then
 * counts references without atomic instructions. Never claiming a single thread
 * keeps them atomic always: correct whatever the threads, at a few cycles more. */
__attribute__((visibility("hidden"))) char __libc_single_threaded = 0;

/* std::random_device's "arc4random" source (glibc 2.36): the kernel's random
 * bytes through getrandom (glibc 2.25), which blocks only until the kernel's
 * generator is first seeded. Like glibc's, it has no way to report failure, so
 * it ends the process rather than hand out a number that is not random. */
__attribute__((visibility("hidden"))) uint32_t arc4random(void) {
  uint32_t value;
  for (;;) {
    const ssize_t got = getrandom(&value, sizeof value, 0);
    if (got == (ssize_t)sizeof value) return value;
    if (got < 0 && errno != EINTR) abort();
  }
}
