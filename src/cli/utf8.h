// UTF-8 <-> UTF-16 for the tool's input and output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrum::cli {

// Decodes UTF-8 incrementally. Each invalid or truncated sequence yields one
// U+FFFD, as the Unicode standard recommends ("maximal subparts").
class Utf8Decoder {
 public:
  // Feeds one byte; returns the number of UTF-16 code units written to `out`
  // (0, 1 or 2; an invalid byte may complete a replacement and start anew, 3 at most).
  int Feed(unsigned char byte, char16_t *out);
  // Ends the input; a pending truncated sequence yields U+FFFD. Returns units written.
  int Finish(char16_t *out);

 private:
  char32_t code_ = 0;
  int needed_ = 0;
  unsigned char lower_ = 0x80, upper_ = 0xBF;  // allowed range of the next byte
};

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace kestrum::cli
