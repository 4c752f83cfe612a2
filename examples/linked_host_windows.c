/* A Windows host in C that links the DLL at build time, through its import
 * library: it calls CalcPhysics with the command given on its command line
 * and prints the answer.
 *
 *   linked_host ohms_v 2 50        ->  Voltage = 100.000000 V
 *
 * Built in the unzipped folder, beside the DLL:
 *   x86_64-w64-mingw32-gcc -I. linked_host.c KestrumCalculatorPhysics.lib -o linked_host.exe
 * The command and the answer are UTF-16 (wchar_t), as Windows' own wide text;
 * the answer is written as UTF-8. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <KestrumCalculatorPhysics.h>

int main(void) {
  SetConsoleOutputCP(CP_UTF8); /* a console shows the UTF-8 answer as such */
  /* The command line as Windows holds it, in UTF-16: the words after the
   * program's name, joined by single spaces. */
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    fputs("usage: linked_host WORD [VALUE...]\n", stderr);
    return 2;
  }
  size_t size = 1;
  for (int i = 1; i < argc; ++i) size += wcslen(argv[i]) + 1;
  wchar_t *command = calloc(size, sizeof *command);
  if (!command) return 1;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) wcscat(command, L" ");
    wcscat(command, argv[i]);
  }

  /* The answer lives in the DLL until this thread's next call. */
  const wchar_t *answer = CalcPhysics(command);
  char utf8[256];
  if (!WideCharToMultiByte(CP_UTF8, 0, answer, -1, utf8, sizeof utf8, NULL, NULL)) return 1;
  printf("%s\n", utf8);
  free(command);
  LocalFree(argv);
  return fflush(stdout) == 0 ? 0 : 1;
}
