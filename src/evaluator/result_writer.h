// Writing answer texts into the fixed result buffer, and numbers exactly as C's
// printf writes them with %.6f, %.6e and %.2f, independent of the locale. Texts
// are Windows-1252; a buffer of char16_t receives them widened to UTF-16, so
// that the library writes its answers in the host's text with no second pass.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "evaluator/result_layout.h"
#include "text/windows1252.h"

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

  // Inline, as Finish is, so that a function writing only texts keeps its
  // BoundedText in registers: one whose address a call takes would give it a
  // stack canary under -fstack-protector-strong.
  BoundedText &Append(std::string_view text) {
    if (overflowed_ || text.size() > std::size_t(limit_ - cursor_)) {
      overflowed_ = true;
      return *this;
    }
    if constexpr (std::is_same_v<Char, char>) {
      std::memcpy(cursor_, text.data(), text.size());
      cursor_ += text.size();
    } else {
      for (const char c : text) *cursor_++ = FromWindows1252(static_cast<unsigned char>(c));
    }
    return *this;
  }
  BoundedText &Append(double value, Conversion conversion);
  bool overflowed() const { return overflowed_; }
  // Terminates the text and returns its length.
  std::size_t Finish() {
    *cursor_ = Char('\0');
    return std::size_t(cursor_ - begin_);
  }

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
