/* A calculator host in miniature: it loads the physics library at run time, as
 * a host that treats its calculators as plug-ins does, sends it the command
 * given on its command line and prints the answer.
 *
 *   host WORD [VALUE...]            host ohms_v 2 50  ->  Voltage = 100.000000 V
 *
 * The library is found by its SONAME through the dynamic loader's search path
 * (ld.so.cache, LD_LIBRARY_PATH); KESTRUM_PHYSICS_LIBRARY names a file instead.
 * The terminal speaks UTF-8, the library UTF-16: the host converts both ways. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <KestrumCalculatorPhysics.h>

typedef const char16_t *(*CalcPhysicsFunction)(const char16_t *command);

enum { kReplacement = 0xFFFD };

/* Decodes one UTF-8 sequence from `s` into `*code` and returns the bytes it
 * used. A malformed sequence yields U+FFFD for its longest valid start, so the
 * bytes after it are read anew; the terminating NUL is never consumed. */
static size_t DecodeUtf8(const unsigned char *s, unsigned long *code) {
  const unsigned char lead = s[0];
  size_t length;
  unsigned long value;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u;
  } else {
    *code = kReplacement;
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    /* The second byte's range excludes overlong forms, surrogates and code
     * points past U+10FFFF. */
    unsigned char lower = 0x80, upper = 0xBF;
    if (i == 1) {
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    }
    if (s[i] < lower || s[i] > upper) {
      *code = kReplacement;
      return i;
    }
    value = value << 6 | (s[i] & 0x3Fu);
  }
  *code = value;
  return length;
}

/* `out` must hold strlen(in) + 1 units: no sequence gives more units than bytes. */
static void Utf8ToUtf16(const char *in, char16_t *out) {
  const unsigned char *s = (const unsigned char *)in;
  while (*s) {
    unsigned long code;
    s += DecodeUtf8(s, &code);
    if (code >= 0x10000) {
      code -= 0x10000;
      *out++ = (char16_t)(0xD800 + (code >> 10));
      *out++ = (char16_t)(0xDC00 + (code & 0x3FF));
    } else {
      *out++ = (char16_t)code;
    }
  }
  *out = 0;
}

/* Writes UTF-16 text as UTF-8; a lone surrogate is written as U+FFFD. */
static void PutUtf16(const char16_t *text, FILE *out) {
  while (*text) {
    unsigned long code = *text++;
    if (code >= 0xD800 && code <= 0xDBFF && *text >= 0xDC00 && *text <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (*text++ - 0xDC00);
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = kReplacement;
    if (code < 0x80) {
      putc((int)code, out);
    } else if (code < 0x800) {
      putc((int)(0xC0 | code >> 6), out);
      putc((int)(0x80 | (code & 0x3F)), out);
    } else if (code < 0x10000) {
      putc((int)(0xE0 | code >> 12), out);
      putc((int)(0x80 | (code >> 6 & 0x3F)), out);
      putc((int)(0x80 | (code & 0x3F)), out);
    } else {
      putc((int)(0xF0 | code >> 18), out);
      putc((int)(0x80 | (code >> 12 & 0x3F)), out);
      putc((int)(0x80 | (code >> 6 & 0x3F)), out);
      putc((int)(0x80 | (code & 0x3F)), out);
    }
  }
}

/* The command is the arguments joined by single spaces. */
static char *JoinArguments(int argc, char **argv) {
  size_t size = 1;
  for (int i = 1; i < argc; ++i) size += strlen(argv[i]) + 1;
  char *command = malloc(size);
  if (!command) return NULL;
  command[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    if (i > 1) strcat(command, " ");
    strcat(command, argv[i]);
  }
  return command;
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fputs("usage: host WORD [VALUE...]\n", stderr);
    return 2;
  }
  const char *library = getenv("KESTRUM_PHYSICS_LIBRARY");
  if (!library || !*library) library = "libKestrumCalculatorPhysics.so.1";

  void *module = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    fprintf(stderr, "host: %s\n", dlerror());
    return 1;
  }
  /* ISO C has no cast from an object pointer to a function pointer; copy the bits. */
  void *symbol = dlsym(module, "CalcPhysics");
  CalcPhysicsFunction calc_physics;
  if (!symbol) {
    fprintf(stderr, "host: %s has no CalcPhysics\n", library);
    dlclose(module);
    return 1;
  }
  memcpy(&calc_physics, &symbol, sizeof calc_physics);

  char *command = JoinArguments(argc, argv);
  char16_t *wide = command ? malloc((strlen(command) + 1) * sizeof *wide) : NULL;
  if (!wide) {
    fputs("host: out of memory\n", stderr);
    free(command);
    dlclose(module);
    return 1;
  }
  Utf8ToUtf16(command, wide);

  /* The answer lives in the library: print it before the next call or dlclose. */
  PutUtf16(calc_physics(wide), stdout);
  putchar('\n');
  free(wide);
  free(command);
  dlclose(module);
  return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
