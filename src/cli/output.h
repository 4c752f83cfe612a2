// Buffered output to a file descriptor, UTF-8, '\n' line ends. Writes go
// straight to the descriptor (no stdio), one block at a time unless every line
// is to be seen at once, as on a terminal.
#pragma once

#include <cstddef>
#include <string_view>

#include "reference/reference_texts.h"

namespace kestrum::cli {

class Output final : public LineSink {
 public:
  enum class Flushing { WhenFull, EachLine };

  Output(int fd, Flushing flushing) : fd_(fd), each_line_(flushing == Flushing::EachLine) {}
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  void Write(std::string_view bytes);
  // `utf8` and a line end.
  void Line(std::string_view utf8) override;
  // `text` in UTF-8 and a line end.
  void Line(std::u16string_view text);
  // The Windows-1252 `text` in UTF-8 and a line end.
  void Windows1252Line(std::string_view text);
  // Writes out what is buffered; false when a write failed, now or before.
  bool Flush();
  // The errno of the first failed write, 0 while all succeeded. After a failure
  // the output is dropped.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;

  void EndLine();
  // At most kCapacity / 3 characters of Windows-1252, in UTF-8.
  void Windows1252Piece(std::string_view text);
  void WriteOut(const char *data, std::size_t size);

  int fd_;
  bool each_line_;
  int error_ = 0;
  std::size_t size_ = 0;
  char buffer_[kCapacity];
};

}  // namespace kestrum::cli
