// Asking the library a UTF-16 command and reading its whole UTF-16 answer. The
// entry is passed in: the library linked into the test, or the one a host found
// with dlsym.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "answer_cases.h"
#include "readable_utf16.h"

namespace kestrum::test {

using CalcEntry = const char16_t *(*)(const char16_t *command);

inline std::u16string Answer(CalcEntry entry, std::u16string_view command) {
  return entry(std::u16string(command).c_str());
}

inline void ExpectAnswers(CalcEntry entry, std::span<const AnswerCase> cases) {
  for (const AnswerCase &c : cases)
    EXPECT_SAME_UTF16(Answer(entry, c.command), c.expected) << "command: " << Readable(c.command);
}

}  // namespace kestrum::test
