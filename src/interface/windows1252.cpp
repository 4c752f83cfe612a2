/*
 * Narrows one UTF-16 character at a time, a surrogate pair counting as one.
 */
#include "interface/windows1252.h"

namespace kestrum {

namespace {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

NarrowCharacter ToWindows1252(const char16_t *wide) {
  // wide[1] may be read: wide[0] is not the terminator.
  if (IsHighSurrogate(wide[0]) && IsLowSurrogate(wide[1])) return {detail::kDefaultCharacter, 2};
  return {ToWindows1252(char32_t(wide[0])), 1};
}

}  // namespace kestrum
