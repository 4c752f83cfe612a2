#include "interface/calc_physics.h"

#include "KestrumCalculatorPhysics.h"
#include "interface/call_storage.h"
#include "interface/command_narrowing.h"

namespace kestrum {

namespace {

#if !defined(_WIN32)
// Constant-initialised, so that no access goes through a guard for a thread's
// first use.
constinit thread_local CallStorage PerThread{};

// This thread's storage. From an ELF shared library a thread-local's address
// costs a call (__tls_get_addr), which the optimiser would rather repeat after
// every call than keep in a register; the empty asm hides where the address
// came from, so it is computed once and kept.
[[gnu::always_inline]] inline CallStorage &ThisThreadsStorage() {
  CallStorage *storage = &PerThread;
#if defined(__ELF__)
  asm("" : "+r"(storage));
#endif
  return *storage;
}
#endif

// The answer is written straight into this thread's UTF-16 storage. Inlined
// into both entries: WideAnswer comes back through memory, and a call that
// returns so would give CalcPhysics a stack canary under -fstack-protector-strong.
[[gnu::always_inline]] inline WideAnswer Answer(const char16_t *command) {
#if defined(_WIN32)
  CallStorage *const held = ThisThreadsStorage();
  if (held == nullptr) return {AnswerKind::InvalidFormat, u"", nullptr};  // no room for a thread's first block
  CallStorage &storage = *held;
#else
  CallStorage &storage = ThisThreadsStorage();
#endif
  CommandTokens &tokens = storage.evaluation.tokens;
  tokens.Clear();  // a null command has none: the invalid-format text
  const Evaluation evaluation = command != nullptr && !NarrowAndSplit(command, storage.narrow, tokens)
                                    ? RefuseTooLong(storage.answer)
                                    : EvaluateTokens(storage.evaluation, storage.answer);
  return {evaluation.kind, std::u16string_view(storage.answer, evaluation.length), evaluation.row};
}

}  // namespace

WideAnswer Calculate(const char16_t *command) { return Answer(command); }

}  // namespace kestrum

#if defined(_WIN32)
// Windows' wchar_t is UTF-16: the same code units under the platform's type,
// read and written only across the module boundary.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
extern "C" const wchar_t *__cdecl CalcPhysics(const wchar_t *command) {
  return reinterpret_cast<const wchar_t *>(kestrum::Answer(reinterpret_cast<const char16_t *>(command)).text.data());
}
#else
extern "C" const char16_t *CalcPhysics(const char16_t *command) { return kestrum::Answer(command).text.data(); }
#endif
