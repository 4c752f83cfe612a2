// Writing answer texts into the fixed result buffer, and numbers exactly as C's
// printf writes them with %.6f, %.6e and %.2f, independent of the locale. Texts
// are Windows-1252; a buffer of char16_t receives them widened to UTF-16, so
// that the library writes its answers in the host's text with no second pass.
#pragma once

#include <cstddef>
#include <string_view>

#include "evaluator/result_layout.h"

namespace kestrum {

inline constexpr std::size_t kResultBufferSize = 80;  // 79 characters and the terminator

// Appends to a fixed buffer of char or char16_t, always leaving room for the
// terminator. An append that does not fit is refused whole and marks the text
// as overflowed.
template <typename Char>
class BoundedText {
 public:
  // `size` and `written` count characters; `written` is less than `size`.
  BoundedText(Char *buffer, std::size_t size, std::size_t written = 0)
      : begin_(buffer), cursor_(buffer + written), limit_(buffer + size - 1) {}

  BoundedText &Append(std::string_view text);
  BoundedText &Append(double value, Conversion conversion);
  bool overflowed() const { return overflowed_; }
  // Terminates the text and returns its length.
  std::size_t Finish();

 private:
  Char *begin_;
  Char *cursor_;
  Char *limit_;
  bool overflowed_ = false;
};

extern template class BoundedText<char>;
extern template class BoundedText<char16_t>;

// Fills `format`'s conversions with `numbers` in order and writes it into
// `result`. When the text would not fit, every conversion is written as %.6e
// instead: the value stays exact, only its notation changes. Returns the length.
template <typename Char>
std::size_t WriteResult(Char (&result)[kResultBufferSize], const ResultLayout &layout, const double *numbers);

}  // namespace kestrum
