// Splitting a command into its formula word and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/ascii.h"

namespace kestrum {

inline constexpr std::size_t kFormulaNameSize = 64;  // 63 characters and the terminator
inline constexpr std::size_t kMaxParamValues = 10;

// The next token of `rest`, which moves past it. Tokens are separated by runs of
// spaces and tabs only; every other character, newlines included, belongs to a
// token. Empty when no token is left. The tool splits its UTF-16 lines the same way.
template <typename Char>
constexpr std::basic_string_view<Char> NextToken(std::basic_string_view<Char> &rest) {
  std::size_t start = 0;
  while (start < rest.size() && IsSpaceOrTab(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsSpaceOrTab(rest[end])) ++end;
  const std::basic_string_view<Char> token = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return token;
}

// The tokens that decide a command's answer: the formula word and up to ten
// values, viewed in place; a token past these is dropped.
struct CommandTokens {
  static constexpr std::size_t kCapacity = 1 + kMaxParamValues;

  void Clear() {
    count = 0;
    plain_values = 0;
  }
  void Add(std::string_view text) {
    if (count < kCapacity) slots[count++] = {text.data(), text.size()};
  }
  std::string_view operator[](std::size_t i) const { return {slots[i].data, slots[i].size}; }

  // Plain pointer and size, not string_view: unused slots are left uninitialised
  // rather than cleared on every call.
  struct Slot {
    const char *data;
    std::size_t size;
  };
  Slot slots[kCapacity];
  std::size_t count = 0;

  // A value token of digits and at most one point after the first digit
  // ("499.074", "800"), as a splitter that met its digits found it: the
  // digits as an integer, wrapping when too long, their count and the count
  // after the point. Bit i of plain_values tells slot i is one; only the
  // library's splitter sets any, so the reader need not walk these tokens again.
  struct PlainValue {
    std::uint64_t digits;
    std::uint32_t count;
    std::uint32_t after_point;
  };
  PlainValue plain[kCapacity];
  std::uint32_t plain_values = 0;
};

// The tokens of a narrow command, split as NextToken splits, into `tokens`,
// replacing what it held. Filled in place rather than returned: a call whose
// result comes back through memory gives its caller a stack canary under
// -fstack-protector-strong.
void SplitCommand(std::string_view command, CommandTokens &tokens);
inline CommandTokens SplitCommand(std::string_view command) {
  CommandTokens tokens;
  SplitCommand(command, tokens);
  return tokens;
}

// Copies the first token into FormulaName (cut to 63 characters) and reads up to
// ten values after it; a token past the tenth is dropped. Returns the number of
// values read, or -1 when the command holds no token, leaving both arrays untouched.
int ParseCommand(std::string_view command, char (&FormulaName)[kFormulaNameSize],
                 double (&ParamValues)[kMaxParamValues]);

}  // namespace kestrum
