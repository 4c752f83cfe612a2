#include "interface/calc_physics.h"

#include "KestrumCalculatorPhysics.h"
#include "interface/windows1252.h"

namespace kestrum {

namespace {

// Each thread keeps its own last answer, valid until its next call.
thread_local char16_t WideResult[kResultBufferSize];

constexpr bool IsDelimiter(char16_t c) { return c == u' ' || c == u'\t'; }

// Narrows the command into `narrow` and splits it in the same pass, so that no
// later step walks the text again. False when it is over the command bound.
bool NarrowAndSplit(const char16_t *wide, char (&narrow)[kLongestCommand], CommandTokens &tokens) {
  char *out = narrow;
  char *const limit = narrow + kLongestCommand;
  for (;;) {
    for (; IsDelimiter(*wide); ++wide) {
      if (out == limit) return false;
      *out++ = static_cast<char>(*wide);
    }
    if (*wide == 0) return true;
    char *const token = out;
    for (char16_t c = *wide; c != 0 && !IsDelimiter(c); c = *wide) {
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
  return {evaluation.kind, std::u16string_view(WideResult, evaluation.length)};
}

}  // namespace kestrum

extern "C" const char16_t *CalcPhysics(const char16_t *command) { return kestrum::Calculate(command).text.data(); }
