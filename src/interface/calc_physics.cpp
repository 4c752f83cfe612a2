#include "interface/calc_physics.h"

#include "KestrumCalculatorPhysics.h"
#include "text/ascii.h"
#include "text/windows1252.h"

namespace kestrum {

namespace {

// Each thread keeps its own last answer, valid until its next call.
thread_local char16_t WideResult[kResultBufferSize];

// Narrows the command into `narrow` and splits it in the same pass, so that no
// later step walks the text again; the tokens are those NextToken finds in the
// narrow text. False when it is over the command bound.
bool NarrowAndSplit(const char16_t *wide, char (&narrow)[kLongestCommand], CommandTokens &tokens) {
  char *out = narrow;
  char *const limit = narrow + kLongestCommand;
  for (;;) {
    for (; IsSpaceOrTab(*wide); ++wide) {
      if (out == limit) return false;
      *out++ = static_cast<char>(*wide);
    }
    if (*wide == 0) return true;
    char *const token = out;
    for (char16_t c = *wide; c != 0 && !IsSpaceOrTab(c); c = *wide) {
      if (out == limit) return false;
      if (c < 0x80) {  // nearly every character
        *out++ = static_cast<char>(c);
        ++wide;
      } else {
        const NarrowCharacter narrowed = ToWindows1252(wide);
        *out++ = narrowed.byte;
        wide += narrowed.units;
      }
    }
    tokens.Add(std::string_view(token, std::size_t(out - token)));
  }
}

}  // namespace

// The answer is written straight into this thread's UTF-16 storage.
WideAnswer Calculate(const char16_t *command) {
  CommandTokens tokens;
  char narrow[kLongestCommand];
  // A null command has no tokens: the invalid-format text.
  const Evaluation evaluation = command != nullptr && !NarrowAndSplit(command, narrow, tokens)
                                    ? RefuseTooLong(WideResult)
                                    : EvaluateTokens(tokens, WideResult);
  return {evaluation.kind, std::u16string_view(WideResult, evaluation.length), evaluation.row};
}

}  // namespace kestrum

#if defined(_WIN32)
// Windows' wchar_t is UTF-16: the same code units under the platform's type,
// read and written only across the module boundary.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
extern "C" const wchar_t *__cdecl CalcPhysics(const wchar_t *command) {
  return reinterpret_cast<const wchar_t *>(kestrum::Calculate(reinterpret_cast<const char16_t *>(command)).text.data());
}
#else
extern "C" const char16_t *CalcPhysics(const char16_t *command) { return kestrum::Calculate(command).text.data(); }
#endif
