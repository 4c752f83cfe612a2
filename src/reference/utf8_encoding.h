// UTF-8 output. The library keeps its texts in Windows-1252 but this platform's
// narrow encoding is UTF-8: the reference texts leave the library in UTF-8, and
// the tool writes its answers with the same encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrum {

inline constexpr int kMaxUtf8Length = 4;

// Writes the Unicode scalar value `code` as UTF-8 (1 to 4 bytes); returns the count.
constexpr int EncodeUtf8(char32_t code, char *out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

// Every Windows-1252 character lies in the Basic Multilingual Plane: three
// UTF-8 bytes at most.
inline constexpr int kMaxUtf8PerWindows1252 = 3;

// Writes the Windows-1252 text `narrow` as UTF-8 into `out`, which has room for
// kMaxUtf8PerWindows1252 bytes a character. Returns the number of bytes written.
std::size_t Windows1252ToUtf8(std::string_view narrow, char *out);

// Appends the Windows-1252 text `narrow` to `out` in UTF-8.
void AppendWindows1252AsUtf8(std::string_view narrow, std::string &out);

}  // namespace kestrum
