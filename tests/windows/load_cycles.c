/* A plug-in host's day: the DLL loaded, called and unloaded thousands of times,
 * with threads that were started before the first load, call it in each cycle
 * and outlive every unload. Nothing may stay behind a cycle: the TLS index the
 * host itself gets from TlsAlloc and the process heap's bytes in use must be
 * the same after the last cycle as after the first few.
 *
 *   load_cycles DLL CYCLES   ->  "cycles N: ...", then one verdict per check
 *
 * Every other cycle only loads and unloads. A failed load or a wrong answer
 * ends the run with a message saying which cycle. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

typedef const wchar_t *(__cdecl *CalcPhysicsFunction)(const wchar_t *command);

enum { kThreads = 3, kWarmUp = 20 };

static CalcPhysicsFunction calc_physics;
static HANDLE go[kThreads], done[kThreads];
static volatile LONG wrong_answers = 0, stopping = 0;

static const wchar_t *const kCommands[kThreads] = {L"ohms_v 2 50", L"acceleration 20 4", L"ohms_v 2"};
static const wchar_t *const kAnswers[kThreads] = {
    L"Voltage = 100.000000 V", L"Acceleration = 5.000000 m/s\u00b2", L"Usage: ohms_v current resistance"};

/* A thread of the host's own, alive across every load: at each signal it
 * calls the DLL loaded at the time once. */
static DWORD WINAPI Caller(void *argument) {
  const int which = (int)(INT_PTR)argument;
  for (;;) {
    WaitForSingleObject(go[which], INFINITE);
    if (stopping) return 0;
    if (wcscmp(calc_physics(kCommands[which]), kAnswers[which]) != 0) InterlockedIncrement(&wrong_answers);
    SetEvent(done[which]);
  }
}

/* Bytes in use in the process heap, block by block. */
static SIZE_T HeapInUse(void) {
  HANDLE heap = GetProcessHeap();
  PROCESS_HEAP_ENTRY entry;
  SIZE_T total = 0;
  entry.lpData = NULL;
  HeapLock(heap);
  while (HeapWalk(heap, &entry))
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
  HeapUnlock(heap);
  return total;
}

/* The index TlsAlloc gives now: the lowest free one, so it rises when slots are kept. */
static DWORD NextTlsIndex(void) {
  const DWORD index = TlsAlloc();
  TlsFree(index);
  return index;
}

int wmain(int argc, wchar_t **argv) {
  if (argc != 3) {
    fputs("usage: load_cycles DLL CYCLES\n", stderr);
    return 2;
  }
  const long cycles = wcstol(argv[2], NULL, 10);
  HANDLE threads[kThreads];
  for (int i = 0; i < kThreads; ++i) {
    go[i] = CreateEventW(NULL, FALSE, FALSE, NULL);
    done[i] = CreateEventW(NULL, FALSE, FALSE, NULL);
    threads[i] = CreateThread(NULL, 0, Caller, (void *)(INT_PTR)i, 0, NULL);
    if (!go[i] || !done[i] || !threads[i]) return 1;
  }
  DWORD index_after_warm_up = 0;
  SIZE_T heap_after_warm_up = 0;
  for (long cycle = 1; cycle <= cycles; ++cycle) {
    HMODULE module = LoadLibraryW(argv[1]);
    if (!module) {
      printf("cycle %ld: LoadLibraryW failed (error %lu)\n", cycle, GetLastError());
      return 1;
    }
    if (cycle % 2 == 0) {
      calc_physics = (CalcPhysicsFunction)(void (*)(void))GetProcAddress(module, "CalcPhysics");
      if (!calc_physics) {
        printf("cycle %ld: no CalcPhysics\n", cycle);
        return 1;
      }
      if (wcscmp(calc_physics(kCommands[0]), kAnswers[0]) != 0) InterlockedIncrement(&wrong_answers);
      for (int i = 0; i < kThreads; ++i) SetEvent(go[i]);
      WaitForMultipleObjects(kThreads, done, TRUE, INFINITE);
    }
    if (!FreeLibrary(module)) {
      printf("cycle %ld: FreeLibrary failed (error %lu)\n", cycle, GetLastError());
      return 1;
    }
    if (wrong_answers != 0) {
      printf("cycle %ld: %ld wrong answers\n", cycle, (long)wrong_answers);
      return 1;
    }
    if (cycle == kWarmUp) {
      index_after_warm_up = NextTlsIndex();
      heap_after_warm_up = HeapInUse();
    }
  }
  const DWORD index_at_end = NextTlsIndex();
  const SIZE_T heap_at_end = HeapInUse();
  stopping = 1;
  for (int i = 0; i < kThreads; ++i) SetEvent(go[i]);
  WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);

  const long long growth = (long long)heap_at_end - (long long)heap_after_warm_up;
  printf("cycles %ld: host's TLS index %lu after %d cycles, %lu at the end; heap in use %lu then %lu bytes\n", cycles,
         (unsigned long)index_after_warm_up, kWarmUp, (unsigned long)index_at_end, (unsigned long)heap_after_warm_up,
         (unsigned long)heap_at_end);
  /* A kept slot shows at once; the heap may move by a few allocations of
   * wine's or the C runtime's own, never by a block per cycle. */
  puts(index_at_end == index_after_warm_up ? "TLS slots: none kept" : "TLS slots: kept");
  puts(growth < 16 * 1024 ? "heap: flat" : "heap: grows");
  return 0;
}
