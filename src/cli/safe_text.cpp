#include "cli/safe_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "text/utf16.h"
#include "text/byte_words.h"
#include "text/utf8.h"
#include "text/windows1252.h"

namespace kestrum::cli {

namespace {

// Whether any of the eight bytes of `word` is below 0x20, is DEL or has its
// top bit set. A byte below 0x80 plus 0x60 reaches 0x80 exactly when it is not
// below 0x20, plus 1 exactly when it is DEL, and carries into no other byte;
// a byte above 0x7F is seen in the word itself, whatever the sums carry. Such
// a word is looked at byte by byte.
constexpr bool MayHoldControl(std::uint64_t word) {
  return ((~(word + kOnes * 0x60) | (word + kOnes) | word) & kHighs) != 0;
}

// Each Windows-1252 byte as shown: itself, or '?' where it stands for a
// control (the C0 controls, DEL, and the five bytes the code page leaves to
// the C1 controls).
constexpr auto kShownByte = [] {
  std::array<char, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    table[b] = IsMaskedControl(FromWindows1252(static_cast<unsigned char>(b))) ? kMaskCharacter : static_cast<char>(b);
  return table;
}();

// Each Windows-1252 byte as shown, in UTF-8: its bytes (at most three) and
// their count, so that a byte is one lookup and one fixed-size copy.
struct ShownUtf8 {
  char bytes[kMaxUtf8PerWindows1252];
  unsigned char length;
};
constexpr auto kShownUtf8 = [] {
  std::array<ShownUtf8, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    char bytes[4] = {};
    const int length = EncodeUtf8(FromWindows1252(static_cast<unsigned char>(kShownByte[b])), bytes);
    table[b] = {{bytes[0], bytes[1], bytes[2]}, static_cast<unsigned char>(length)};
  }
  return table;
}();

// The bytes from `i` on, one lookup each, into `out` from the same place.
std::size_t ShowBytesFrom(std::string_view narrow, std::size_t i, char *out) {
  std::size_t length = i;
  for (; i < narrow.size(); ++i) {
    const ShownUtf8 &shown = kShownUtf8[static_cast<unsigned char>(narrow[i])];
    std::memcpy(out + length, shown.bytes, sizeof shown.bytes);
    length += shown.length;
  }
  return length;
}

}  // namespace

std::size_t ShowWindows1252AsUtf8(std::string_view narrow, char *out) {
  // An answer is nearly always printable ASCII, shown as it is: eight bytes at
  // a time, the last eight overlapping the word before them rather than taken
  // one by one, while every byte so far stands for itself (so that a byte's
  // place in `out` is its place in `narrow`).
  const std::size_t size = narrow.size();
  if (size < 8) return ShowBytesFrom(narrow, 0, out);
  std::uint64_t word;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::memcpy(&word, narrow.data() + i, 8);
    if (MayHoldControl(word)) return ShowBytesFrom(narrow, i, out);
    std::memcpy(out + i, &word, 8);
  }
  if (i == size) return size;
  std::memcpy(&word, narrow.data() + size - 8, 8);
  if (MayHoldControl(word)) return ShowBytesFrom(narrow, i, out);
  std::memcpy(out + size - 8, &word, 8);
  return size;
}

bool IsPlainAscii(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || IsMaskedControl(byte)) return false;
  }
  return true;
}

std::size_t MaskUtf8(std::string_view text, char *out) {
  // Each character is either copied as the bytes it came in, or replaced by one
  // '?' for at least one byte: the text never grows. A U+FFFD of the text itself
  // is shown as '?' too, as the answers show it.
  std::size_t length = 0;
  Utf8Decoder decoder;
  char32_t decoded[2];
  const auto put = [&](char32_t code) {
    if (code == kReplacementCharacter || IsMaskedControl(code))
      out[length++] = kMaskCharacter;
    else
      length += static_cast<std::size_t>(EncodeUtf8(code, out + length));
  };
  for (const char byte : text) {
    const int count = decoder.Feed(static_cast<unsigned char>(byte), decoded);
    for (int i = 0; i < count; ++i) put(decoded[i]);
  }
  if (decoder.Finish(decoded[0]) != 0) put(decoded[0]);
  return length;
}

}  // namespace kestrum::cli
