#include "cli/batch_input.h"

#include <cerrno>
#include <cstring>

#include "cli/interruption.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

// Windows' text files may end in the old end-of-file mark; elsewhere Ctrl-Z is
// a character like any other.
#if defined(_WIN32)
constexpr bool kDropsEndingCtrlZ = true;
#else
constexpr bool kDropsEndingCtrlZ = false;
#endif
constexpr char kCtrlZ = '\x1A';

constexpr std::size_t kRawSize = 32 * 1024;  // UTF-16 bytes read at a time
// The most UTF-8 one step of the conversion writes: a U+FFFD for a high
// surrogate left alone, then the unit after it.
constexpr std::size_t kMostPerUnit = 6;

// A character of a command's text, not a NUL.
bool IsAscii(unsigned char byte) { return byte != 0 && byte < 0x80; }

}  // namespace

ssize_t BatchInput::ReadStart(char *into) {
  // The first bytes tell the encoding; a pipe may give them one at a time, and
  // a signal may come between them.
  while (start_count_ < sizeof start_) {
    const ssize_t count = ReadUnlessMarked(fd_, start_ + start_count_, sizeof start_ - start_count_);
    if (count < 0) return -1;
    if (count == 0) break;
    start_count_ += static_cast<std::size_t>(count);
  }
  unsigned char b[sizeof start_] = {};
  std::memcpy(b, start_, start_count_);
  const bool two = start_count_ >= 2, four = start_count_ == 4;
  if (two && b[0] == 0xFF && b[1] == 0xFE) {
    encoding_ = Encoding::Utf16LittleEndian;
  } else if (two && b[0] == 0xFE && b[1] == 0xFF) {
    encoding_ = Encoding::Utf16BigEndian;
  } else if (four && ((IsAscii(b[0]) && b[1] == 0 && IsAscii(b[2]) && b[3] == 0) ||
                      (b[0] == 0 && IsAscii(b[1]) && b[2] == 0 && IsAscii(b[3])))) {
    // Two ASCII characters as UTF-16 without the mark: its byte order cannot
    // be known for certain, and read as UTF-8 every other character is a NUL.
    why_ = "UTF-16 text without a byte-order mark (save it as UTF-8, or as UTF-16 with one)";
    errno = EILSEQ;
    return -1;
  } else {
    encoding_ = Encoding::Utf8;
    std::memcpy(into, start_, start_count_);
    return static_cast<ssize_t>(start_count_);
  }
  // The mark has told what it had to and is dropped; what follows it is text.
  raw_.reset(new unsigned char[kRawSize]);
  std::memcpy(raw_.get(), start_ + 2, start_count_ - 2);
  raw_end_ = start_count_ - 2;
  return 0;
}

std::size_t BatchInput::ConvertPending(char *into, std::size_t size, bool input_ended) {
  const bool little_endian = encoding_ == Encoding::Utf16LittleEndian;
  const unsigned char *raw = raw_.get();
  std::size_t out = 0;
  while (raw_end_ - raw_begin_ >= 2 && size - out >= kMostPerUnit) {
    const unsigned lead = raw[raw_begin_], trail = raw[raw_begin_ + 1];
    const auto unit = static_cast<char16_t>(little_endian ? lead | trail << 8 : lead << 8 | trail);
    raw_begin_ += 2;
    if (high_surrogate_ != 0) {
      const char16_t high = high_surrogate_;
      high_surrogate_ = 0;
      if (IsLowSurrogate(unit)) {
        const char32_t code = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
        out += static_cast<std::size_t>(EncodeUtf8(code, into + out));
        continue;
      }
      out += static_cast<std::size_t>(EncodeUtf8(kReplacementCharacter, into + out));
    }
    if (IsHighSurrogate(unit)) {
      high_surrogate_ = unit;
      continue;
    }
    const char32_t code = IsLowSurrogate(unit) ? kReplacementCharacter : char32_t(unit);
    out += static_cast<std::size_t>(EncodeUtf8(code, into + out));
  }
  if (input_ended && size - out >= kMostPerUnit) {
    // A pair cut off, or a last odd byte: each one U+FFFD.
    if (high_surrogate_ != 0) out += static_cast<std::size_t>(EncodeUtf8(kReplacementCharacter, into + out));
    if (raw_end_ > raw_begin_) out += static_cast<std::size_t>(EncodeUtf8(kReplacementCharacter, into + out));
    high_surrogate_ = 0;
    raw_begin_ = raw_end_ = 0;
  }
  return out;
}

ssize_t BatchInput::ReadUtf16(char *into, std::size_t size) {
  for (;;) {
    const std::size_t made = ConvertPending(into, size, false);
    if (made > 0) return static_cast<ssize_t>(made);
    // Less than a unit is left: it moves to the front and more is read after it.
    std::memmove(raw_.get(), raw_.get() + raw_begin_, raw_end_ - raw_begin_);
    raw_end_ -= raw_begin_;
    raw_begin_ = 0;
    const ssize_t count = ReadUnlessMarked(fd_, raw_.get() + raw_end_, kRawSize - raw_end_);
    if (count < 0) return -1;
    if (count == 0) return static_cast<ssize_t>(ConvertPending(into, size, true));
    raw_end_ += static_cast<std::size_t>(count);
  }
}

ssize_t BatchInput::Read(char *into, std::size_t size) {
  for (;;) {
    const std::size_t held = ctrl_z_held_ ? 1 : 0;
    if (held != 0) into[0] = kCtrlZ;
    ssize_t count = 0;
    switch (encoding_) {
      case Encoding::Unknown:
        if (!why_.empty()) {
          errno = EILSEQ;
          return -1;
        }
        count = ReadStart(into);
        if (count == 0 && encoding_ != Encoding::Utf8) continue;  // UTF-16: converted from here on
        break;
      case Encoding::Utf8: count = ReadUnlessMarked(fd_, into + held, size - held); break;
      case Encoding::Utf16LittleEndian:
      case Encoding::Utf16BigEndian: count = ReadUtf16(into + held, size - held); break;
    }
    if (count < 0) return -1;
    ctrl_z_held_ = false;
    if (count == 0) return 0;  // a Ctrl-Z held back ended the input: dropped
    std::size_t total = held + static_cast<std::size_t>(count);
    if (kDropsEndingCtrlZ && into[total - 1] == kCtrlZ) {
      ctrl_z_held_ = true;
      --total;
    }
    if (total > 0) return static_cast<ssize_t>(total);
  }
}

std::string BatchInput::ErrorText(int error) const {
  return error == EILSEQ && !why_.empty() ? why_ : std::strerror(error);
}

}  // namespace kestrum::cli
