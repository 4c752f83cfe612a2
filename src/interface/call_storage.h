// What one call of CalcPhysics works in, one block per calling thread, and how
// a thread finds its own.
#pragma once

#include "evaluator/dispatcher.h"
#include "evaluator/result_writer.h"

namespace kestrum {

// Each thread keeps its own last answer, valid until its next call, and beside
// it everything a call works in: the narrowed command, its tokens, values and
// numbers. They live here rather than as the call's local arrays to keep the
// call free of a stack canary under -fstack-protector-strong; one block, so
// that a call looks up its thread's storage once.
struct CallStorage {
  char16_t answer[kResultBufferSize];
  char narrow[kLongestCommand];
  EvaluationStorage evaluation;
};

#if defined(_WIN32)
// Windows: the blocks come from the process heap through a native TLS slot
// (call_storage_windows.cpp), not from thread_local, which MinGW's GCC
// emulates with a slot and blocks that a DLL's unload never gives back: a
// host loading and unloading the DLL would run out of TLS slots (at about
// 1,080 cycles) and leak each thread's block every time. Null when the heap
// has no room for a new thread's block.
CallStorage *ThisThreadsStorage();
// For the DLL's entry (dll_main_windows.cpp): a thread that ends gives its
// block back; the unload gives back every block still held, by threads that
// outlive the DLL too, and the slot.
void ReleaseThisThreadsStorage();
void ReleaseAllStorage();
#endif

}  // namespace kestrum
