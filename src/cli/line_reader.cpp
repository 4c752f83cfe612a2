#include "cli/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "text/byte_words.h"

namespace kestrum::cli {

void LineDecoder::StartLineIfDone() {
  if (!done_) return;
  done_ = false;
  plain_ = false;
  line_.Clear();
}

namespace {

// The decoding of a byte that is not ASCII, or that ends a sequence, and of a
// sequence cut off by the line end: out of line, so that their small arrays
// and address-taken characters give only such bytes a stack canary under
// -fstack-protector-strong, not the call that decodes each line.
[[gnu::noinline]] void FeedNonAscii(Utf8Decoder &utf8, CommandText &line, unsigned char byte) {
  char32_t decoded[2];
  const int count = utf8.Feed(byte, decoded);
  for (int i = 0; i < count; ++i) line.Append(decoded[i]);
}

[[gnu::noinline]] void FinishSequence(Utf8Decoder &utf8, CommandText &line) {
  char32_t last;
  if (utf8.Finish(last) != 0) line.Append(last);
}

}  // namespace

void LineDecoder::Put(unsigned char byte) {
  if (byte < 0x80 && utf8_.idle()) {
    line_.Append(byte);
    return;
  }
  FeedNonAscii(utf8_, line_, byte);
}

void LineDecoder::EndLine() {
  if (!utf8_.idle()) FinishSequence(utf8_, line_);
  carriage_return_ = false;
  under_way_ = false;
  done_ = true;
}

namespace {

// A byte that stands for itself in a line: ASCII, and neither NUL, which is
// replaced, nor CR, which may belong to the line end.
bool IsPlainAscii(unsigned char byte) { return static_cast<unsigned char>(byte - 1) < 0x7F && byte != '\r'; }

// Whether any of the eight bytes of `word` is not plain ASCII: a byte with its
// top bit set, a NUL or a CR, by the usual carry-free zero-byte test.
bool HasOtherThanPlainAscii(std::uint64_t word) {
  return ((word & kHighs) | ZeroBytes(word) | BytesEqualTo(word, '\r')) != 0;
}

// The length of the run of plain ASCII bytes that `bytes` starts with.
std::size_t PlainAsciiRun(std::string_view bytes) {
  std::size_t end = 0;
  for (std::uint64_t word; end + 8 <= bytes.size(); end += 8) {
    std::memcpy(&word, bytes.data() + end, 8);
    if (HasOtherThanPlainAscii(word)) break;
  }
  while (end < bytes.size() && IsPlainAscii(static_cast<unsigned char>(bytes[end]))) ++end;
  return end;
}

}  // namespace

void LineDecoder::PutBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  under_way_ = true;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (carriage_return_) {
      carriage_return_ = false;
      Put('\r');
    }
    if (utf8_.idle()) {
      // Nearly every line is ASCII: copy it a run at a time.
      const std::size_t end = i + PlainAsciiRun(bytes.substr(i));
      if (end > i) {
        line_.AppendAscii(bytes.substr(i, end - i));
        i = end;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(bytes[i++]);
    if (byte == '\r')
      carriage_return_ = true;
    else
      Put(byte);
  }
}

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

}  // namespace

void LineDecoder::SkipByteOrderMark(std::string_view &input) {
  while (!input.empty() && mark_matched_ < kMark.size() && input.front() == kMark[mark_matched_]) {
    input.remove_prefix(1);
    ++mark_matched_;
  }
  if (mark_matched_ == kMark.size() || !input.empty()) {
    // Not the mark after all: the bytes taken for it belong to the first line.
    at_start_ = false;
    if (mark_matched_ < kMark.size()) PutBytes(kMark.substr(0, mark_matched_));
  }
}

bool LineDecoder::DecodeFully(std::string_view &input) {
  const bool plain_tried = !under_way_ && !at_start_;
  StartLineIfDone();
  if (at_start_) SkipByteOrderMark(input);
  if (input.empty()) return false;
  if (!plain_tried && !under_way_ && !at_start_) {
    if (ScanPlainLine(input, scanned_, plain_tokens_)) {
      plain_ = true;
      plain_text_ = scanned_.text;
      plain_decoded_ = false;
      input.remove_prefix(scanned_.length);
      done_ = true;
      return true;
    }
  }
  const auto *line_end = static_cast<const char *>(std::memchr(input.data(), '\n', input.size()));
  if (line_end == nullptr) {
    PutBytes(input);
    input = {};
    return false;
  }
  const auto length = static_cast<std::size_t>(line_end - input.data());
  PutBytes(input.substr(0, length));
  input.remove_prefix(length + 1);
  EndLine();
  return true;
}

bool LineDecoder::Finish() {
  StartLineIfDone();
  if (at_start_ && mark_matched_ > 0) {
    at_start_ = false;
    PutBytes(kMark.substr(0, mark_matched_));
  }
  if (!under_way_) return false;
  EndLine();
  return true;
}

const LineDecoder *LineReader::ReadAndDecode() {
  for (;;) {
    if (ended_) return nullptr;
    const ssize_t count = input_.Read(block_, sizeof block_);
    if (count < 0 && errno == EINTR) {
      interrupted_ = true;
      return nullptr;
    }
    if (count <= 0) {
      ended_ = true;
      if (count < 0) {
        error_ = errno;
        return nullptr;
      }
      return decoder_.Finish() ? &decoder_ : nullptr;
    }
    unread_ = std::string_view(block_, static_cast<std::size_t>(count));
    if (decoder_.Decode(unread_)) return &decoder_;
  }
}

std::string LineReader::ErrorText() const {
  return input_.ErrorText(error_);
}

}  // namespace kestrum::cli
