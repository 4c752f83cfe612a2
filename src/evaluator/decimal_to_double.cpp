#include "evaluator/decimal_to_double.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "evaluator/uint128.h"

namespace kestrum {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- The powers of five ------------------------------------------------------
// For every q from -342 to 308, 5^q as 128 bits with the top bit set (10^q is
// that times a power of two): truncated for q >= 0; for q < 0 one more than the
// quotient of a power of two by 5^-q, then truncated. Below 10^-342 every
// 19-digit decimal rounds to 0, above 10^308 to infinity.
constexpr int kSmallestPower = -342;
constexpr int kLargestPower = 308;

struct Power128 {
  std::uint64_t high;
  std::uint64_t low;
};

// The exact integers the table is made from, computed by the compiler: 32-bit
// limbs, least significant first, enough for 2^1760 (the largest dividend).
// Loops run over the limbs in use only, to stay well inside the compilers'
// limits on constant evaluation.
class BigNumber {
 public:
  static constexpr int kLimbs = 56;

  constexpr explicit BigNumber(std::uint32_t value) : used_(1) { limbs_[0] = value; }
  static constexpr BigNumber PowerOfTwo(int exponent) {
    BigNumber n(0);
    n.used_ = exponent / 32 + 1;
    n.limbs_[std::size_t(exponent / 32)] = std::uint32_t(1) << (exponent % 32);
    return n;
  }

  constexpr void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
      carry += std::uint64_t(limbs_[std::size_t(i)]) * factor;
      limbs_[std::size_t(i)] = std::uint32_t(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_[std::size_t(used_++)] = std::uint32_t(carry);
  }
  constexpr void DivideBy(std::uint32_t divisor) {  // rounding down
    std::uint64_t remainder = 0;
    for (int i = used_; i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | limbs_[std::size_t(i)];
      limbs_[std::size_t(i)] = std::uint32_t(part / divisor);
      remainder = part % divisor;
    }
    while (used_ > 1 && limbs_[std::size_t(used_ - 1)] == 0) --used_;
  }
  constexpr void AddOne() {
    for (int i = 0; i < used_; ++i)
      if (++limbs_[std::size_t(i)] != 0) return;
    limbs_[std::size_t(used_++)] = 1;
  }
  constexpr int Bits() const { return 32 * (used_ - 1) + 32 - std::countl_zero(limbs_[std::size_t(used_ - 1)]); }
  // The 32 bits from bit `at` up, bits below 0 and above the top read as zeros.
  constexpr std::uint32_t BitsFrom(int at) const {
    const int limb = at >= 0 ? at / 32 : (at - 31) / 32;  // rounding down
    const int offset = at - 32 * limb;
    const std::uint64_t pair = (std::uint64_t(Limb(limb + 1)) << 32) | Limb(limb);
    return std::uint32_t(pair >> offset);
  }
  // Bits [shift, shift + 128) as two words: the number shifted right by `shift`
  // (left when negative) and cut to 128 bits.
  constexpr Power128 Window(int shift) const {
    return {(std::uint64_t(BitsFrom(shift + 96)) << 32) | BitsFrom(shift + 64),
            (std::uint64_t(BitsFrom(shift + 32)) << 32) | BitsFrom(shift)};
  }
  // The number shifted right by `shift` bits, rounding down.
  constexpr BigNumber ShiftedRight(int shift) const {
    BigNumber shifted(0);
    shifted.used_ = used_ - shift / 32 > 1 ? used_ - shift / 32 : 1;
    for (int i = 0; i < shifted.used_; ++i) shifted.limbs_[std::size_t(i)] = BitsFrom(shift + 32 * i);
    while (shifted.used_ > 1 && shifted.limbs_[std::size_t(shifted.used_ - 1)] == 0) --shifted.used_;
    return shifted;
  }

 private:
  constexpr std::uint32_t Limb(int i) const { return i >= 0 && i < used_ ? limbs_[std::size_t(i)] : 0; }

  std::array<std::uint32_t, kLimbs> limbs_{};
  int used_;  // limbs from the least significant; the top one nonzero unless the number is 0
};

constexpr int kDividendBits = 1760;  // at least 2 * bits(5^342) + 128 = 1718

constexpr std::array<Power128, kLargestPower - kSmallestPower + 1> MakePowers() {
  std::array<Power128, kLargestPower - kSmallestPower + 1> powers{};
  // q < 0: with p = 5^-q of z bits, 2^b / p + 1 for b = z + 127 (already 128
  // bits) or, from q = -28 on, b = 2z + 128 cut to its top 128 bits. The
  // quotients come from 2^1760 / 5^-q, divided by 5 once per step down.
  BigNumber five_power(1);
  BigNumber quotient = BigNumber::PowerOfTwo(kDividendBits);
  for (int q = -1; q >= kSmallestPower; --q) {
    five_power.MultiplyBy(5);
    quotient.DivideBy(5);
    const int z = five_power.Bits();
    const int b = q >= -27 ? z + 127 : 2 * z + 128;
    BigNumber c = quotient.ShiftedRight(kDividendBits - b);
    c.AddOne();
    powers[std::size_t(q - kSmallestPower)] = c.Window(c.Bits() - 128);
  }
  // q >= 0: 5^q with its top bit moved to bit 127, truncated.
  BigNumber power(1);
  for (int q = 0; q <= kLargestPower; ++q) {
    powers[std::size_t(q - kSmallestPower)] = power.Window(power.Bits() - 128);
    power.MultiplyBy(5);
  }
  return powers;
}

constexpr auto kPowers = MakePowers();
static_assert(kPowers[0 - kSmallestPower].high == 0x8000'0000'0000'0000u && kPowers[0 - kSmallestPower].low == 0);
static_assert(kPowers[-1 - kSmallestPower].high == 0xCCCC'CCCC'CCCC'CCCCu &&
              kPowers[-1 - kSmallestPower].low == 0xCCCC'CCCC'CCCC'CCCDu);
static_assert(kPowers[0].high == 0xEEF4'53D6'923B'D65Au && kPowers[0].low == 0x113F'AA29'06A1'3B3Fu);
static_assert(kPowers.back().high == 0x8E67'9C2F'5E44'FF8Fu && kPowers.back().low == 0x570F'09EA'A7EA'7648u);

// ---- The method --------------------------------------------------------------

constexpr int kMantissaBits = 52;            // explicit bits of a double
constexpr int kInfiniteExponent = 0x7FF;     // the biased exponent of infinity
constexpr int kMinimumExponent = -1023;

struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

Product Multiply(std::uint64_t a, std::uint64_t b) {
  const Uint128 product = Uint128(a) * Uint128(b);
  return {std::uint64_t(product >> 64), std::uint64_t(product)};
}

// floor(q * log2(10)) + 63, exact for |q| < 1400.
constexpr int PowerOfTwo(int q) { return (((152170 + 65536) * q) >> 16) + 63; }

// The double nearest to w * 10^q, for w > 0, as its bits; or all ones when
// the product's truncation leaves the rounding undecided.
constexpr std::uint64_t kUndecided = ~std::uint64_t(0);

std::uint64_t Scale(std::uint64_t w, int q) {
  if (q < kSmallestPower) return 0;
  if (q > kLargestPower) return std::uint64_t(kInfiniteExponent) << kMantissaBits;
  const int leading_zeros = std::countl_zero(w);
  w <<= leading_zeros;
  // The product's top 64 bits are enough unless the bits below the 55 kept
  // (52, the implicit one, a rounding bit and the product's possible carry)
  // are all ones; then the power's next 64 bits settle them.
  const Power128 &power = kPowers[std::size_t(q - kSmallestPower)];
  Product product = Multiply(w, power.high);
  constexpr std::uint64_t kBelowKept = ~std::uint64_t(0) >> (kMantissaBits + 3);
  if ((product.high & kBelowKept) == kBelowKept) {
    const Product next = Multiply(w, power.low);
    product.low += next.high;
    if (next.high > product.low) ++product.high;
    if ((product.high & kBelowKept) == kBelowKept && product.low == ~std::uint64_t(0)) return kUndecided;
  }
  const int upper_bit = int(product.high >> 63);
  const int shift = upper_bit + 64 - kMantissaBits - 3;
  std::uint64_t mantissa = product.high >> shift;
  int exponent = PowerOfTwo(q) + upper_bit - leading_zeros - kMinimumExponent;
  if (exponent <= 0) {
    // Subnormal: the bits below the least subnormal go, rounding half up (a
    // tie cannot happen this far from 10^0). Rounding up may reach the least
    // normal, whose exponent field is 1.
    if (-exponent + 1 >= 64) return 0;
    mantissa >>= -exponent + 1;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    return mantissa;
  }
  // Half up, except an exact tie, which only a w * 5^q of at most 64 bits can
  // make (q from -4 to 23), rounds to even.
  if (product.low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == product.high)
    mantissa &= ~std::uint64_t(1);
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= (std::uint64_t(2) << kMantissaBits)) {
    mantissa = std::uint64_t(1) << kMantissaBits;
    ++exponent;
  }
  mantissa &= ~(std::uint64_t(1) << kMantissaBits);
  if (exponent >= kInfiniteExponent) return std::uint64_t(kInfiniteExponent) << kMantissaBits;
  return mantissa | (std::uint64_t(exponent) << kMantissaBits);
}

}  // namespace

bool ReadNearestDouble(const char *cursor, const char *end, double &magnitude) {
  // The first 19 significant digits as an integer w, the decimal exponent q of
  // its last digit, and whether a nonzero digit was cut after them.
  constexpr int kMostDigits = 19;  // 10^19 - 1 < 2^64
  std::uint64_t w = 0;
  int kept = 0;
  long long q = 0;
  bool cut = false;
  for (; cursor < end && IsDigit(*cursor); ++cursor) {
    if (kept < kMostDigits) {
      w = w * 10 + unsigned(*cursor - '0');
      kept += w != 0;
    } else {
      ++q;
      cut |= *cursor != '0';
    }
  }
  if (cursor < end && *cursor == '.')
    for (++cursor; cursor < end && IsDigit(*cursor); ++cursor) {
      if (kept < kMostDigits) {
        w = w * 10 + unsigned(*cursor - '0');
        kept += w != 0;
        --q;
      } else {
        cut |= *cursor != '0';
      }
    }
  q += ReadExponentPart(cursor, end);
  if (w == 0) {
    magnitude = 0.0;
    return true;
  }
  // Far out of range either way, whatever the digits.
  const int power = q < kSmallestPower - 1 ? kSmallestPower - 1 : q > kLargestPower + 1 ? kLargestPower + 1 : int(q);
  std::uint64_t bits = Scale(w, power);
  // The decimal lies in [w, w + 1) * 10^q: where both ends round alike, so does it.
  if (bits == kUndecided || (cut && Scale(w + 1, power) != bits)) return false;
  magnitude = std::bit_cast<double>(bits);
  return true;
}

}  // namespace kestrum
