#include "interface/windows1252.h"

namespace kestrum {

namespace {

// The characters that Windows-1252 places at bytes 0x80 to 0x9F; zero where the
// code page leaves a byte undefined.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr char kDefaultCharacter = '?';

char ToNarrow(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c >= 0x100)
    for (unsigned i = 0; i < 32; ++i)
      if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return kDefaultCharacter;
}

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t Utf16ToWindows1252(const char16_t *wide, char *narrow, std::size_t capacity) {
  std::size_t length = 0;
  for (; *wide != 0; ++wide) {
    if (length == capacity) return capacity;
    if (IsHighSurrogate(wide[0]) && IsLowSurrogate(wide[1])) {
      narrow[length++] = kDefaultCharacter;
      ++wide;
    } else {
      narrow[length++] = ToNarrow(*wide);
    }
  }
  return length;
}

void Windows1252ToUtf16(std::string_view narrow, char16_t *wide) {
  for (char byte : narrow) {
    const auto b = static_cast<unsigned char>(byte);
    const char16_t mapped = (b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : 0;
    *wide++ = mapped != 0 ? mapped : char16_t(b);
  }
  *wide = 0;
}

}  // namespace kestrum
