// UTF-16 units: surrogates, and writing a character as one unit or a pair.
#pragma once

namespace kestrum {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// For a unit of any width (char16_t, or a char32_t that holds one), compared as
// a number, so no two character types meet in one comparison.
template <typename Unit>
constexpr bool IsHighSurrogate(Unit unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
template <typename Unit>
constexpr bool IsLowSurrogate(Unit unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the Unicode scalar value `code` as UTF-16, one unit or a surrogate
// pair; returns the count.
constexpr int EncodeUtf16(char32_t code, char16_t *out) {
  if (code < 0x10000) {
    out[0] = static_cast<char16_t>(code);
    return 1;
  }
  out[0] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  return 2;
}

}  // namespace kestrum
