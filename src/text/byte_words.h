// Eight bytes at a time (SWAR): tests on the bytes of a 64-bit word, each
// exact per byte, since no carry crosses from one byte into the next.
#pragma once

#include <cstdint>

namespace kestrum {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;   // 1 in every byte
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;  // every byte's top bit
inline constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;   // every byte's other bits

// The top bit of each byte of `word` that is zero, and of no other.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return ~(((word & kLows) + kLows) | word) & kHighs; }

// The top bit of each byte of `word` equal to `c`, and of no other.
constexpr std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
  return ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(c)));
}

static_assert(ZeroBytes(0x0001FF0080007F00u) == 0x8000008000800080u);
static_assert(BytesEqualTo(0x0D0A0D0A0D0A200Du, '\r') == 0x8000800080000080u);

}  // namespace kestrum
