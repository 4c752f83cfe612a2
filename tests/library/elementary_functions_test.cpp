// The formulas' sin, cos, asin, exp and x^4: correctly rounded results worked
// out with a multiple-precision library for the hard places (the double
// nearest a multiple of pi/2, overflow, underflow into the subnormals, ties),
// and on many values against the C library, which is almost always correctly
// rounded: where the two differ, its long double functions must show that
// ours is the nearer.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "formulas/elementary_functions.h"

namespace kestrum::test {
namespace {

using maths::Asin;
using maths::Cos;
using maths::Exp;
using maths::Pow4;
using maths::Sin;

using Function = double (*)(double);
constexpr double inf = std::numeric_limits<double>::infinity();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

TEST(ElementaryFunctions, HardCasesAreCorrectlyRounded) {
  struct Case {
    Function function;
    double x, expected;
  };
  const Case cases[] = {
    {Sin, 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1},
    {Cos, 0x1.0f0cf064dd592p+73, 0x1.0be2cef01c8f4p-1},
    {Sin, 0x1.6ac5b262ca1ffp+849, 0x1p+0},
    {Cos, 0x1.6ac5b262ca1ffp+849, -0x1.14ae72e6ba22fp-61},
    {Sin, 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8},
    {Cos, 0x1.fffffffffffffp+1023, -0x1.fffe62ecfab75p-1},
    {Sin, 0x1.921fb54442d18p+0, 0x1p+0},
    {Cos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {Sin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {Cos, 0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1},
    {Sin, 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28},
    {Cos, 0x1p-26, 0x1.fffffffffffffp-1},
    {Sin, 0x1p-1, 0x1.eaee8744b05fp-2},
    {Cos, 0x1.8f5c28f5c28f6p-1, 0x1.6bfcdbf817bfap-1},
    {Sin, 0x1.8f5c28f5c28f7p-1, 0x1.68143d72d4ce5p-1},
    {Sin, -0x1.2b4c23b11996p-1, -0x1.1a8a5d7e1f0f9p-1},
    {Cos, 0x1.0029ef0ce04f8p+3, -0x1.345a1d03ce79bp-3},
    {Asin, 0x1p+0, 0x1.921fb54442d18p+0},
    {Asin, 0x1p-1, 0x1.0c152382d7366p-1},
    {Asin, 0x1.fffffffffffffp-2, 0x1.0c152382d7365p-1},
    {Asin, 0x1.fffffffffffffp-1, 0x1.921fb50442d18p+0},
    {Asin, 0x1p-27, 0x1p-27},
    {Asin, -0x1.7f2b648c5178p-5, -0x1.7f4f31e85f5dep-5},
    {Exp, 0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023},
    {Exp, 0x1.62e42fefa39fp+9, inf},
    {Exp, -0x1.74385446d71c3p+9, 0x0.0000000000001p-1022},
    {Exp, -0x1.74910d52d3051p+9, 0x0.0000000000001p-1022},
    {Exp, -0x1.74910d52d3052p+9, 0x0p+0},
    {Exp, -0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022},
    {Exp, 0x1p+0, 0x1.5bf0a8b145769p+1},
    {Exp, -0x1.751bcb0c079cp+5, 0x1.a426ba93480bcp-68},
    {Exp, 0x1p-53, 0x1.0000000000001p+0},
    {Exp, -0x1p-54, 0x1p+0},
    {Pow4, 0x1.3888p+13, 0x1.1c54af30c912p+53},
    {Pow4, 0x1.3898p+13, 0x1.1c8eed4b5d888p+53},
    {Pow4, 0x1.fffffffffffffp+255, 0x1.ffffffffffffcp+1023},
    {Pow4, 0x1p+256, inf},
    {Pow4, 0x1.306fe0a31b715p-269, 0x0p+0},
    {Pow4, 0x1p-268, 0x0.0000000000004p-1022},
    {Pow4, -0x1.449d7691c1a57p-27, 0x1.4aebe4a9954fdp-107},
    {Pow4, 0x0.0000000000001p-1022, 0x0p+0},
    {Pow4, 0x1p-256, 0x0.4p-1022},
    {Pow4, 0x1.6a09e667f3bccp-256, 0x0.ffffffffffffep-1022},
  };
  for (const Case &c : cases) {
    const double y = c.function(c.x);
    EXPECT_TRUE(SameBits(y, c.expected)) << Hex(c.x) << " gives " << Hex(y) << ", not " << Hex(c.expected);
  }
}

TEST(ElementaryFunctions, SpecialValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (Function f : {Sin, Cos, Asin}) {
    EXPECT_TRUE(std::isnan(f(inf)));
    EXPECT_TRUE(std::isnan(f(-inf)));
    EXPECT_TRUE(std::isnan(f(nan)));
  }
  EXPECT_TRUE(std::isnan(Asin(1.0000000000000002)));
  EXPECT_TRUE(std::isnan(Asin(-2)));
  EXPECT_TRUE(SameBits(Sin(-0.0), -0.0));
  EXPECT_TRUE(SameBits(Asin(-0.0), -0.0));
  EXPECT_EQ(Cos(-0.0), 1.0);
  EXPECT_EQ(Asin(-1), -0x1.921fb54442d18p+0);
  EXPECT_EQ(Exp(inf), inf);
  EXPECT_TRUE(SameBits(Exp(-inf), 0.0));
  EXPECT_TRUE(std::isnan(Exp(nan)));
  EXPECT_EQ(Exp(0.0), 1.0);
  EXPECT_EQ(Exp(-0.0), 1.0);
  EXPECT_EQ(Pow4(-inf), inf);
  EXPECT_TRUE(SameBits(Pow4(-0.0), 0.0));
  EXPECT_TRUE(std::isnan(Pow4(nan)));
  EXPECT_EQ(Pow4(-3), 81.0);
  EXPECT_EQ(Pow4(-1e300), inf);
}

#if defined(__GLIBC__) && LDBL_MANT_DIG >= 64
// The arbiter: the long double result, with at least 11 more bits than a
// double. Where it lies too near the halfway point between two doubles to
// tell, the case is left undecided and counted.
struct Verdict {
  int agree = 0, ours_nearer = 0, library_nearer = 0, undecided = 0;
};

void Judge(double ours, double library, long double precise, Verdict &verdict) {
  if (SameBits(ours, library) || (std::isnan(ours) && std::isnan(library))) {
    ++verdict.agree;
    return;
  }
  const long double error_ours = std::fabs(precise - (long double)ours);
  const long double error_library = std::fabs(precise - (long double)library);
  const long double margin = std::fabs(precise) * 0x1p-62L;  // a few ulps of long double
  if (std::fabs(error_ours - error_library) <= margin) ++verdict.undecided;
  else if (error_ours < error_library) ++verdict.ours_nearer;
  else ++verdict.library_nearer;
}

// x over [low, high], uniformly in the logarithm when low > 0, with either sign.
double Draw(std::mt19937_64 &random, double low, double high) {
  const double u = double(random() >> 11) * 0x1p-53;
  if (low <= 0) return low + (high - low) * u;
  const double x = std::exp(std::log(low) + (std::log(high) - std::log(low)) * u);
  return random() & 1 ? -x : x;
}

// Valgrind runs x87 arithmetic at double precision, so there the arbiter is no
// finer than the two results it would judge.
bool LongDoubleIsWiderAtRunTime() {
  volatile long double one = 1.0L, tiny = 0x1p-60L;
  return one + tiny != one;
}

TEST(ElementaryFunctions, AgreeWithTheCLibraryOrAreNearer) {
  if (!LongDoubleIsWiderAtRunTime()) GTEST_SKIP() << "long double is computed no wider than double here";
  struct Range {
    const char *name;
    Function ours;
    double (*library)(double);
    long double (*precise)(long double);
    double low, high;
  };
  const Range ranges[] = {
      {"sin, |x| < 10", Sin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -10, 10},
      {"sin, 1e-300 to 1e308", Sin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, 1e-300, 1e308},
      {"cos, |x| < 10", Cos, [](double x) { return std::cos(x); }, [](long double x) { return cosl(x); }, -10, 10},
      {"cos, 1e-300 to 1e308", Cos, [](double x) { return std::cos(x); }, [](long double x) { return cosl(x); }, 1e-300, 1e308},
      {"asin, |x| <= 1", Asin, [](double x) { return std::asin(x); }, [](long double x) { return asinl(x); }, -1, 1},
      {"asin, 1e-300 to 1", Asin, [](double x) { return std::asin(x); }, [](long double x) { return asinl(x); }, 1e-300, 1},
      {"exp, -746 to 710", Exp, [](double x) { return std::exp(x); }, [](long double x) { return expl(x); }, -746, 710},
      {"exp, 1e-300 to 1", Exp, [](double x) { return std::exp(x); }, [](long double x) { return expl(x); }, 1e-300, 1},
      {"x^4, 1e-300 to 1e300", Pow4, [](double x) { return std::pow(x, 4.0); },
       [](long double x) { return powl(x, 4.0L); }, 1e-300, 1e300},
  };
  constexpr int kValuesPerRange = 100000;
  std::mt19937_64 random(12);
  for (const Range &range : ranges) {
    Verdict verdict;
    for (int i = 0; i < kValuesPerRange; ++i) {
      const double x = Draw(random, range.low, range.high);
      const double ours = range.ours(x);
      Judge(ours, range.library(x), range.precise(x), verdict);
      if (verdict.library_nearer != 0) {
        ADD_FAILURE() << range.name << ": the C library is nearer at " << Hex(x) << ", ours " << Hex(ours);
        break;
      }
    }
    // The C library misrounds about one result in a thousand, mostly within a
    // hundredth of an ulp of the halfway point; far more disagreements would
    // mean a fault on our side that the arbiter cannot see.
    EXPECT_LT(verdict.ours_nearer + verdict.undecided, kValuesPerRange / 200) << range.name;
    std::printf("%-22s agree %d, ours nearer %d, undecided %d\n", range.name, verdict.agree, verdict.ours_nearer,
                verdict.undecided);
  }
}
#else
TEST(ElementaryFunctions, AgreeWithTheCLibraryOrAreNearer) {
  GTEST_SKIP() << "needs the GNU C library and a long double wider than double";
}
#endif

}  // namespace
}  // namespace kestrum::test
