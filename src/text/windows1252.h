// The Windows-1252 code page, the narrow text that commands are evaluated and
// answered in: each byte's character, and the byte of a character, one at a time.
#pragma once

#include <array>
#include <cstddef>

namespace kestrum {

struct NarrowCharacter {
  char byte;
  unsigned units;  // of UTF-16 it took: two for a surrogate pair, else one
};

namespace detail {

// The characters that Windows-1252 places at bytes 0x80 to 0x9F; zero where the
// code page leaves a byte undefined.
inline constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// Every byte's character, so that widening is one lookup per byte. Bytes the
// code page leaves undefined keep their value, as the C1 control characters.
inline constexpr auto kToWide = [] {
  std::array<char16_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    table[b] = (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0) ? kHighControls[b - 0x80] : char16_t(b);
  return table;
}();

inline constexpr char kDefaultCharacter = '?';

}  // namespace detail

// The narrow byte of the Unicode scalar value `code`; '?' where the code page has none.
constexpr char ToWindows1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  if (code >= 0x100)
    for (unsigned i = 0; i < 32; ++i)
      if (char32_t(detail::kHighControls[i]) == code) return static_cast<char>(0x80 + i);
  return detail::kDefaultCharacter;
}

// The narrow byte of the character at `wide`, which is not the terminator: a
// surrogate pair stands for one character, outside the code page.
NarrowCharacter ToWindows1252(const char16_t *wide);
// The character that the narrow byte stands for.
constexpr char16_t FromWindows1252(unsigned char byte) { return detail::kToWide[byte]; }

}  // namespace kestrum
