#include "cli/plain_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/byte_words.h"

namespace kestrum::cli {

namespace {

// The top bit of each byte of `word` below `bound` (at most 0x80), for a word
// of ASCII bytes: a byte's sum with 0x80 - bound keeps its top bit clear
// exactly when the byte is below the bound, and carries into no other byte.
constexpr std::uint64_t AsciiBytesBelow(std::uint64_t word, unsigned bound) {
  return ~(word + kOnes * (0x80 - bound)) & kHighs;
}

// The top bits of the first `count` bytes (0 to 8).
constexpr std::uint64_t FirstBytes(std::size_t count) {
  return count >= 8 ? kHighs : kHighs & ((std::uint64_t{1} << (8 * count)) - 1);
}

// The top bits of the eight bytes as the low eight bits, byte i's as bit i: a
// multiplication that moves each into the top byte, with no two sharing a bit
// nor carrying.
constexpr std::uint64_t Gathered(std::uint64_t top_bits) { return ((top_bits >> 7) * 0x0102040810204080u) >> 56; }

static_assert(Gathered(0x8000000000000080u) == 0x81 && Gathered(kHighs) == 0xFF && Gathered(0x0000000000800000u) == 4);

constexpr std::size_t kGroup = 64;  // bytes whose blanks one mask holds, a bit each

}  // namespace

bool ScanPlainLine(std::string_view input, PlainLine &line, CommandTokens &tokens) {
  // The line is taken 64 bytes at a time (one group, nearly every line whole):
  // eight bytes at a time its line end found and its bytes checked, and its
  // blanks (space, tab, the CR before the line end) gathered into a mask of a
  // bit a byte; the group's tokens are then where that mask changes.
  // The tokens are counted here and the count stored once the line is found:
  // a slot's size, stored through `tokens`, could be its count for all the
  // compiler knows, which would be loaded again after every token.
  tokens.Clear();
  std::size_t count = 0;
  const auto add = [&tokens, &count](const char *data, std::size_t size) {
    if (count < CommandTokens::kCapacity) tokens.slots[count++] = {data, size};
  };
  const char *const begin = input.data();
  std::size_t cr = std::string_view::npos;  // where the one CR allowed stands
  std::size_t token_start = 0;
  bool in_token = false;  // a token runs on from the group before
  for (std::size_t group = 0; group < input.size(); group += kGroup) {
    std::uint64_t blank_bits = 0;
    std::size_t end = std::string_view::npos;  // the '\n', once found
    std::size_t offset = group;
    for (; offset < input.size() && offset < group + kGroup; offset += 8) {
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
      // For ASCII bytes these tests are exact; a byte above 0x7F, which they
      // are not for, is looked at below.
      const std::uint64_t high = word & kHighs;
      const std::uint64_t controls = AsciiBytesBelow(word, 0x20);
      std::uint64_t blanks = AsciiBytesBelow(word, 0x21) & ~controls;  // the spaces
      if ((high | controls) != 0) [[unlikely]] {
        // The first byte that is a control or above 0x7F is found exactly by
        // the tests above (a carry runs only out of such a byte, into those
        // after it). The usual one is the line end with nothing but printable
        // bytes and spaces before it.
        const std::size_t first = std::size_t(std::countr_zero(high | controls)) / 8;
        if (first < available && ((word >> (8 * first)) & 0xFF) == '\n') [[likely]] {
          end = offset + first;
          blank_bits |= (Gathered(blanks) | (~std::uint64_t{0} << first)) << (offset - group);
          break;
        }
        // Otherwise the line end, a tab, a CR, another control or a byte above
        // 0x7F, each told apart, and only those of this line checked.
        const std::uint64_t newline = BytesEqualTo(word, '\n') & FirstBytes(available);
        const std::size_t ending = newline != 0 ? std::size_t(std::countr_zero(newline)) / 8 : 8;
        const std::uint64_t in_line = FirstBytes(ending < available ? ending : available);
        if ((high | ZeroBytes(word)) & in_line) return false;
        const std::uint64_t returns = BytesEqualTo(word, '\r') & in_line;
        if (returns != 0) {
          // One CR, and it must be the last byte before the line end.
          if (cr != std::string_view::npos || (returns & (returns - 1)) != 0) return false;
          cr = offset + std::size_t(std::countr_zero(returns)) / 8;
        }
        // The CR counts as a blank: the line's text ends before it.
        blanks = (BytesEqualTo(word, ' ') | BytesEqualTo(word, '\t') | returns) & in_line;
        if (newline != 0) {
          // The line end and all after it count as blanks.
          end = offset + ending;
          blank_bits |= (Gathered(blanks) | (~std::uint64_t{0} << ending)) << (offset - group);
          break;
        }
      }
      blank_bits |= Gathered(blanks) << (offset - group);
    }
    if (end == std::string_view::npos && offset >= input.size()) return false;  // the input ends within the line
    if (end != std::string_view::npos && cr != std::string_view::npos && cr + 1 != end) return false;
    // A token starts at a byte that is no blank after one that is (or at the
    // group's start, after a blank when no token runs on) and ends at the
    // first blank after it.
    const std::uint64_t words = ~blank_bits;
    std::uint64_t starts = words & ~((words << 1) | (in_token ? 1u : 0u));
    if (in_token) {
      if (blank_bits == 0) continue;  // the token runs through the whole group
      add(begin + token_start, group + std::size_t(std::countr_zero(blank_bits)) - token_start);
      in_token = false;
    }
    while (starts != 0) {
      const int at = std::countr_zero(starts);
      starts &= starts - 1;
      const std::uint64_t after = blank_bits >> at;
      if (after == 0) {  // it runs on into the next group
        token_start = group + std::size_t(at);
        in_token = true;
        break;
      }
      add(begin + group + at, std::size_t(std::countr_zero(after)));
    }
    if (end != std::string_view::npos) {
      tokens.count = count;
      line = {std::string_view(begin, cr != std::string_view::npos ? cr : end), end + 1};
      return true;
    }
  }
  return false;
}

}  // namespace kestrum::cli
