/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD for what is malformed instead of failing. The
 * decoder carries a half-read sequence from one Feed to the next, so input may be cut anywhere,
 * and Finish has to come last to report a sequence left open. Utf16ToUtf8 works on the whole text
 * and keeps no state.
 */
#include "cli/utf8.h"

namespace kestrum::cli {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

int Emit(char32_t code, char16_t *out) {
  if (code < 0x10000) {
    out[0] = static_cast<char16_t>(code);
    return 1;
  }
  // U+1F600 leaves 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
  // 0xDE00.
  code -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (code >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

}  // namespace

int Utf8Decoder::Feed(unsigned char byte, char16_t *out) {
  int written = 0;
  if (needed_ > 0) {
    if (byte >= lower_ && byte <= upper_) {
      code_ = (code_ << 6) | (byte & 0x3F);
      // Only the second byte of a sequence can have a narrowed range; later ones may be any
      // continuation byte.
      lower_ = 0x80;
      upper_ = 0xBF;
      return --needed_ == 0 ? Emit(code_, out) : 0;
    }
    // The sequence broke off: replace what was read, then start over with this byte.
    needed_ = 0;
    // E2 82 41 gives U+FFFD for the first two bytes and 'A' in the same call.
    out[written++] = kReplacement;
  }
  if (byte < 0x80) return written + Emit(byte, out + written);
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
    out[written++] = kReplacement;
  }
  return written;
}

int Utf8Decoder::Finish(char16_t *out) {
  if (needed_ == 0) return 0;
  needed_ = 0;
  out[0] = kReplacement;
  return 1;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string wide;
  Utf8Decoder decoder;
  // One call writes at most two units: a surrogate pair, or U+FFFD and the unit for the new byte.
  char16_t units[3];
  for (char c : text) wide.append(units, decoder.Feed(static_cast<unsigned char>(c), units));
  wide.append(units, decoder.Finish(units));
  return wide;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string narrow;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // A high surrogate at the end, or before anything but a low one, is replaced alone; the unit
    // after it is read afresh.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = kReplacement;
    if (code < 0x80) {
      narrow += static_cast<char>(code);
    } else if (code < 0x800) {
      narrow += static_cast<char>(0xC0 | (code >> 6));
      narrow += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      narrow += static_cast<char>(0xE0 | (code >> 12));
      narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      narrow += static_cast<char>(0xF0 | (code >> 18));
      narrow += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return narrow;
}

}  // namespace kestrum::cli
