#include "interface/windows1252.h"

#include <cstring>

namespace kestrum {

namespace {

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

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

NarrowCharacter ToWindows1252(const char16_t *wide) {
  if (IsHighSurrogate(wide[0]) && IsLowSurrogate(wide[1])) return {detail::kDefaultCharacter, 2};
  return {ToWindows1252(char32_t(wide[0])), 1};
}


void Windows1252ToUtf16(std::string_view narrow, char16_t *wide) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(narrow.data());
  const std::size_t size = narrow.size();
  std::size_t i = 0;
  for (; size - i >= 16 && WidenAscii16(bytes + i, wide + i); i += 16) {
  }
  // The last sixteen bytes again, overlapping, rather than one byte at a time.
  if (size - i < 16 && size >= 16 && WidenAscii16(bytes + size - 16, wide + size - 16)) i = size;
  for (; i < size; ++i) wide[i] = FromWindows1252(bytes[i]);
  wide[size] = 0;
}

}  // namespace kestrum
