// UTF-8, this platform's narrow encoding, in and out: the tool's input is
// decoded from it, and every text that leaves for a terminal, a file or a page
// is encoded to it, from Windows-1252 or from UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrum {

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
// The same as a string, for callers that hold the whole text anyway.
std::string Utf16ToUtf8(std::u16string_view text);

// Every Windows-1252 character lies in the Basic Multilingual Plane: three
// UTF-8 bytes at most.
inline constexpr int kMaxUtf8PerWindows1252 = 3;

// Writes the Windows-1252 text `narrow` as UTF-8 into `out`, which has room for
// kMaxUtf8PerWindows1252 bytes a character. Returns the number of bytes written.
std::size_t Windows1252ToUtf8(std::string_view narrow, char *out);

// Appends the Windows-1252 text `narrow` to `out` in UTF-8.
void AppendWindows1252AsUtf8(std::string_view narrow, std::string &out);

}  // namespace kestrum
