#include "interface/windows1252.h"

#include <array>
#include <cstring>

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

// Every byte's character, so that widening is one lookup per byte. Bytes the
// code page leaves undefined keep their value, as the C1 control characters.
constexpr auto kToWide = [] {
  std::array<char16_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    table[b] = (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0) ? kHighControls[b - 0x80] : char16_t(b);
  return table;
}();

// Widens sixteen bytes if all are ASCII, in loops of fixed length that compilers
// turn into a few vector instructions; false, writing nothing, otherwise.
inline bool WidenAscii16(const unsigned char *from, char16_t *to) {
  unsigned char chunk[16];
  std::memcpy(chunk, from, sizeof chunk);
  unsigned char any = 0;
  for (unsigned char byte : chunk) any |= byte;
  if (any >= 0x80) return false;
  char16_t widened[16];
  for (std::size_t k = 0; k < 16; ++k) widened[k] = chunk[k];
  std::memcpy(to, widened, sizeof widened);
  return true;
}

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

NarrowCharacter ToWindows1252(const char16_t *wide) {
  if (IsHighSurrogate(wide[0]) && IsLowSurrogate(wide[1])) return {kDefaultCharacter, 2};
  return {ToNarrow(wide[0]), 1};
}

void Windows1252ToUtf16(std::string_view narrow, char16_t *wide) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(narrow.data());
  const std::size_t size = narrow.size();
  std::size_t i = 0;
  for (; size - i >= 16 && WidenAscii16(bytes + i, wide + i); i += 16) {
  }
  // The last sixteen bytes again, overlapping, rather than one byte at a time.
  if (size - i < 16 && size >= 16 && WidenAscii16(bytes + size - 16, wide + size - 16)) i = size;
  for (; i < size; ++i) wide[i] = kToWide[bytes[i]];
  wide[size] = 0;
}

}  // namespace kestrum
