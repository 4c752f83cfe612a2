#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/utf8.h"
#include "reference/utf8_encoding.h"

namespace kestrum::cli {

void Output::WriteOut(const char *data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool Output::Flush() {
  WriteOut(buffer_, size_);
  size_ = 0;
  return error_ == 0;
}

void Output::Write(std::string_view bytes) {
  if (bytes.size() > kCapacity - size_) {
    Flush();
    if (bytes.size() > kCapacity) return WriteOut(bytes.data(), bytes.size());
  }
  std::memcpy(buffer_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void Output::EndLine() {
  Write("\n");
  if (each_line_) Flush();
}

void Output::Line(std::string_view utf8) {
  Write(utf8);
  EndLine();
}

void Output::Line(std::u16string_view text) {
  // Three UTF-8 bytes a unit at most; pieces never split a surrogate pair.
  constexpr std::size_t kPiece = 1024;
  while (!text.empty()) {
    std::size_t piece = text.size() < kPiece ? text.size() : kPiece;
    if (piece < text.size() && IsHighSurrogate(text[piece - 1])) --piece;
    if (3 * piece > kCapacity - size_) Flush();
    size_ += Utf16ToUtf8(text.substr(0, piece), buffer_ + size_);
    text.remove_prefix(piece);
  }
  EndLine();
}

void Output::Windows1252Line(std::string_view text) {
  // An answer goes in one piece; only a text longer than the buffer takes more.
  constexpr std::size_t kPiece = kCapacity / kMaxUtf8PerWindows1252;
  for (; text.size() > kPiece; text.remove_prefix(kPiece)) Windows1252Piece(text.substr(0, kPiece));
  Windows1252Piece(text);
  EndLine();
}

void Output::Windows1252Piece(std::string_view text) {
  if (kMaxUtf8PerWindows1252 * text.size() > kCapacity - size_) Flush();
  size_ += Windows1252ToUtf8(text, buffer_ + size_);
}

}  // namespace kestrum::cli
