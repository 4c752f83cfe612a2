#include "text/utf8.h"

#include <cstdint>
#include <cstring>

#include "text/utf16.h"
#include "text/windows1252.h"

namespace kestrum {

int Utf8Decoder::Feed(unsigned char byte, char32_t (&out)[2]) {
  int written = 0;
  if (needed_ > 0) {
    if (byte >= lower_ && byte <= upper_) {
      code_ = (code_ << 6) | (byte & 0x3F);
      lower_ = 0x80;
      upper_ = 0xBF;
      if (--needed_ > 0) return 0;
      out[0] = code_;
      return 1;
    }
    // The sequence broke off: replace what was read, then start over with this byte.
    needed_ = 0;
    out[written++] = kReplacementCharacter;
  }
  if (byte < 0x80) {
    out[written++] = byte;
    return written;
  }
  lower_ = 0x80;
  upper_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    code_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    code_ = byte & 0x0F;
    if (byte == 0xE0) lower_ = 0xA0;  // no overlong forms
    if (byte == 0xED) upper_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    code_ = byte & 0x07;
    if (byte == 0xF0) lower_ = 0x90;
    if (byte == 0xF4) upper_ = 0x8F;  // nothing above U+10FFFF
  } else {
    out[written++] = kReplacementCharacter;
  }
  return written;
}

int Utf8Decoder::Finish(char32_t &out) {
  if (needed_ == 0) return 0;
  needed_ = 0;
  out = kReplacementCharacter;
  return 1;
}

namespace {

constexpr std::size_t kChunk = 8;

// Narrows eight units if all are ASCII, in loops of fixed length that compilers
// turn into a few vector instructions; false, writing nothing, otherwise.
// Local copies, as `to` could otherwise overlap `from` for all the compiler knows.
bool NarrowAsciiChunk(const char16_t *from, char *to) {
  char16_t chunk[kChunk];
  std::memcpy(chunk, from, sizeof chunk);
  char16_t any = 0;
  for (const char16_t unit : chunk) any |= unit;
  if (any >= 0x80) return false;
  char narrowed[kChunk];
  for (std::size_t k = 0; k < kChunk; ++k) narrowed[k] = static_cast<char>(chunk[k]);
  std::memcpy(to, narrowed, sizeof narrowed);
  return true;
}

}  // namespace

std::size_t Utf16ToUtf8(std::u16string_view text, char *out) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Answers are nearly all ASCII: whole chunks of it first, one unit at a time after.
    while (i + kChunk <= text.size() && NarrowAsciiChunk(text.data() + i, out + length)) {
      i += kChunk;
      length += kChunk;
    }
    if (i == text.size()) break;
    // A short ASCII tail: the last whole chunk again, overlapping bytes already
    // written with the same values, as every unit in the overlap is one byte.
    if (text.size() >= kChunk && text.size() - i < kChunk) {
      const std::size_t back = text.size() - kChunk;
      if (NarrowAsciiChunk(text.data() + back, out + length - (i - back))) {
        length += text.size() - i;
        break;
      }
    }
    char32_t code = text[i];
    if (code < 0x80) {
      out[length++] = static_cast<char>(code);
      continue;
    }
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (IsHighSurrogate(code) || IsLowSurrogate(code))
      code = kReplacementCharacter;
    length += EncodeUtf8(code, out + length);
  }
  return length;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string utf8(3 * text.size(), '\0');
  utf8.resize(Utf16ToUtf8(text, utf8.data()));
  return utf8;
}

std::size_t Windows1252ToUtf8(std::string_view narrow, char *out) {
  // Answers are nearly always ASCII, which UTF-8 keeps as it is: eight bytes at
  // a time while no byte has its top bit set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= narrow.size(); i += 8) {
    std::memcpy(&word, narrow.data() + i, 8);
    if ((word & kHighBits) != 0) break;
    std::memcpy(out + i, &word, 8);
  }
  std::size_t length = i;
  for (; i < narrow.size(); ++i) {
    const auto byte = static_cast<unsigned char>(narrow[i]);
    if (byte < 0x80)
      out[length++] = static_cast<char>(byte);
    else
      length += std::size_t(EncodeUtf8(FromWindows1252(byte), out + length));
  }
  return length;
}

void AppendWindows1252AsUtf8(std::string_view narrow, std::string &out) {
  const std::size_t start = out.size();
  out.resize(start + kMaxUtf8PerWindows1252 * narrow.size());
  out.resize(start + Windows1252ToUtf8(narrow, out.data() + start));
}

}  // namespace kestrum
