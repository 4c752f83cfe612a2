// Each function works in double-double arithmetic to about 2^-104 and rounds
// once at the end, so the result is the correctly rounded one unless the exact
// value lies within about 2^-50 ulp of a halfway point (Ziv's argument; no
// input of the test sets comes that close). The constants come from
// maths_tables.py.
#include "formulas/elementary_functions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "formulas/double_double.h"
#include "formulas/maths_tables.h"

namespace kestrum::maths {
namespace {

using tables::kInverseFactorials;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Below this, sin x and asin x round to x and cos x to 1: they differ from
// them by less than x^2/6 relative, under a quarter of an ulp.
constexpr double kTiny = 0x1p-27;

// 2^k for -1022 <= k <= 1023.
constexpr double Pow2(int k) { return std::bit_cast<double>(std::uint64_t(k + 1023) << 52); }

// floor(log2 x) for a positive normal x.
constexpr int Exponent(double x) { return int(std::bit_cast<std::uint64_t>(x) >> 52) - 1023; }

// (y.hi + y.lo) * 2^k rounded to nearest, for y.hi in [2^-2, 2^5): a normal
// result is y.hi scaled exactly; a subnormal one is rounded afresh at its own
// precision, 2^-1074, so that it is rounded once.
double RoundScaled(DoubleDouble y, int k) {
  const int exponent = k + Exponent(y.hi);
  if (exponent > 1023) return kInfinity;
  if (exponent >= -1022) return (y.hi * Pow2(k / 2)) * Pow2(k - k / 2);
  if (exponent <= -1076) return 0.0;  // below 2^-1075: rounds to zero
  // w = y * 2^(k + 1074) < 2^52, rounded to an integer by the 2^52 trick.
  const double scale = Pow2(k + 1074);
  const double high = y.hi * scale, low = y.lo * scale;
  constexpr double kTwo52 = 0x1p52;
  double whole = (high + kTwo52) - kTwo52;  // ties to even
  const double rest = high - whole;         // exact, within +-1/2
  if (rest == 0.5 && low > 0) whole += 1;
  else if (rest == -0.5 && low < 0) whole -= 1;
  else if (rest + low > 0.5) whole += 1;
  else if (rest + low < -0.5) whole -= 1;
  return whole * 0x1p-1074;
}

// Ziv's rounding test: y.hi + y.lo lies within |y.hi| * relative_error of the
// exact value; when both ends of that interval round to y.hi, y.hi is the
// correctly rounded result. Each function first tries a quick evaluation of
// about 2^-66 that passes this test for all but a few values in a thousand, and
// otherwise works to 2^-104.
constexpr double kQuickError = 0x1p-63;
bool RoundsSurely(DoubleDouble y, double relative_error = kQuickError) {
  const double e = std::fabs(y.hi) * relative_error;
  return y.hi + (y.lo + e) == y.hi && y.hi + (y.lo - e) == y.hi;
}

// ---- sin and cos ------------------------------------------------------------

// x = quadrant * pi/2 + r with |r| <= pi/4.
struct Reduced {
  int quadrant;
  bool negative;   // r < 0
  DoubleDouble r;  // |r|
};

// Payne-Hanek reduction for positive finite x > pi/4: x = m * 2^e, and
// x * 2/pi mod 4 is m times the 256 bits of 2/pi from bit e-1 on, the earlier
// bits giving only multiples of 4. The product, in 32-bit limbs, is exact; the
// bits dropped after the window are worth under 2^-200, and the fraction keeps
// over 130 significant bits even for the doubles closest to a multiple of
// pi/2 (about 2^-61 away).
Reduced ReduceHalfPi(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
  const int e = int(bits >> 52) - 1075;
  const int first = e - 1 > 1 ? e - 1 : 1;  // the window's first bit of 2/pi

  std::uint32_t window[8];  // least significant limb first
  const int word = (first - 1) / 32, shift = (first - 1) % 32;
  for (int i = 0; i < 8; ++i) {
    const int at = word + 7 - i;
    const std::uint32_t high = tables::kTwoOverPi[at], next = tables::kTwoOverPi[at + 1];
    window[i] = shift == 0 ? high : (high << shift) | (next >> (32 - shift));
  }

  // The product, with four zero limbs below it so that reads below bit 0 see zeros.
  constexpr int kPad = 4;
  std::uint32_t product[kPad + 10 + 2] = {};
  const std::uint64_t m_low = mantissa & 0xFFFF'FFFF, m_high = mantissa >> 32;
  std::uint64_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t t = m_low * window[i] + carry;
    product[kPad + i] = std::uint32_t(t);
    carry = t >> 32;
  }
  product[kPad + 8] = std::uint32_t(carry);
  carry = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t t = m_high * window[i] + product[kPad + i + 1] + carry;
    product[kPad + i + 1] = std::uint32_t(t);
    carry = t >> 32;
  }
  product[kPad + 9] = std::uint32_t(carry);

  // The binary point lies `point` bits above the product's bit 0.
  const int point = first + 255 - e;
  const auto bit = [&](int at) { return (product[kPad + at / 32] >> (at % 32)) & 1; };
  int quadrant = int(bit(point) | (bit(point + 1) << 1));

  // The fraction, bits below the point; from 1/2 on it is taken as f - 1.
  const int top_limb = (point - 1) / 32;
  const std::uint32_t top_mask = point % 32 == 0 ? 0xFFFF'FFFF : (std::uint32_t(1) << (point % 32)) - 1;
  product[kPad + top_limb] &= top_mask;
  for (int i = top_limb + 1; i < 10; ++i) product[kPad + i] = 0;
  const bool negative = bit(point - 1) != 0;
  if (negative) {
    ++quadrant;
    std::uint64_t borrow = 1;  // two's complement within the fraction's limbs
    for (int i = 0; i <= top_limb; ++i) {
      const std::uint64_t t = std::uint64_t(std::uint32_t(~product[kPad + i])) + borrow;
      product[kPad + i] = std::uint32_t(t);
      borrow = t >> 32;
    }
    product[kPad + top_limb] &= top_mask;
  }

  int leading = top_limb;
  while (leading >= 0 && product[kPad + leading] == 0) --leading;
  if (leading < 0) return {quadrant & 3, false, {0.0, 0.0}};
  const int highest = leading * 32 + 31 - std::countl_zero(product[kPad + leading]);
  // 53 bits from `low` up, zeros below the product.
  const auto bits53 = [&](int low) {
    const int base = low + kPad * 32;  // >= 0 thanks to the padding
    const int limb = base / 32, shift = base % 32;
    const std::uint64_t lower = product[limb] | (std::uint64_t(product[limb + 1]) << 32);
    const std::uint64_t upper = product[limb + 2];
    const std::uint64_t value = shift == 0 ? lower : (lower >> shift) | (upper << (64 - shift));
    return value & ((std::uint64_t(1) << 53) - 1);
  };
  const double f_high = double(bits53(highest - 52)) * Pow2(highest - 52 - point);
  const double f_low = double(bits53(highest - 105)) * Pow2(highest - 105 - point);
  const DoubleDouble fraction = FastTwoSum(f_high, f_low);
  return {quadrant & 3, negative, Multiply(fraction, tables::kHalfPi)};
}

struct SinCos {
  DoubleDouble sin, cos;
};

// The table reaches pi/4 in sixty-fourths, and the bits of 2/pi reach past the
// window that the largest double reads (from bit 970, nine words from word 30).
static_assert(int(tables::kHalfPi.hi / 2 * 64 + 0.5) < int(std::size(tables::kSinCosOfSixtyFourths)));
static_assert((2046 - 1075 - 2) / 32 + 9 <= int(std::size(tables::kTwoOverPi)));

// sin and cos of 0 <= r <= pi/4: r = j/64 + t with |t| <= 1/128, the table's
// sin and cos of j/64 and Taylor series of t, the terms below 2^-53 in double:
//   sin(j/64 + t) = sin(j/64) + (sin(j/64) (cos t - 1) + cos(j/64) sin t)
//   cos(j/64 + t) = cos(j/64) + (cos(j/64) (cos t - 1) - sin(j/64) sin t)
SinCos SinCosKernel(DoubleDouble r) {
  const int j = int(r.hi * 64 + 0.5);
  const DoubleDouble t = Add(r, -j / 64.0);
  const DoubleDouble t2 = Multiply(t, t);
  const double u = t2.hi;
  const auto c = [](int n) { return kInverseFactorials[n]; };

  const double sin_tail = (-c(11).hi * u + c(9).hi) * u - c(7).hi;
  DoubleDouble s = Add(c(5), sin_tail * u);
  s = Add(Multiply(s, t2), Negate(c(3)));
  const DoubleDouble sin_t = Add(t, Multiply(Multiply(s, t2), t));

  const double cos_tail = (-c(10).hi * u + c(8).hi) * u - c(6).hi;
  DoubleDouble k = Add(c(4), cos_tail * u);
  k = Add(Multiply(k, t2), -0.5);
  const DoubleDouble cos_t_minus_1 = Multiply(k, t2);

  const tables::SinCos &a = tables::kSinCosOfSixtyFourths[j];
  return {Add(a.sin, Add(Multiply(a.sin, cos_t_minus_1), Multiply(a.cos, sin_t))),
          Add(a.cos, Add(Multiply(a.cos, cos_t_minus_1), Negate(Multiply(a.sin, sin_t))))};
}

// Cody-Waite reduction for pi/4 < x < 2^28: x - k pi/2 with pi/2 in four
// parts, k times each of the first three exact. Good to about 2^-105 absolute,
// so taken only when |r| > 2^-30; nearer a multiple of pi/2, Payne-Hanek.
bool ReduceHalfPiQuickly(double x, Reduced &reduced) {
  if (!(x < 0x1p28)) return false;
  const double k = double(int(x * tables::kTwoOverPiDouble + 0.5));
  const double r1 = x - k * tables::kHalfPiParts[0];  // exact (Sterbenz)
  DoubleDouble r = TwoSum(r1, -(k * tables::kHalfPiParts[1]));
  r = Add(r, -(k * tables::kHalfPiParts[2]));
  r = Add(r, Negate(TwoProduct(k, tables::kHalfPiParts[3])));
  if (!(std::fabs(r.hi) > 0x1p-30)) return false;
  const bool negative = r.hi < 0;
  reduced = {int(k) & 3, negative, negative ? Negate(r) : r};
  return true;
}

// sin r (want_sine) or cos r for 0 <= r <= pi/4, to about 2^-66: as
// SinCosKernel, with only the leading product exact and the small terms in
// double:
//   sin(a + t) = sin a + cos a t + (cos a (sin t - t) + sin a (cos t - 1))
//   cos(a + t) = cos a - sin a t + (cos a (cos t - 1) - sin a (sin t - t))
DoubleDouble QuickSinOrCos(DoubleDouble r, bool want_sine) {
  const int j = int(r.hi * 64 + 0.5);
  const double t_high = r.hi - j / 64.0;  // exact
  const double t = t_high + r.lo, u = t * t;
  const auto c = [](int n) { return kInverseFactorials[n].hi; };
  const double sin_t_minus_t = t * u * (((c(9) * u - c(7)) * u + c(5)) * u - c(3));
  const double cos_t_minus_1 = u * (((c(8) * u - c(6)) * u + c(4)) * u - 0.5);
  const tables::SinCos &a = tables::kSinCosOfSixtyFourths[j];
  if (want_sine) {
    const DoubleDouble lead = TwoProduct(a.cos.hi, t_high);
    const double rest = lead.lo + a.cos.hi * (r.lo + sin_t_minus_t) + a.cos.lo * t + a.sin.hi * cos_t_minus_1 + a.sin.lo;
    const DoubleDouble sum = TwoSum(a.sin.hi, lead.hi);
    return FastTwoSum(sum.hi, sum.lo + rest);
  }
  const DoubleDouble lead = TwoProduct(a.sin.hi, t_high);
  const double rest = a.cos.hi * cos_t_minus_1 - lead.lo - a.sin.hi * (r.lo + sin_t_minus_t) - a.sin.lo * t + a.cos.lo;
  const DoubleDouble sum = TwoSum(a.cos.hi, -lead.hi);
  return FastTwoSum(sum.hi, sum.lo + rest);
}

// Which function of r sin (want_sine) or cos of x = quadrant pi/2 + r is:
// sin(q pi/2 + r) is sin r, cos r, -sin r, -cos r; cos is one quadrant on; and
// sin(-|r|) = -sin |r|.
struct FunctionOfR {
  bool sine_of_r;
  bool negate;
};
FunctionOfR FunctionOfRFor(const Reduced &reduced, bool want_sine) {
  const int quadrant = (reduced.quadrant + (want_sine ? 0 : 1)) & 3;
  const bool sine_of_r = quadrant % 2 == 0;
  return {sine_of_r, (quadrant >= 2) != (sine_of_r && reduced.negative)};
}
// That function from the quick kernel, when Ziv's test shows it rounds
// surely; none otherwise. Inlined: a call would take the address of the
// caller's reduction and so give it a stack canary under -fstack-protector-strong.
[[gnu::always_inline]] inline std::optional<double> QuickSinOrCosOfReduced(const Reduced &reduced, bool want_sine) {
  const FunctionOfR f = FunctionOfRFor(reduced, want_sine);
  const DoubleDouble quick = QuickSinOrCos(reduced.r, f.sine_of_r);
  if (!RoundsSurely(quick)) return std::nullopt;
  return f.negate ? -quick.hi : quick.hi;
}

// The few values the quick path leaves: reduced exactly (Payne-Hanek) when
// `reduce`, tried quickly again, else the full kernel. Out of line: both
// return their structures through memory, and a call that does gives its
// caller a stack canary under -fstack-protector-strong, which the quick path
// of every sin and cos would pay.
[[gnu::noinline]] double SinOrCosSlowly(double magnitude, bool want_sine, bool reduce) {
  const Reduced reduced = reduce ? ReduceHalfPi(magnitude) : Reduced{0, false, {magnitude, 0.0}};
  if (const std::optional<double> y = QuickSinOrCosOfReduced(reduced, want_sine)) return *y;
  const FunctionOfR f = FunctionOfRFor(reduced, want_sine);
  const SinCos k = SinCosKernel(reduced.r);
  const double y = (f.sine_of_r ? k.sin : k.cos).hi;
  return f.negate ? -y : y;
}

// sin (want_sine) or cos of |x|, rounded.
double SinOrCosOfMagnitude(double magnitude, bool want_sine) {
  Reduced reduced{0, false, {magnitude, 0.0}};
  const bool reduce = magnitude > 0.78;
  if (!reduce || ReduceHalfPiQuickly(magnitude, reduced))
    if (const std::optional<double> y = QuickSinOrCosOfReduced(reduced, want_sine)) return *y;
  return SinOrCosSlowly(magnitude, want_sine, reduce);
}

// ---- asin -------------------------------------------------------------------

// y + (v - sin y) / cos y at y = seed.
DoubleDouble NewtonStepOnSine(DoubleDouble v, double seed, DoubleDouble sin_seed, double cos_seed) {
  const DoubleDouble residual = Add(v, Negate(sin_seed));
  return TwoSum(seed, (residual.hi + residual.lo) / cos_seed);
}

// The same with sin and cos of the seed in double-double. Out of line, since
// the kernel returns them through memory and a call that does gives its caller
// a stack canary under -fstack-protector-strong.
[[gnu::noinline]] DoubleDouble NewtonStepOnSineFully(DoubleDouble v, double seed) {
  const SinCos at_seed = SinCosKernel({seed, 0.0});
  return NewtonStepOnSine(v, seed, at_seed.sin, at_seed.cos.hi);
}

// asin(v) for 0 <= v <= 1/2: its Taylor series in double, good to about an
// ulp, then one Newton step on sin y = v, which squares that error:
// y + (v - sin y) / cos y. Quickly, sin y to 2^-66 and cos y in double as
// sqrt(1 - v^2); otherwise both in double-double.
DoubleDouble AsinOfSmall(DoubleDouble v, bool quickly) {
  // Coefficients (2n)! / (4^n n!^2 (2n + 1)), summed from the smallest term.
  // Static: a local array would give every call a stack canary under
  // -fstack-protector-strong.
  constexpr int kTerms = 26;
  static constexpr auto kCoefficients = [] {
    std::array<double, kTerms> c{};
    double central = 1.0;  // (2n)! / (4^n n!^2)
    for (int n = 0; n < kTerms; ++n) {
      c[std::size_t(n)] = central / (2 * n + 1);
      central = central * (2 * n + 1) / (2 * n + 2);
    }
    return c;
  }();
  // sum of c[m + 1] x^(2m), m = 0 to 24, as its even and its odd m in powers
  // of x^4: two Horner chains that run side by side.
  static_assert(kTerms == 26);
  const auto a = [&](int m) { return kCoefficients[std::size_t(m + 1)]; };
  const double x = v.hi, x2 = x * x, x4 = x2 * x2;
  double even = a(24), odd = a(23);
  for (int k = 11; k >= 0; --k) {
    even = even * x4 + a(2 * k);
    if (k <= 10) odd = odd * x4 + a(2 * k + 1);
  }
  const double seed = x + x * x2 * (even + x2 * odd);
  if (!quickly) return NewtonStepOnSineFully(v, seed);
  return NewtonStepOnSine(v, seed, QuickSinOrCos({seed, 0.0}, true), std::sqrt((1.0 - x) * (1.0 + x)));
}

// sqrt(z) to double-double: the correctly rounded root and one Newton
// correction, its residual z - s^2 computed exactly.
DoubleDouble SqrtDoubleDouble(double z) {
  if (z == 0) return {0.0, 0.0};
  const double s = std::sqrt(z);
  const DoubleDouble square = TwoProduct(s, s);
  const double residual = (z - square.hi) - square.lo;
  return FastTwoSum(s, residual / (2 * s));
}

// asin of the value Asin folded to v: asin v itself when `small`, else
// pi/2 - 2 asin v. A function rather than a lambda capturing by reference,
// whose closure a call would take the address of: that would give Asin a
// stack canary under -fstack-protector-strong.
DoubleDouble AsinOfFolded(DoubleDouble v, bool small, bool quickly) {
  const DoubleDouble w = AsinOfSmall(v, quickly);
  return small ? w : Add(tables::kHalfPi, Negate(Multiply(w, 2.0)));
}

}  // namespace

double Sin(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < kInfinity)) return kNaN;
  if (magnitude < kTiny) return x;
  const double y = SinOrCosOfMagnitude(magnitude, true);
  return x < 0 ? -y : y;
}

double Cos(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < kInfinity)) return kNaN;
  if (magnitude < kTiny) return 1.0;
  return SinOrCosOfMagnitude(magnitude, false);
}

double Asin(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude <= 1.0)) return kNaN;
  if (magnitude < kTiny) return x;
  // asin v = pi/2 - 2 asin(sqrt((1 - v) / 2)) above 1/2; 1 - v and the halving are exact.
  const bool small = magnitude <= 0.5;
  const DoubleDouble v = small ? DoubleDouble{magnitude, 0.0} : SqrtDoubleDouble((1.0 - magnitude) * 0.5);
  DoubleDouble y = AsinOfFolded(v, small, true);
  if (!RoundsSurely(y, 2 * kQuickError)) y = AsinOfFolded(v, small, false);  // pi/2 - 2w: twice w's error
  return x < 0 ? -y.hi : y.hi;
}

// e^x = 2^k 2^(j/64) e^t: x = (64k + j) ln2/64 + t with |t| <= ln2/128, the
// product n ln2/64 subtracted in three exact parts (Cody-Waite), the table's
// 2^(j/64), and e^t - 1 by its Taylor series, the terms below 2^-53 in double.
double Exp(double x) {
  if (x != x) return x;
  if (x > 709.8) return kInfinity;
  if (x < -745.2) return 0.0;
  if (std::fabs(x) < 0x1p-52) {
    // e^x = 1 + x + x^2/2 + ..., where x^2/2 cannot move 1 + x across a
    // halfway point but, lying below what a double-double holds next to 1,
    // must still break a tie: upwards, as it is positive.
    const DoubleDouble sum = TwoSum(1.0, x);
    const double half_ulp = sum.hi > 1.0 || (sum.hi == 1.0 && sum.lo > 0) ? 0x1p-53 : 0x1p-54;
    return sum.lo == half_ulp ? sum.hi + 2 * sum.lo : sum.hi;
  }
  const double scaled = x * tables::kSixtyFourOverLn2;
  const int n = int(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  const double dn = n;
  DoubleDouble t = TwoSum(x - dn * tables::kLn2Over64[0], -(dn * tables::kLn2Over64[1]));
  const int j = n & 63;
  const int k = (n - j) / 64;
  const DoubleDouble &power = tables::kExp2OfSixtyFourths[j];

  // Quickly, for results clear of overflow and the subnormals:
  //   2^(j/64) e^t = P + P t_high + (P (t_low + e^t - 1 - t) + P_low (1 + t))
  // with only P t_high exact and e^t - 1 - t in double, to about 2^-66.
  if (k > -1020 && k < 1020) {
    const double t_low = t.lo - dn * tables::kLn2Over64[2];
    const double ts = t.hi + t_low;
    const auto q = [](int i) { return kInverseFactorials[i].hi; };
    const double rest_of_series =
        ts * ts * (0.5 + ts * (q(3) + ts * (q(4) + ts * (q(5) + ts * (q(6) + ts * (q(7) + ts * q(8)))))));
    const DoubleDouble lead = TwoProduct(power.hi, t.hi);
    const double rest = lead.lo + power.hi * (t_low + rest_of_series) + power.lo * (1.0 + ts);
    const DoubleDouble sum = TwoSum(power.hi, lead.hi);
    const DoubleDouble y = FastTwoSum(sum.hi, sum.lo + rest);
    if (RoundsSurely(y)) return y.hi * Pow2(k);
  }

  t = Add(t, Negate(TwoProduct(dn, tables::kLn2Over64[2])));
  const auto c = [](int i) { return kInverseFactorials[i]; };
  const double h = t.hi;
  const double tail = ((((c(11).hi * h + c(10).hi) * h + c(9).hi) * h + c(8).hi) * h + c(7).hi) * h + c(6).hi;
  DoubleDouble p = Add(c(5), tail * h);
  for (int i = 4; i >= 1; --i) p = Add(Multiply(p, t), c(i));
  p = Multiply(p, t);  // e^t - 1
  return RoundScaled(Add(power, Multiply(power, p)), k);
}

// x^4 = (m 2^E)^4 with m in [1, 2): m^2 = a + b exactly, m^4 = a^2 + 2ab + b^2
// from exact products; when m has at most 26 bits b is zero and a^2's rounding
// is the processor's own, ties included.
double Pow4(double x) {
  double m = std::fabs(x);
  if (m != m) return x;
  if (m == kInfinity) return kInfinity;
  if (m == 0) return 0.0;
  int exponent = 0;
  if (m < 0x1p-1022) {  // subnormal: made normal first
    m *= 0x1p54;
    exponent = -54;
  }
  exponent += Exponent(m);
  constexpr std::uint64_t kMantissaBits = (std::uint64_t(1) << 52) - 1;
  m = std::bit_cast<double>((std::bit_cast<std::uint64_t>(m) & kMantissaBits) | (std::uint64_t(1023) << 52));
  const DoubleDouble square = TwoProduct(m, m);
  DoubleDouble fourth = Add(TwoProduct(square.hi, square.hi), TwoProduct(square.hi, 2 * square.lo));
  fourth = Add(fourth, square.lo * square.lo);
  return RoundScaled(fourth, 4 * exponent);
}

}  // namespace kestrum::maths
