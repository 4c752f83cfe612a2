// UTF-8 in and out: commands arrive in UTF-8, the library speaks UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrum::cli {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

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

// Decodes UTF-8 one byte at a time. Each invalid or truncated sequence yields
// one U+FFFD, as the Unicode standard recommends ("maximal subparts").
class Utf8Decoder {
 public:
  // Feeds one byte; returns how many characters it completed into `out`: 0, 1,
  // or 2 when a broken sequence is replaced and the byte is a character itself.
  int Feed(unsigned char byte, char32_t (&out)[2]);
  // Ends the input; a pending truncated sequence yields U+FFFD. Returns 0 or 1.
  int Finish(char32_t &out);
  // No sequence is under way: an ASCII byte is a character by itself.
  bool idle() const { return needed_ == 0; }

 private:
  char32_t code_ = 0;
  int needed_ = 0;
  unsigned char lower_ = 0x80, upper_ = 0xBF;  // allowed range of the next byte
};

// Writes `text` as UTF-8 into `out`, which has room for 3 bytes a unit; a lone
// surrogate becomes U+FFFD. Returns the number of bytes written.
std::size_t Utf16ToUtf8(std::u16string_view text, char *out);

// Whole-text conversions, for callers that hold the whole text anyway.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace kestrum::cli
