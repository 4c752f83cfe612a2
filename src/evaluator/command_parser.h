// Splitting a command into its formula word and values.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

inline constexpr std::size_t kFormulaNameSize = 64;  // 63 characters and the terminator
inline constexpr std::size_t kMaxParamValues = 10;

// The next token of `rest`, which moves past it. Tokens are separated by runs of
// spaces and tabs only; every other character, newlines included, belongs to a
// token. Empty when no token is left. The tool splits its UTF-16 lines the same way.
template <typename Char>
constexpr std::basic_string_view<Char> NextToken(std::basic_string_view<Char> &rest) {
  constexpr auto is_delimiter = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  std::size_t start = 0;
  while (start < rest.size() && is_delimiter(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !is_delimiter(rest[end])) ++end;
  const std::basic_string_view<Char> token = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return token;
}

// Views the first token, cut to 63 characters, in place as `name`, and reads up
// to ten values after it; a token past the tenth is dropped. Returns the number
// of values read, or -1 when the command holds no token, leaving both untouched.
int ParseCommandInPlace(std::string_view command, std::string_view &name, double (&ParamValues)[kMaxParamValues]);

// Copies the first token into FormulaName (cut to 63 characters) and reads up to
// ten values after it; a token past the tenth is dropped. Returns the number of
// values read, or -1 when the command holds no token, leaving both arrays untouched.
int ParseCommand(std::string_view command, char (&FormulaName)[kFormulaNameSize],
                 double (&ParamValues)[kMaxParamValues]);

}  // namespace kestrum
