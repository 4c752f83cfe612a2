#include "cli/plain_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kestrum::cli {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

// The top bit of each byte of `word` that is zero, and of no other: exact per
// byte, as no carry crosses from one byte into the next.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return ~(((word & kLows) + kLows) | word) & kHighs; }

constexpr std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
  return ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(c)));
}

// The top bits of the first `count` bytes (0 to 8).
constexpr std::uint64_t FirstBytes(std::size_t count) {
  return count >= 8 ? kHighs : kHighs & ((std::uint64_t{1} << (8 * count)) - 1);
}

}  // namespace

bool ScanPlainLine(std::string_view input, PlainLine &line, CommandTokens &tokens) {
  tokens.Clear();
  const char *const begin = input.data();
  std::size_t offset = 0;
  std::size_t cr = std::string_view::npos;  // where the one CR allowed stands
  std::size_t token_start = 0;
  bool in_token = false;
  bool last_blank = true;  // the line's start counts as blank
  while (offset < input.size()) {
    const std::size_t available = input.size() - offset;
    std::uint64_t word = 0;
    if (available >= 8) {
      std::memcpy(&word, begin + offset, 8);  // a fixed size: one load
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    } else {
      // The last bytes one by one, in the order the load gives them: a copy of
      // a variable size would be a call taking the word's address, and so give
      // this function a stack canary.
      for (std::size_t i = 0; i < available; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(begin[offset + i])} << (8 * i);
    }
    const std::uint64_t newline = BytesEqualTo(word, '\n') & FirstBytes(available);
    const std::size_t ending = newline != 0 ? std::size_t(std::countr_zero(newline)) / 8 : 8;
    const std::uint64_t in_line = FirstBytes(ending < available ? ending : available);
    const std::uint64_t returns = BytesEqualTo(word, '\r') & in_line;
    if (((word & kHighs) | ZeroBytes(word)) & in_line) return false;
    if (returns != 0) {
      // One CR, and it must be the last byte before the line end.
      if (cr != std::string_view::npos || (returns & (returns - 1)) != 0) return false;
      cr = offset + std::size_t(std::countr_zero(returns)) / 8;
    }
    // The CR counts as a blank: the line's text ends before it.
    const std::uint64_t blanks = (BytesEqualTo(word, ' ') | BytesEqualTo(word, '\t') | returns) & in_line;
    const std::uint64_t before_blank = (blanks << 8) | (last_blank ? 0x80u : 0u);
    std::uint64_t changes = ((~blanks & in_line & before_blank) | (blanks & ~before_blank)) & in_line;
    while (changes != 0) {
      const std::size_t at = offset + std::size_t(std::countr_zero(changes)) / 8;
      changes &= changes - 1;
      if (!in_token) {
        token_start = at;
        in_token = true;
      } else {
        tokens.Add(std::string_view(begin + token_start, at - token_start));
        in_token = false;
      }
    }
    if (ending < 8 && ending < available) {
      const std::size_t end = offset + ending;  // the '\n'
      if (cr != std::string_view::npos && cr + 1 != end) return false;
      const std::size_t text_end = cr != std::string_view::npos ? cr : end;
      if (in_token) tokens.Add(std::string_view(begin + token_start, text_end - token_start));
      line = {std::string_view(begin, text_end), end + 1};
      return true;
    }
    last_blank = (blanks >> 63) != 0;
    offset += 8;
  }
  return false;
}

}  // namespace kestrum::cli
