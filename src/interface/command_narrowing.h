// Narrowing a UTF-16 command to Windows-1252 and splitting it in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "evaluator/command_parser.h"
#include "evaluator/dispatcher.h"
#include "text/ascii.h"
#include "text/windows1252.h"

namespace kestrum {

namespace detail {

// One character of a word narrowed into `out`; moves both on.
[[gnu::always_inline]] inline void NarrowOne(const char16_t *&wide, char *&out) {
  if (*wide < 0x80) {  // nearly every character
    *out++ = static_cast<char>(*wide);
    ++wide;
  } else {
    const NarrowCharacter narrowed = ToWindows1252(wide);
    *out++ = narrowed.byte;
    wide += narrowed.units;
  }
}

}  // namespace detail

// Narrows the command into `narrow` and splits it in the same pass, so that no
// later step walks the text again; the tokens are those NextToken finds in the
// narrow text, added to `tokens`, which holds none before. False when it is
// over the command bound.
//
// A value's digits are read as they are narrowed: a token of digits with at
// most one point after the first digit is marked in tokens.plain_values with
// its integer and counts, so that the reader need not walk it again, and the
// loop's exit, which follows the value's length and so mispredicts, is taken
// once a value rather than twice. Inlined: a call more is a measurable share
// of a whole command's work.
[[gnu::always_inline]] inline bool NarrowAndSplit(const char16_t *wide, char (&narrow)[kLongestCommand],
                                                  CommandTokens &tokens) {
  char *out = narrow;
  char *const limit = narrow + kLongestCommand;
  for (;;) {
    for (; IsSpaceOrTab(*wide); ++wide) {
      if (out == limit) return false;
      *out++ = static_cast<char>(*wide);
    }
    if (*wide == 0) return true;
    char *const token = out;
    if (tokens.count == 0) {  // the formula word
      for (char16_t c = *wide; c != 0 && !IsSpaceOrTab(c); c = *wide) {
        if (out == limit) return false;
        detail::NarrowOne(wide, out);
      }
      tokens.Add(std::string_view(token, std::size_t(out - token)));
      continue;
    }
    std::uint64_t digits = 0;  // wraps when too long, which `count` tells
    std::uint32_t count = 0, after_point = 0, point = 0;
    bool plain = unsigned(*wide) - '0' < 10;  // a first digit
    for (char16_t c = *wide; c != 0 && !IsSpaceOrTab(c); c = *wide) {
      if (out == limit) return false;
      const unsigned digit = unsigned(c) - '0';
      if (digit < 10) {
        *out++ = static_cast<char>(c);
        ++wide;
        digits = digits * 10 + digit;
        ++count;
        after_point += point;
      } else {
        if (c == '.' && point == 0)
          point = 1;
        else
          plain = false;  // a sign, an exponent, a second point, another character
        detail::NarrowOne(wide, out);
      }
    }
    if (tokens.count < CommandTokens::kCapacity) {
      tokens.plain[tokens.count] = {digits, count, after_point};
      tokens.plain_values |= std::uint32_t(plain) << tokens.count;
    }
    tokens.Add(std::string_view(token, std::size_t(out - token)));
  }
}

}  // namespace kestrum
