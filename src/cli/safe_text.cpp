#include "cli/safe_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "text/utf16.h"
#include "text/utf8.h"
#include "text/windows1252.h"

namespace kestrum::cli {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Whether any of the eight bytes of `word` is below 0x20, is DEL or has its
// top bit set: the carry-free test for a byte below n, and for a zero byte
// after DEL is turned to zero. Such a word is looked at byte by byte.
constexpr bool MayHoldControl(std::uint64_t word) {
  const auto has_zero = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; };
  return ((word - kOnes * 0x20) & ~word & kHighs) != 0 || has_zero(word ^ (kOnes * 0x7F)) || (word & kHighs) != 0;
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

bool IsShownAsItIs(unsigned char byte) { return kShownByte[byte] == static_cast<char>(byte); }

}  // namespace

bool HasMaskedWindows1252(std::string_view narrow) {
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= narrow.size(); i += 8) {
    std::memcpy(&word, narrow.data() + i, 8);
    if (MayHoldControl(word)) break;
  }
  for (; i < narrow.size(); ++i)
    if (!IsShownAsItIs(static_cast<unsigned char>(narrow[i]))) return true;
  return false;
}

void MaskWindows1252(std::string_view narrow, char *out) {
  for (const char c : narrow) *out++ = kShownByte[static_cast<unsigned char>(c)];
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
