#include "evaluator/fixed_notation.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace kestrum {

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// "00" to "99", so that digits are written in pairs.
constexpr auto kDigitPairs = [] {
  struct Pairs {
    char text[200];
  } pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs.text[2 * i] = char('0' + i / 10);
    pairs.text[2 * i + 1] = char('0' + i % 10);
  }
  return pairs;
}();

// A value below 2^43 times 10^6 stays below 2^63, so the scaled value fits in
// 64 bits; larger magnitudes are rare in answers and left to the library.
constexpr int kLargestBinaryExponent = 42;

constexpr int DecimalDigits(std::uint64_t n) {
  int digits = 1;
  for (; n >= 100; n /= 100) digits += 2;
  return digits + (n >= 10);
}

// Writes the `count` lowest decimal digits of `n`, ending just before `end`.
void WriteDigits(char *end, std::uint64_t n, int count) {
  for (; count >= 2; count -= 2, n /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs.text + 2 * (n % 100), 2);
  }
  if (count == 1) end[-1] = char('0' + n % 10);
}

}  // namespace

std::to_chars_result ToFixed(char *first, char *last, double value, int precision) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased_exponent = int(bits >> 52) & 0x7FF;
  if (biased_exponent > 1023 + kLargestBinaryExponent)  // large, infinite or NaN
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);

  // value = ±mantissa * 2^-shift, with shift at least 1075 - 1023 - 42 = 10.
  std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
  int shift = 1074;
  if (biased_exponent != 0) {
    mantissa |= std::uint64_t(1) << 52;
    shift = 1075 - biased_exponent;
  }
  // The scaled value, below 2^73, rounded to an integer half to even. From a
  // shift of 74 on it is below one half and rounds to zero.
  std::uint64_t scaled = 0;
  if (shift < 74) {
    const Uint128 product = Uint128(mantissa) * kPowersOfTen[precision];
    scaled = std::uint64_t(product >> shift);
    const Uint128 remainder = product & ((Uint128(1) << shift) - 1);
    const Uint128 half = Uint128(1) << (shift - 1);
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
  }

  const std::uint64_t whole = scaled / kPowersOfTen[precision];
  const bool negative = (bits >> 63) != 0;  // printf keeps the sign of a value that rounds to zero
  const int whole_digits = DecimalDigits(whole);
  const std::ptrdiff_t size = negative + whole_digits + (precision > 0 ? 1 + precision : 0);
  if (size > last - first) return {last, std::errc::value_too_large};

  char *cursor = first;
  if (negative) *cursor++ = '-';
  cursor += whole_digits;
  WriteDigits(cursor, whole, whole_digits);
  if (precision > 0) {
    *cursor++ = '.';
    cursor += precision;
    WriteDigits(cursor, scaled % kPowersOfTen[precision], precision);
  }
  return {cursor, std::errc{}};
}

}  // namespace kestrum
