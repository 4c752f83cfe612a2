#include "evaluator/decimal_notation.h"

#include "evaluator/uint128.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace kestrum {

namespace {

constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};  // 10^19 is the last below 2^64
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// 5^31 times a 53-bit mantissa stays below 2^125.
constexpr int kLargestPowerOfFive = 31;
constexpr auto kPowersOfFive = [] {
  std::array<Uint128, kLargestPowerOfFive + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

// "00" to "99", so that digits are written in pairs.
template <typename Char>
constexpr auto kDigitPairs = [] {
  std::array<Char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[std::size_t(2 * i)] = Char('0' + i / 10);
    pairs[std::size_t(2 * i + 1)] = Char('0' + i % 10);
  }
  return pairs;
}();

// A finite double as ±mantissa * 2^exponent.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
  int biased_exponent;  // 0 for zero and subnormals, 0x7FF for infinities and NaN
  bool negative;
};

Binary Decompose(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  Binary binary{bits & ((std::uint64_t(1) << 52) - 1), -1074, int(bits >> 52) & 0x7FF, (bits >> 63) != 0};
  if (binary.biased_exponent != 0) {
    binary.mantissa |= std::uint64_t(1) << 52;
    binary.exponent = binary.biased_exponent - 1075;
  }
  return binary;
}

// A value times a power of ten: its integer part, and whether rounding that
// half to even goes up. Sixteen bytes, returned in two registers.
struct Scaled {
  std::uint64_t whole;
  bool round_up;
  bool exact;  // false when the magnitudes leave the value to the library
};
constexpr Scaled kLeftToLibrary{0, false, false};

constexpr bool RoundsUp(bool above_half, bool at_half, std::uint64_t whole) {
  return above_half || (at_half && (whole & 1) != 0);
}

// mantissa * 2^exponent * 10^power, computed exactly in 128 bits; not `exact`
// when the magnitudes do not allow that, or the integer part leaves no room below 2^64
// for rounding it up. Returned by value, in registers: a result written through
// a reference, or a larger one returned through memory, would give its callers
// a stack canary under -fstack-protector-strong.
Scaled Scale(std::uint64_t mantissa, int exponent, int power) {
  if (power >= 0) {
    // 10^power = 5^power * 2^power: the fives multiply, the twos only shift.
    if (power > kLargestPowerOfFive) return kLeftToLibrary;
    const Uint128 product = Uint128(mantissa) * kPowersOfFive[std::size_t(power)];
    const int shift = -(exponent + power);
    if (shift <= 0) return kLeftToLibrary;  // a large integer: left to the library
    if (shift >= 128) return Scaled{0, false, true};  // the product is below 2^125: less than a quarter
    const Uint128 whole = product >> shift;
    if ((whole >> 63) != 0) return kLeftToLibrary;
    const Uint128 remainder = product & ((Uint128(1) << shift) - 1);
    const Uint128 half = Uint128(1) << (shift - 1);
    return Scaled{std::uint64_t(whole), RoundsUp(remainder > half, remainder == half, std::uint64_t(whole)), true};
  }
  // Dividing: the numerator and the divisor as 64-bit integers.
  const int digits = -power;
  if (digits >= int(kPowersOfTen.size())) return kLeftToLibrary;
  std::uint64_t numerator = mantissa;
  std::uint64_t divisor = kPowersOfTen[std::size_t(digits)];
  if (exponent >= 0) {
    if (exponent > 10) return kLeftToLibrary;  // 2^63 and more
    numerator <<= exponent;
  } else {
    if (-exponent >= 64 || divisor > (~std::uint64_t(0) >> -exponent)) return kLeftToLibrary;
    divisor <<= -exponent;
  }
  const std::uint64_t whole = numerator / divisor;
  const std::uint64_t remainder = numerator % divisor;
  return Scaled{whole, RoundsUp(remainder > divisor - remainder, remainder == divisor - remainder, whole), true};
}

constexpr int DecimalDigits(std::uint64_t n) {
  int digits = 1;
  for (; n >= 100; n /= 100) digits += 2;
  return digits + (n >= 10);
}

// Writes the `count` lowest decimal digits of `n`, ending just before `end`.
template <typename Char>
void WriteDigits(Char *end, std::uint64_t n, int count) {
  for (; count >= 2; count -= 2, n /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs<Char>.data() + 2 * (n % 100), 2 * sizeof(Char));
  }
  if (count == 1) end[-1] = Char('0' + n % 10);
}

// The magnitudes the exact paths leave to std::to_chars, which writes char:
// widened after it when the text is UTF-16. Its digits are all ASCII. Out of
// line, so that its buffer gives only these rare values a stack canary under
// -fstack-protector-strong, not every call of ToFixed and ToScientific6.
template <typename Char>
[[gnu::noinline]] Char *LibraryToChars(Char *first, Char *last, double value, std::chars_format format, int precision) {
  if constexpr (std::is_same_v<Char, char>) {
    const std::to_chars_result written = std::to_chars(first, last, value, format, precision);
    return written.ec == std::errc{} ? written.ptr : nullptr;
  } else {
    char narrow[512];  // %.6f of the largest double takes 317
    const std::size_t room = std::min<std::size_t>(sizeof narrow, std::size_t(last - first));
    const std::to_chars_result written = std::to_chars(narrow, narrow + room, value, format, precision);
    if (written.ec != std::errc{}) return nullptr;
    return std::copy(narrow, written.ptr, first);
  }
}

// floor(e * log10(2)) as one multiplication and a shift: 78913 / 2^18 lies
// within 8e-7 of log10(2), close enough that the floor comes out right for e
// from -1650 to 1650, beyond every binary exponent a double has (-1022 to
// 1023). The shift of a negative product rounds down, as C++20 defines it.
constexpr int DecimalExponentOfPowerOfTwo(int e) { return (e * 78913) >> 18; }

// Checked against log10(2) held between two 15-digit bounds: where both give
// the same floor, so does log10(2) itself.
constexpr bool DecimalExponentShortcutHolds(int lowest, int highest) {
  constexpr std::int64_t kLower = 301029995663981, kUpper = 301029995663982, kScale = 1000000000000000;
  constexpr auto floor_div = [](std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  for (int e = lowest; e <= highest; ++e) {
    const std::int64_t shortcut = DecimalExponentOfPowerOfTwo(e);
    if (floor_div(e * kLower, kScale) != shortcut || floor_div(e * kUpper, kScale) != shortcut) return false;
  }
  return true;
}

// Biased exponents 1 to 2046: every normal double.
static_assert(DecimalExponentShortcutHolds(1 - 1023, 2046 - 1023),
              "78913 >> 18 must give floor(e * log10(2)) for every exponent of a normal double");

constexpr std::uint64_t kSevenDigits = 10'000'000;
constexpr std::uint64_t kSixDigits = 1'000'000;

// ToFixed for one precision, known to the compiler: the divisions by 10^precision
// become multiplications, where a precision read at run time costs two 64-bit
// divisions a number, and the fraction's digits are written without a loop.
template <int Precision, typename Char>
Char *FixedWithPrecision(Char *first, Char *last, double value) {
  static_assert(Precision >= 0 && Precision <= 6);
  constexpr std::uint64_t kScale = kPowersOfTen[std::size_t(Precision)];
  const Binary binary = Decompose(value);
  // Up to about 9e12 at six decimals; larger magnitudes, rare in answers, and
  // infinities go to the library.
  const Scaled scaled =
      binary.biased_exponent == 0x7FF ? kLeftToLibrary : Scale(binary.mantissa, binary.exponent, Precision);
  if (!scaled.exact) return LibraryToChars(first, last, value, std::chars_format::fixed, Precision);

  const std::uint64_t rounded = scaled.whole + scaled.round_up;
  const std::uint64_t whole = rounded / kScale;
  const int whole_digits = DecimalDigits(whole);
  // printf keeps the sign of a value that rounds to zero.
  const std::ptrdiff_t size = binary.negative + whole_digits + (Precision > 0 ? 1 + Precision : 0);
  if (size > last - first) return nullptr;

  Char *cursor = first;
  if (binary.negative) *cursor++ = Char('-');
  cursor += whole_digits;
  WriteDigits(cursor, whole, whole_digits);
  if constexpr (Precision > 0) {
    *cursor++ = Char('.');
    cursor += Precision;
    WriteDigits(cursor, rounded % kScale, Precision);
  }
  return cursor;
}

}  // namespace

template <typename Char>
Char *ToFixed(Char *first, Char *last, double value, int precision) {
  switch (precision) {
    case 0: return FixedWithPrecision<0>(first, last, value);
    case 1: return FixedWithPrecision<1>(first, last, value);
    case 2: return FixedWithPrecision<2>(first, last, value);
    case 3: return FixedWithPrecision<3>(first, last, value);
    case 4: return FixedWithPrecision<4>(first, last, value);
    case 5: return FixedWithPrecision<5>(first, last, value);
    default: return FixedWithPrecision<6>(first, last, value);
  }
}

template <typename Char>
Char *ToFixed6(Char *first, Char *last, double value) {
  return FixedWithPrecision<6>(first, last, value);
}

template <typename Char>
Char *ToFixed2(Char *first, Char *last, double value) {
  return FixedWithPrecision<2>(first, last, value);
}

template <typename Char>
Char *ToScientific6(Char *first, Char *last, double value) {
  const Binary binary = Decompose(value);
  if (binary.biased_exponent == 0 || binary.biased_exponent == 0x7FF)  // zero, subnormal, infinite or NaN
    return LibraryToChars(first, last, value, std::chars_format::scientific, 6);

  // The decimal exponent estimated from the binary one, floor(e * log10(2)):
  // within one of the true one, and the size of the scaled value shows which
  // way to correct it.
  int exponent = DecimalExponentOfPowerOfTwo(binary.biased_exponent - 1023);
  Scaled scaled;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3 || !(scaled = Scale(binary.mantissa, binary.exponent, 6 - exponent)).exact)
      return LibraryToChars(first, last, value, std::chars_format::scientific, 6);
    if (scaled.whole >= kSevenDigits)
      ++exponent;
    else if (scaled.whole < kSixDigits)
      --exponent;
    else
      break;
  }
  std::uint64_t digits = scaled.whole + scaled.round_up;
  if (digits == kSevenDigits) {  // 9.9999995 and up round to the next power of ten
    digits = kSixDigits;
    ++exponent;
  }

  const unsigned magnitude = unsigned(exponent < 0 ? -exponent : exponent);
  const int exponent_digits = magnitude >= 100 ? 3 : 2;
  const std::ptrdiff_t size = binary.negative + 8 + 2 + exponent_digits;  // d.dddddd e± dd[d]
  if (size > last - first) return nullptr;

  Char *cursor = first;
  if (binary.negative) *cursor++ = Char('-');
  *cursor++ = Char('0' + digits / kSixDigits);
  *cursor++ = Char('.');
  cursor += 6;
  WriteDigits(cursor, digits % kSixDigits, 6);
  *cursor++ = Char('e');
  *cursor++ = Char(exponent < 0 ? '-' : '+');
  cursor += exponent_digits;
  WriteDigits(cursor, magnitude, exponent_digits);
  return cursor;
}

template char *ToFixed(char *, char *, double, int);
template char16_t *ToFixed(char16_t *, char16_t *, double, int);
template char *ToFixed6(char *, char *, double);
template char16_t *ToFixed6(char16_t *, char16_t *, double);
template char *ToFixed2(char *, char *, double);
template char16_t *ToFixed2(char16_t *, char16_t *, double);
template char *ToScientific6(char *, char *, double);
template char16_t *ToScientific6(char16_t *, char16_t *, double);

}  // namespace kestrum
