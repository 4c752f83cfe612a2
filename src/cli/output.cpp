#include "cli/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>  // _doserrno
#include <cstring>
#include <string>

#include "cli/safe_text.h"
#if defined(_WIN32)
#include "cli/windows_console.h"
#endif
#include "text/utf16.h"
#include "text/utf8.h"

namespace kestrum::cli {

void Output::WriteOut(const char *data, std::size_t size) {
  if (memory_ != nullptr) {
    memory_->append(data, size);
    return;
  }
#if defined(_WIN32)
  if (error_ == 0 && WriteToConsole(fd_, data, size, error_)) return;
#endif
  while (size > 0 && error_ == 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
#if defined(_WIN32)
      // Windows' C runtime reports a write into a pipe whose reader has gone
      // as EINVAL; the system's own code, kept in _doserrno, says that it was
      // (ERROR_BROKEN_PIPE, ERROR_NO_DATA, ERROR_PIPE_NOT_CONNECTED). It is
      // EPIPE here, as on POSIX systems: a reader that wanted no more.
      if (error_ == EINVAL && (_doserrno == 109 || _doserrno == 232 || _doserrno == 233)) error_ = EPIPE;
#endif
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

void Output::MakeRoom(std::size_t size) {
  if (size > kCapacity - size_) Flush();
}

void Output::Write(std::string_view bytes) {
  MakeRoom(bytes.size());
  if (bytes.size() > kCapacity) return WriteOut(bytes.data(), bytes.size());
  std::memcpy(buffer_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void Output::EndLine() {
  if (size_ == kCapacity) Flush();
  buffer_[size_++] = '\n';
  if (each_line_) Flush();
}

void Output::Line(std::string_view utf8) {
  // Masking never makes a text longer.
  MakeRoom(utf8.size() + 1);
  if (IsPlainAscii(utf8)) {
    Write(utf8);
  } else if (utf8.size() <= kCapacity - size_) {
    size_ += MaskUtf8(utf8, buffer_ + size_);
  } else {
    std::string masked(utf8.size(), '\0');
    masked.resize(MaskUtf8(utf8, masked.data()));
    Write(masked);
  }
  EndLine();
}

void Output::AnyWindows1252Line(std::string_view text) {
  // An answer goes in one piece, its line end with it; only a text longer than
  // the buffer takes more.
  constexpr std::size_t kPiece = kWindows1252Piece;
  MakeRoom(kMaxUtf8PerWindows1252 * std::min(text.size(), kPiece) + 1);
  for (; text.size() > kPiece; text.remove_prefix(kPiece)) Windows1252Piece(text.substr(0, kPiece));
  Windows1252Piece(text);
  EndLine();
}

void Output::Windows1252Piece(std::string_view text) {
  MakeRoom(kMaxUtf8PerWindows1252 * text.size());
  size_ += ShowWindows1252AsUtf8(text, buffer_ + size_);
}

}  // namespace kestrum::cli
