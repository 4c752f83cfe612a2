// The library's entry, for callers inside the project that also want to know
// what kind of answer they got.
#pragma once

#include <string_view>

#include "evaluator/dispatcher.h"

namespace kestrum {

struct WideAnswer {
  AnswerKind kind;
  std::u16string_view text;  // this thread's answer storage, null-terminated
  const FormulaEntry *row;   // the row a result is of; null for every other answer
};

// What CalcPhysics answers; a null command answers the invalid-format text.
WideAnswer Calculate(const char16_t *command);

}  // namespace kestrum
