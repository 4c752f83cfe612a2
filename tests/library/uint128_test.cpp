// The portable 128-bit integer of the number writer: known products, sums and
// shifts on every target, and where the compiler has its own 128-bit type,
// every operation against it on many operands, carries and borrows included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "evaluator/uint128.h"

namespace kestrum::test {
namespace {

using P = PortableUint128;

// Expected values are written out by hand, so this test also covers targets that lack a compiler
// 128-bit type. A two-part P is high half first, then low; a single number fills the low half.
TEST(PortableUint128, KnownResults) {
  const P all_ones{~std::uint64_t(0), ~std::uint64_t(0)};
  const P pattern{0x0123456789ABCDEF, 0xFEDCBA9876543210};
  struct Product {
    P a, b, product;
  };
  // Products keep only the low 128 bits: all_ones is 2^128 - 1, that is -1 modulo 2^128, so its
  // square is 1. In the row with 0x8000000000000000, 2^63 * 2 = 2^64 lands wholly in the high half
  // as {1, 0}.
  const Product products[] = {
      {~std::uint64_t(0), ~std::uint64_t(0), {0xFFFFFFFFFFFFFFFE, 0x0000000000000001}},
      {{0xFC, 0x6F7C40458122964D}, 0x001FFFFFFFFFFFFF, {0x1F8DEF8808B02356, 0x5A23BFBA7EDD69B3}},  // 5^31 (2^53 - 1)
      {0xFFFFFFFF, 0xFFFFFFFF00000001, {0x00000000FFFFFFFE, 0x00000001FFFFFFFF}},
      {0x8000000000000000, 2, {1, 0}},
      {all_ones, all_ones, 1},
      {pattern, 0x0F1E2D3C4B5A6978, {0x6541FC950B5F91A1, 0x9AACD00449A00780}},
  };
  for (const Product &c : products) {
    EXPECT_EQ(c.a * c.b, c.product) << std::hex << c.a.high() << ' ' << c.a.low() << " * " << c.b.low();
    EXPECT_EQ(c.b * c.a, c.product);
  }

  struct Shift {
    P value;
    int shift;
    P left, right;
  };
  // The counts surround the boundary between the halves. C++ leaves a 64-bit shift by 64
  // undefined, so 0 (whose complement is 64) and 64 itself are edge cases, while 63 and 65 move
  // bits across.
  const Shift shifts[] = {
      {pattern, 0, pattern, pattern},
      {pattern, 1, {0x02468ACF13579BDF, 0xFDB97530ECA86420}, {0x0091A2B3C4D5E6F7, 0xFF6E5D4C3B2A1908}},
      {pattern, 4, {0x123456789ABCDEFF, 0xEDCBA98765432100}, {0x00123456789ABCDE, 0xFFEDCBA987654321}},
      {pattern, 63, {0xFF6E5D4C3B2A1908, 0}, {0, 0x02468ACF13579BDF}},
      {pattern, 64, {0xFEDCBA9876543210, 0}, {0, 0x0123456789ABCDEF}},
      {pattern, 65, {0xFDB97530ECA86420, 0}, {0, 0x0091A2B3C4D5E6F7}},
      {all_ones, 127, {0x8000000000000000, 0}, 1},
  };
  for (const Shift &c : shifts) {
    EXPECT_EQ(c.value << c.shift, c.left) << "shift " << c.shift;
    EXPECT_EQ(c.value >> c.shift, c.right) << "shift " << c.shift;
  }

  // Carry and borrow cross the halves here, then wrap at both ends of the range: 0 - 1 gives
  // all_ones, and all_ones + 1 gives 0.
  EXPECT_EQ(P(~std::uint64_t(0)) + 1, P(1, 0));
  EXPECT_EQ(P(1, 0) - 1, P(~std::uint64_t(0)));
  EXPECT_EQ(P(0) - 1, all_ones);
  EXPECT_EQ(all_ones + 1, P(0));
  EXPECT_EQ(pattern & P(0xFFFF, 0xFF00), P(0xCDEF, 0x3200));
  // The high half decides the order even when the low halves point the other way.
  EXPECT_LT(P(0, ~std::uint64_t(0)), P(1, 0));
  EXPECT_GT(P(2, 0), P(1, ~std::uint64_t(0)));
  EXPECT_FALSE(P(1, 5) < P(1, 5));
  EXPECT_EQ(std::uint64_t(pattern), 0xFEDCBA9876543210);
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Native;

// The high half is widened before the shift, since shifting a 64-bit value by 64 is undefined.
Native ToNative(P p) { return Native(p.high()) << 64 | p.low(); }

// Operands of every size, so that carries between the 32-bit limbs and the
// halves, and shifts across the halves, all occur.
std::vector<P> Operands() {
  // The fixed seed makes each run use the same operands, so a mismatch can be reproduced.
  std::mt19937_64 random(20261222);
  std::vector<P> operands = {0, 1, ~std::uint64_t(0), P(1, 0), P(~std::uint64_t(0), ~std::uint64_t(0)),
                             P(0x8000000000000000, 0), 0xFFFFFFFF, P(0xFFFFFFFF, 0xFFFFFFFF00000000)};
  for (int bits = 1; bits <= 128; ++bits) {
    for (int i = 0; i < 6; ++i) {
      const P r{random(), random()};
      // Leaves at most `bits` significant bits: a shift by 127 yields 0 or 1, a shift by 0 keeps
      // all of r.
      operands.push_back(r >> (128 - bits));
    }
  }
  return operands;
}

TEST(PortableUint128, AgreesWithTheNativeType) {
  const std::vector<P> operands = Operands();
  int mismatches = 0;
  for (const P a : operands) {
    const Native na = ToNative(a);
    // Stops at 127 because the native type's shift by 128 is undefined.
    for (int shift = 0; shift < 128; ++shift) {
      mismatches += ToNative(a << shift) != na << shift;
      mismatches += ToNative(a >> shift) != na >> shift;
    }
    for (const P b : operands) {
      const Native nb = ToNative(b);
      mismatches += ToNative(a * b) != na * nb;
      mismatches += ToNative(a + b) != na + nb;
      mismatches += ToNative(a - b) != na - nb;
      mismatches += ToNative(a & b) != (na & nb);
      mismatches += (a == b) != (na == nb);
      mismatches += (a < b) != (na < nb);
      mismatches += (a > b) != (na > nb);
      // Shift mismatches of `a` are also noticed here, at the first `b`, so the second operand
      // printed may have no part in the failure.
      if (mismatches > 0) {
        ADD_FAILURE() << std::hex << "first mismatch at " << a.high() << ':' << a.low() << " and " << b.high()
                      << ':' << b.low();
        return;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace kestrum::test
