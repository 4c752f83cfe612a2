// The DLL's entry, which Windows calls at load and unload and as threads end:
// what CalcPhysics took for each thread is given back here (call_storage.h).
#include <windows.h>

#include "interface/call_storage.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_THREAD_DETACH:
      kestrum::ReleaseThisThreadsStorage();
      break;
    case DLL_PROCESS_DETACH:
      // At process exit (reserved not null) the other threads are gone without
      // their detach and the whole address space goes with the process:
      // nothing is freed then, as Windows advises.
      if (reserved == nullptr) kestrum::ReleaseAllStorage();
      break;
    default:
      break;
  }
  return TRUE;
}
