// UTF-16 texts in test failures, as readable text. GoogleTest prints a
// std::u16string_view as a list of code points and a char16_t pointer as an
// address; these compare the UTF-16 units and print both sides in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrum::test {

// UTF-8 for display: a lone surrogate shows as U+FFFD, a control character as \xNN.
inline std::string Readable(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code < 0xE000)
      code = 0xFFFD;
    if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(code));
      out += escaped;
    } else if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      out += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    } else {
      out += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
              char(0x80 | (code & 0x3F))};
    }
  }
  return out;
}

inline ::testing::AssertionResult SameUtf16(const char *actual_expression, const char *expected_expression,
                                            std::u16string_view actual, std::u16string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "Expected equality of these values:\n  " << actual_expression
                                       << "\n    Which is: \"" << Readable(actual) << "\"\n  " << expected_expression
                                       << "\n    Which is: \"" << Readable(expected) << "\"";
}

}  // namespace kestrum::test

#define EXPECT_SAME_UTF16(actual, expected) EXPECT_PRED_FORMAT2(::kestrum::test::SameUtf16, actual, expected)
