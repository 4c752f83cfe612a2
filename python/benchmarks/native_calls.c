/* Times CalcPhysics as a host calls it, on the commands of a file (ASCII, one
 * a line): every command is widened to UTF-16 first, then each pass calls the
 * library once per command. Prints the best pass, in nanoseconds per call.
 * usage: native_calls COMMANDS_FILE */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "KestrumCalculatorPhysics.h"

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s COMMANDS_FILE\n", argv[0]);
    return 2;
  }
  FILE *file = fopen(argv[1], "rb");
  if (file == NULL) {
    perror(argv[1]);
    return 1;
  }
  fseek(file, 0, SEEK_END);
  const long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  char *bytes = malloc((size_t)size + 1);
  if (bytes == NULL || fread(bytes, 1, (size_t)size, file) != (size_t)size) return 1;
  fclose(file);

  /* Each line widened, the line end made its terminator. */
  char16_t *wide = malloc(((size_t)size + 1) * sizeof *wide);
  size_t count = 0;
  for (long i = 0; i < size; ++i) count += bytes[i] == '\n';
  const char16_t **commands = malloc((count + 1) * sizeof *commands);
  if (wide == NULL || commands == NULL) return 1;
  size_t next = 0, start = 0;
  for (long i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      wide[i] = 0;
      commands[next++] = wide + start;
      start = (size_t)i + 1;
    } else {
      wide[i] = (unsigned char)bytes[i];
    }
  }

  double best = 1e30;
  volatile char16_t first = 0; /* keeps the calls */
  for (int pass = 0; pass < 5; ++pass) {
    const double begin = Seconds();
    for (size_t i = 0; i < count; ++i) first = CalcPhysics(commands[i])[0];
    const double elapsed = Seconds() - begin;
    if (elapsed < best) best = elapsed;
  }
  printf("%.1f\n", best * 1e9 / (double)count);
  (void)first;
  return 0;
}
