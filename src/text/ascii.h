// The ASCII character classes that several layers share: where a command
// splits, and case folding for comparisons that ignore ASCII case. For char,
// char16_t and char32_t alike, so each caller tests its own units.
#pragma once

namespace kestrum {

// A command's words are separated by runs of spaces and tabs and by nothing
// else: a newline, a carriage return or a form feed belongs to a word.
template <typename Char>
constexpr bool IsSpaceOrTab(Char c) {
  return c == Char(' ') || c == Char('\t');
}

// 'A' to 'Z' lowered; every other unit as it is.
template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

}  // namespace kestrum
