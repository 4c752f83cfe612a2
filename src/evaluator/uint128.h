// An unsigned 128-bit integer for the number writer's exact products. Targets
// whose compiler has `unsigned __int128` (x86-64, aarch64) use it; 32-bit
// targets (i686, armhf) have none and use PortableUint128, two 64-bit halves
// with the same arithmetic modulo 2^128. Both are built and compared on every
// target, and KESTRUM_PORTABLE_UINT128 makes the writer use the portable one
// even where the native type exists.
#pragma once

#include <cstdint>

namespace kestrum {

class PortableUint128 {
 public:
  constexpr PortableUint128() = default;
  // Implicit, as the native type converts from a 64-bit integer.
  constexpr PortableUint128(std::uint64_t value) : high_(0), low_(value) {}
  constexpr PortableUint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }
  constexpr explicit operator std::uint64_t() const { return low_; }

  // Schoolbook multiplication of 32-bit limbs for the low halves' full
  // product; the cross terms only reach the high half.
  friend constexpr PortableUint128 operator*(PortableUint128 a, PortableUint128 b) {
    PortableUint128 product = MultiplyFull(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  friend constexpr PortableUint128 operator+(PortableUint128 a, PortableUint128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_), low};
  }
  friend constexpr PortableUint128 operator-(PortableUint128 a, PortableUint128 b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_};
  }
  friend constexpr PortableUint128 operator&(PortableUint128 a, PortableUint128 b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  // Shifts of 0 to 127 bits, as for the native type.
  friend constexpr PortableUint128 operator<<(PortableUint128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 64) return {a.low_ << (shift - 64), 0};
    return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
  }
  friend constexpr PortableUint128 operator>>(PortableUint128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 64) return {0, a.high_ >> (shift - 64)};
    return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
  }
  friend constexpr bool operator==(PortableUint128 a, PortableUint128 b) = default;
  friend constexpr bool operator<(PortableUint128 a, PortableUint128 b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(PortableUint128 a, PortableUint128 b) { return b < a; }

 private:
  static constexpr PortableUint128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
    const std::uint64_t a_low = a & kLow32, a_high = a >> 32;
    const std::uint64_t b_low = b & kLow32, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column: at most 3 * (2^32 - 1), no overflow.
    const std::uint64_t middle = (low_low >> 32) + (high_low & kLow32) + (low_high & kLow32);
    return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32), (middle << 32) | (low_low & kLow32)};
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

#if defined(__SIZEOF_INT128__) && !defined(KESTRUM_PORTABLE_UINT128)
__extension__ typedef unsigned __int128 Uint128;
#else
using Uint128 = PortableUint128;
#endif

}  // namespace kestrum
