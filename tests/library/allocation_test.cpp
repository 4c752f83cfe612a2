// A call allocates nothing on the heap. Every allocation of the process is
// counted while a call runs: through the sanitizer allocator's hooks when the
// test runs under one (it owns malloc there), otherwise by standing in for
// malloc itself. operator new allocates through malloc in both.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "interface/calc_physics.h"
#include "readable_utf16.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its address and thread sanitizers with these predefined macros, while the branch
// below asks Clang the same question through __has_feature.
#define KESTRUM_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// The feature test sits in an #if of its own because a compiler without __has_feature could not
// parse the call, even behind a defined() check on the same line.
#define KESTRUM_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace {

// Gates the count, so that what the test framework and the tests' own strings allocate between
// measurements is left out. Both atomics are constant-initialized and therefore usable by a malloc
// that runs before dynamic initialization.
std::atomic<bool> counting{false};
// Counts calls, not bytes, and a free never lowers it: a block taken and released within one
// measurement still shows.
std::atomic<std::size_t> allocations{0};

// Runs inside the allocation functions themselves, so it must not allocate, or it would call
// itself without end. Relaxed order is enough because only the total matters and no other data is
// published through it.
void NoteAllocation() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef KESTRUM_SANITIZER_ALLOCATOR

// Declared by hand, so the signature has to stay the same as the sanitizer runtime's.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, std::size_t),
                                                         void (*free_hook)(const volatile void *));

namespace {
void MallocHook(const volatile void *, std::size_t) { NoteAllocation(); }
// Frees are not counted, but the hooks are installed as a pair.
void FreeHook(const volatile void *) {}
// Initialized before main runs the tests, and each test asserts it first: if the hooks were
// refused, a count of zero would prove nothing.
const bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
}  // namespace

#else

extern "C" {
// glibc's allocator under its internal names. The replacements below forward to these, since
// calling malloc from within malloc would recurse.
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);

// Replaces the C library's malloc for the whole process, which is how allocations made inside
// libraries and by operator new get counted too.
void *malloc(std::size_t size) noexcept {
  NoteAllocation();
  return __libc_malloc(size);
}
// The product of count and size is not formed here, so its overflow check stays with glibc.
void *calloc(std::size_t count, std::size_t size) noexcept {
  NoteAllocation();
  return __libc_calloc(count, size);
}
// Counts as one allocation whatever the outcome, even when the block is resized in place.
void *realloc(void *pointer, std::size_t size) noexcept {
  NoteAllocation();
  return __libc_realloc(pointer, size);
}
// Aligned requests need their own replacements, because they do not pass through malloc and would
// otherwise go uncounted.
void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  NoteAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void **pointer, std::size_t alignment, std::size_t size) noexcept {
  NoteAllocation();
  *pointer = __libc_memalign(alignment, size);
  // posix_memalign reports failure through its return value, so a null block is turned into ENOMEM
  // here.
  return *pointer != nullptr ? 0 : ENOMEM;
}
// Replaced along with the others so that each block goes back to the allocator that handed it out.
// It leaves the count alone.
void free(void *pointer) noexcept { __libc_free(pointer); }
}

namespace {
// Nothing has to be installed at run time in this branch; the constant lets the tests make the
// same assertion in both.
const bool hooks_installed = true;
}  // namespace

#endif

namespace kestrum::test {
namespace {

// Allocations made by `work` alone.
template <typename Work>
std::size_t AllocationsOf(Work work) {
  // The count is cleared before the gate opens and read after it closes. Taking the callable as a
  // template parameter avoids a wrapper such as std::function, which might allocate. The state is
  // shared by the whole process, so measurements must not nest or overlap, and an allocation by
  // another thread meanwhile is counted as well.
  allocations.store(0);
  counting.store(true);
  work();
  counting.store(false);
  return allocations.load();
}

// Proves that the counter works: without this, the zeros expected in the next test could come from
// a counter that sees nothing.
TEST(Allocation, TheCounterSeesMallocAndNew) {
  ASSERT_TRUE(hooks_installed);
  // Read through a volatile pointer, so the compiler cannot recognize the malloc and free pair and
  // remove it.
  void *(*volatile allocate)(std::size_t) = std::malloc;
  EXPECT_GE(AllocationsOf([&] { std::free(allocate(40)); }), 1u);
  // Calls the operator functions directly, because a compiler may leave out the allocation of a
  // new-expression but not that of such a call.
  EXPECT_GE(AllocationsOf([] { ::operator delete(::operator new(40)); }), 1u);
}

TEST(Allocation, ACallAllocatesNothing) {
  ASSERT_TRUE(hooks_installed);
  // The commands are copied into owned strings before any measurement starts, which keeps these
  // allocations out of the counts and gives each command a terminated c_str().
  std::vector<std::u16string> commands;
  for (const test::AnswerCase &c : test::kAnswerCases) commands.emplace_back(c.command);
  for (const char16_t *command :
       {u"", u" \t ", u"Velocity 100 5", u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij 1",
        u"caf\u00E9 \U0001F600 \xD800", u"help", u"help kinetic_energy", u"help nosuch", u"help a b",
        u"velocity 1e300 1", u"carnot_eff 1 1e25", u"ohms_v 1e999 2 1e-999 0x10 inf nan 1,5 2A 1 2 3 4",
        u"hubble 123456789012345678901234567890123456789012345678901234567890"})
    commands.emplace_back(command);
  // The parentheses matter: they make 300 copies of the digit, where braces would make a string of
  // two characters.
  commands.push_back(std::u16string(300, u'1'));

  for (const std::u16string &command : commands) {
    CalcPhysics(command.c_str());  // the first call of a thread may set up its storage
    // The failure message is built only after the measurement has ended, so the strings Readable
    // makes are not counted.
    EXPECT_EQ(AllocationsOf([&] { CalcPhysics(command.c_str()); }), 0u) << test::Readable(command);
    EXPECT_EQ(AllocationsOf([&] { Calculate(command.c_str()); }), 0u) << test::Readable(command);
  }
  // Null is measured apart from the list because a std::u16string cannot be built from it.
  EXPECT_EQ(AllocationsOf([] { CalcPhysics(nullptr); }), 0u);
}

}  // namespace
}  // namespace kestrum::test
