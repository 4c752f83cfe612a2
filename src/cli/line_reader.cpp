#include "cli/line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace kestrum::cli {

void LineDecoder::StartLineIfDone() {
  if (!done_) return;
  done_ = false;
  line_.Clear();
}

void LineDecoder::Put(unsigned char byte) {
  if (byte < 0x80 && utf8_.idle()) {
    line_.Append(byte);
    return;
  }
  char32_t decoded[2];
  const int count = utf8_.Feed(byte, decoded);
  for (int i = 0; i < count; ++i) line_.Append(decoded[i]);
}

void LineDecoder::EndLine() {
  char32_t last;
  if (utf8_.Finish(last) != 0) line_.Append(last);
  carriage_return_ = false;
  under_way_ = false;
  done_ = true;
}

bool LineDecoder::Decode(std::string_view &input) {
  StartLineIfDone();
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    if (byte == '\n') {
      input.remove_prefix(i + 1);
      EndLine();
      return true;
    }
    under_way_ = true;
    if (carriage_return_) {
      carriage_return_ = false;
      Put('\r');
    }
    if (byte == '\r')
      carriage_return_ = true;
    else
      Put(byte);
  }
  input = {};
  return false;
}

bool LineDecoder::Finish() {
  StartLineIfDone();
  if (!under_way_) return false;
  EndLine();
  return true;
}

const CommandText *LineReader::Next() {
  for (;;) {
    if (decoder_.Decode(unread_)) return &decoder_.line();
    if (ended_) return nullptr;
    const ssize_t count = read(fd_, block_, sizeof block_);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ended_ = true;
      if (count < 0) {
        error_ = errno;
        return nullptr;
      }
      return decoder_.Finish() ? &decoder_.line() : nullptr;
    }
    unread_ = std::string_view(block_, static_cast<std::size_t>(count));
  }
}

}  // namespace kestrum::cli
