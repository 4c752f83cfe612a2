/* A Windows calculator host in miniature: it loads the physics DLL at run time
 * with LoadLibraryW, finds CalcPhysics with GetProcAddress, sends it the command
 * given on its command line and prints the answer.
 *
 *   host WORD [VALUE...]            host ohms_v 2 50  ->  Voltage = 100.000000 V
 *
 * KestrumCalculatorPhysics.dll is found as Windows finds DLLs (the program's
 * folder first); KESTRUM_PHYSICS_LIBRARY names a file instead. Windows' wide
 * text is UTF-16, the library's too, so the command and the answer pass as they
 * are; the answer is written to a console as UTF-16, elsewhere as UTF-8. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <KestrumCalculatorPhysics.h>

typedef const wchar_t *(__cdecl *CalcPhysicsFunction)(const wchar_t *command);

/* Writes `text` and a line end: through the console's wide call at a console,
 * else as UTF-8 bytes. False when the write failed. */
static int PutLine(const wchar_t *text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode, written;
  if (GetConsoleMode(out, &mode))
    return WriteConsoleW(out, text, (DWORD)wcslen(text), &written, NULL) && WriteConsoleW(out, L"\n", 1, &written, NULL);
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  char *utf8 = size > 0 ? malloc((size_t)size + 1) : NULL;
  if (!utf8) return 0;
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, size, NULL, NULL);
  utf8[size - 1] = '\n';
  int ok = WriteFile(out, utf8, (DWORD)size, &written, NULL) && written == (DWORD)size;
  free(utf8);
  return ok;
}

/* The command is the arguments joined by single spaces. */
static wchar_t *JoinArguments(int argc, wchar_t **argv) {
  size_t size = 1;
  for (int i = 1; i < argc; ++i) size += wcslen(argv[i]) + 1;
  wchar_t *command = malloc(size * sizeof *command);
  if (!command) return NULL;
  command[0] = L'\0';
  for (int i = 1; i < argc; ++i) {
    if (i > 1) wcscat(command, L" ");
    wcscat(command, argv[i]);
  }
  return command;
}

int wmain(int argc, wchar_t **argv) {
  if (argc < 2) {
    fputs("usage: host WORD [VALUE...]\n", stderr);
    return 2;
  }
  const wchar_t *library = _wgetenv(L"KESTRUM_PHYSICS_LIBRARY");
  if (!library || !*library) library = L"KestrumCalculatorPhysics.dll";

  HMODULE module = LoadLibraryW(library);
  if (!module) {
    fprintf(stderr, "host: cannot load %ls (error %lu)\n", library, GetLastError());
    return 1;
  }
  /* GetProcAddress returns a generic function pointer; the entry's own type is
   * in the header. The cast through void (*)(void) says so to the compiler. */
  CalcPhysicsFunction calc_physics = (CalcPhysicsFunction)(void (*)(void))GetProcAddress(module, "CalcPhysics");
  if (!calc_physics) {
    fprintf(stderr, "host: %ls has no CalcPhysics\n", library);
    FreeLibrary(module);
    return 1;
  }

  wchar_t *command = JoinArguments(argc, argv);
  if (!command) {
    fputs("host: out of memory\n", stderr);
    FreeLibrary(module);
    return 1;
  }
  /* The answer lives in the library: print it before the next call or FreeLibrary. */
  const int ok = PutLine(calc_physics(command));
  free(command);
  FreeLibrary(module);
  return ok ? 0 : 1;
}
