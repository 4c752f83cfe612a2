// The bytes of a batch's input as UTF-8, whatever its text encoding: UTF-8 as
// it is, UTF-16 with a byte-order mark (as Windows editors save "Unicode"
// text) converted as it is read. On Windows a Ctrl-Z that ends the input, as
// old editors and `copy` leave it, is dropped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace kestrum::cli {

class BatchInput {
 public:
  explicit BatchInput(int fd) : fd_(fd) {}
  BatchInput(const BatchInput &) = delete;
  BatchInput &operator=(const BatchInput &) = delete;

  // Reads some UTF-8 bytes into `into`, which has room for `size` of them (at
  // least 8). Returns the count, 0 at the end of the input, or -1 with errno
  // set; EINTR as ReadUnlessMarked (cli/interruption.h) gives it, and EILSEQ
  // for an input this reader refuses (ErrorText says why). Reading may go on after
  // EINTR.
  ssize_t Read(char *into, std::size_t size);
  // What a failed read's `error` (its errno) means, for a message.
  std::string ErrorText(int error) const;

 private:
  enum class Encoding { Unknown, Utf8, Utf16LittleEndian, Utf16BigEndian };

  // Reads the four bytes that tell the encoding, or what the input has of
  // them; for UTF-8 puts them into `into` and returns their count.
  ssize_t ReadStart(char *into);
  // Fills `into` with UTF-8 from what is pending of the UTF-16 input.
  std::size_t ConvertPending(char *into, std::size_t size, bool input_ended);
  ssize_t ReadUtf16(char *into, std::size_t size);

  int fd_;
  Encoding encoding_ = Encoding::Unknown;
  std::string why_;
  char start_[4] = {};
  std::size_t start_count_ = 0;
  bool ctrl_z_held_ = false;  // a Ctrl-Z ended the last piece: dropped if the input ends there
  // UTF-16 only: the bytes read and not yet converted, and a high surrogate
  // that waits for its low half.
  std::unique_ptr<unsigned char[]> raw_;
  std::size_t raw_begin_ = 0, raw_end_ = 0;
  char16_t high_surrogate_ = 0;
};

}  // namespace kestrum::cli
