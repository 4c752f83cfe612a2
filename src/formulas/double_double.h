// Double-double arithmetic: a value as the unevaluated sum hi + lo of two
// doubles with |lo| <= ulp(hi)/2, about 106 bits. Built from error-free
// transformations (Knuth's two-sum, Dekker's split product), so it needs
// IEEE double with no fused multiply-add and no excess precision.
#pragma once

#include <cfloat>

#if FLT_EVAL_METHOD != 0
#error "double-double arithmetic needs doubles evaluated as doubles (on x86: -msse2 -mfpmath=sse)"
#endif

namespace kestrum::maths {

struct DoubleDouble {
  double hi;
  double lo;
};

// a + b exactly, for any a and b (Knuth).
constexpr DoubleDouble TwoSum(double a, double b) {
  const double sum = a + b;
  const double b_virtual = sum - a;
  const double a_virtual = sum - b_virtual;
  return {sum, (a - a_virtual) + (b - b_virtual)};
}

// a + b exactly, when |a| >= |b| or a is zero (Dekker).
constexpr DoubleDouble FastTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a * b exactly (Dekker's product by Veltkamp's split), for |a|, |b| below
// 2^995 and products clear of the subnormals.
constexpr DoubleDouble TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double a_scaled = a * kSplitter;
  const double a_high = a_scaled - (a_scaled - a);
  const double a_low = a - a_high;
  const double b_scaled = b * kSplitter;
  const double b_high = b_scaled - (b_scaled - b);
  const double b_low = b - b_high;
  const double product = a * b;
  return {product, ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low};
}

constexpr DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble high = TwoSum(a.hi, b.hi);
  const DoubleDouble low = TwoSum(a.lo, b.lo);
  DoubleDouble sum = FastTwoSum(high.hi, high.lo + low.hi);
  return FastTwoSum(sum.hi, sum.lo + low.lo);
}

constexpr DoubleDouble Add(DoubleDouble a, double b) {
  const DoubleDouble high = TwoSum(a.hi, b);
  return FastTwoSum(high.hi, high.lo + a.lo);
}

constexpr DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

constexpr DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble product = TwoProduct(a.hi, b.hi);
  return FastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble Multiply(DoubleDouble a, double b) {
  const DoubleDouble product = TwoProduct(a.hi, b);
  return FastTwoSum(product.hi, product.lo + a.lo * b);
}

}  // namespace kestrum::maths
