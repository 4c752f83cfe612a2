// Buffered output to a file descriptor, UTF-8, '\n' line ends. Writes go
// straight to the descriptor (no stdio), one block at a time unless every line
// is to be seen at once, as on a terminal. A block ends at a line end (only a
// line longer than the buffer is written in pieces), so that a reader, or a
// file left by an interrupted run, sees whole lines. Every line is shown safely
// (cli/safe_text.h): control characters and invalid UTF-8 as '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/safe_text.h"
#include "reference/reference_texts.h"
#include "text/utf8.h"

namespace kestrum::cli {

class Output final : public LineSink {
 public:
  enum class Flushing { WhenFull, EachLine };

  Output(int fd, Flushing flushing) : fd_(fd), each_line_(flushing == Flushing::EachLine) {}
  // Output kept in `memory`, a block at a time, for a writer that passes it on later.
  explicit Output(std::string &memory) : memory_(&memory), each_line_(false) {}
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  // `bytes` as they are: texts of the tool's own.
  void Write(std::string_view bytes);
  // `utf8` and a line end.
  void Line(std::string_view utf8) override;
  // The Windows-1252 `text` in UTF-8 and a line end.
  void Windows1252Line(std::string_view text) {
    // The usual answer, short and with room for it, written here in the caller.
    if (text.size() <= kShortText && kCapacity - size_ > kMaxUtf8PerWindows1252 * kShortText && !each_line_)
        [[likely]] {
      size_ += ShowWindows1252AsUtf8(text, buffer_ + size_);
      buffer_[size_++] = '\n';
      return;
    }
    AnyWindows1252Line(text);
  }
  // Writes out what is buffered; false when a write failed, now or before.
  bool Flush();
  // The errno of the first failed write, 0 while all succeeded. After a failure
  // the output is dropped.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;
  // The most Windows-1252 characters whose UTF-8 fits in the buffer.
  static constexpr std::size_t kWindows1252Piece = kCapacity / kMaxUtf8PerWindows1252;
  // Windows1252Line writes a text up to this long (any answer) straight in.
  static constexpr std::size_t kShortText = 128;

  // Windows1252Line for any text and any room.
  void AnyWindows1252Line(std::string_view text);

  // Flushes first unless `size` more bytes fit in the buffer.
  void MakeRoom(std::size_t size);
  void EndLine();
  // At most kWindows1252Piece characters of Windows-1252, in UTF-8.
  void Windows1252Piece(std::string_view text);
  void WriteOut(const char *data, std::size_t size);

  int fd_ = -1;
  std::string *memory_ = nullptr;
  bool each_line_;
  int error_ = 0;
  std::size_t size_ = 0;
  char buffer_[kCapacity];
};

}  // namespace kestrum::cli
