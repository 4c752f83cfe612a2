/*
 * Narrows one UTF-16 character, looking at the second unit only after a high surrogate.
 */
#include "text/windows1252.h"

#include "text/utf16.h"

namespace kestrum {

NarrowCharacter ToWindows1252(const char16_t *wide) {
  if (IsHighSurrogate(wide[0]) && IsLowSurrogate(wide[1])) return {detail::kDefaultCharacter, 2};
  return {ToWindows1252(char32_t(wide[0])), 1};
}

}  // namespace kestrum
