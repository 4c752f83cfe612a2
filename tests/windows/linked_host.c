/* A Windows host that links the DLL at build time, through its import library,
 * and calls it from several threads at once: each thread asks its own command
 * many times and checks every answer; the main thread prints one answer of
 * each in UTF-8.
 *
 *   linked_host        ->  one line per command, then "threads agree" */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <KestrumCalculatorPhysics.h>

enum { kThreads = 4, kRounds = 20000 };

static const wchar_t *const kCommands[kThreads] = {
    L"ohms_v 2 50", L"acceleration 20 4", L"carnot_eff 500 300", L"ohms_v 2"};

static wchar_t expected[kThreads][80];
static volatile LONG mismatches = 0;

static DWORD WINAPI Ask(void *argument) {
  const int which = (int)(INT_PTR)argument;
  for (int round = 0; round < kRounds; ++round)
    if (wcscmp(CalcPhysics(kCommands[which]), expected[which]) != 0) InterlockedIncrement(&mismatches);
  return 0;
}

int main(void) {
  _setmode(_fileno(stdout), _O_BINARY); /* "\n", not CRLF */
  for (int i = 0; i < kThreads; ++i) {
    wcsncpy(expected[i], CalcPhysics(kCommands[i]), 79);
    char utf8[256];
    WideCharToMultiByte(CP_UTF8, 0, expected[i], -1, utf8, sizeof utf8, NULL, NULL);
    printf("%s\n", utf8);
  }
  HANDLE threads[kThreads];
  for (int i = 0; i < kThreads; ++i) {
    threads[i] = CreateThread(NULL, 0, Ask, (void *)(INT_PTR)i, 0, NULL);
    if (!threads[i]) return 1;
  }
  WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
  for (int i = 0; i < kThreads; ++i) CloseHandle(threads[i]);
  printf(mismatches == 0 ? "threads agree\n" : "threads disagree: %ld answers differ\n", (long)mismatches);
  return mismatches == 0 ? 0 : 1;
}
