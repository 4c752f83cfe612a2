#include "interface/call_storage.h"

#include <windows.h>

namespace kestrum {

namespace {

// A thread's block, linked into the list of all blocks so that the unload
// can free those of threads that are still running.
struct Block {
  CallStorage storage;
  Block *previous;
  Block *next;
};

constexpr DWORD kNoSlot = TLS_OUT_OF_INDEXES;
// Taken at the first call (by whichever thread gets there first: a lost race
// frees its own), freed by the unload. In a program that links the layers
// statically it is the process's until it ends.
volatile LONG Slot = static_cast<LONG>(kNoSlot);
SRWLOCK ListLock = SRWLOCK_INIT;
Block *AllBlocks = nullptr;

DWORD TheSlot() {
  const LONG slot = InterlockedCompareExchange(&Slot, 0, 0);
  if (slot != static_cast<LONG>(kNoSlot)) return static_cast<DWORD>(slot);
  const DWORD mine = TlsAlloc();
  if (mine == kNoSlot) return kNoSlot;
  const LONG before = InterlockedCompareExchange(&Slot, static_cast<LONG>(mine), static_cast<LONG>(kNoSlot));
  if (before == static_cast<LONG>(kNoSlot)) return mine;
  TlsFree(mine);
  return static_cast<DWORD>(before);
}

void Unlink(Block *block) {
  if (block->previous != nullptr) block->previous->next = block->next;
  else AllBlocks = block->next;
  if (block->next != nullptr) block->next->previous = block->previous;
}

}  // namespace

CallStorage *ThisThreadsStorage() {
  const DWORD slot = TheSlot();
  if (slot == kNoSlot) return nullptr;
  if (void *held = TlsGetValue(slot)) return &static_cast<Block *>(held)->storage;
  // A thread's first call: zeroed, as a thread_local block would start.
  auto *block = static_cast<Block *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Block)));
  if (block == nullptr) return nullptr;
  if (!TlsSetValue(slot, block)) {
    HeapFree(GetProcessHeap(), 0, block);
    return nullptr;
  }
  AcquireSRWLockExclusive(&ListLock);
  block->next = AllBlocks;
  if (AllBlocks != nullptr) AllBlocks->previous = block;
  AllBlocks = block;
  ReleaseSRWLockExclusive(&ListLock);
  return &block->storage;
}

void ReleaseThisThreadsStorage() {
  const LONG slot = InterlockedCompareExchange(&Slot, 0, 0);
  if (slot == static_cast<LONG>(kNoSlot)) return;
  auto *block = static_cast<Block *>(TlsGetValue(static_cast<DWORD>(slot)));
  if (block == nullptr) return;
  TlsSetValue(static_cast<DWORD>(slot), nullptr);
  AcquireSRWLockExclusive(&ListLock);
  Unlink(block);
  ReleaseSRWLockExclusive(&ListLock);
  HeapFree(GetProcessHeap(), 0, block);
}

// Runs while the loader lock is held and no call can be running (a host
// unloads a DLL it no longer calls): every block goes, then the slot.
void ReleaseAllStorage() {
  AcquireSRWLockExclusive(&ListLock);
  for (Block *block = AllBlocks; block != nullptr;) {
    Block *const next = block->next;
    HeapFree(GetProcessHeap(), 0, block);
    block = next;
  }
  AllBlocks = nullptr;
  ReleaseSRWLockExclusive(&ListLock);
  const LONG slot = InterlockedExchange(&Slot, static_cast<LONG>(kNoSlot));
  if (slot != static_cast<LONG>(kNoSlot)) TlsFree(static_cast<DWORD>(slot));
}

}  // namespace kestrum
