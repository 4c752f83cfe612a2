// The number writer against the C library's printf on a large, fixed set of
// doubles chosen where correct rounding is hard, and on what every formula
// computes. printf is the reference; only its "-nan" is read as "nan", since the
// sign of a NaN is the processor's choice and answers never show it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "evaluator/command_parser.h"
#include "evaluator/result_writer.h"
#include "evaluator/formula_catalogue.h"

namespace kestrum::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void ShowNaNWithoutSign(std::string &text) {
  for (std::size_t at = text.find("-nan"); at != std::string::npos; at = text.find("-nan", at)) text.erase(at, 1);
}

std::string Printf(double value, Conversion conversion) {
  char buffer[512];
  switch (conversion) {
    case Conversion::Fixed6: std::snprintf(buffer, sizeof buffer, "%.6f", value); break;
    case Conversion::Scientific6: std::snprintf(buffer, sizeof buffer, "%.6e", value); break;
    case Conversion::Fixed2: std::snprintf(buffer, sizeof buffer, "%.2f", value); break;
  }
  std::string text = buffer;
  ShowNaNWithoutSign(text);
  return text;
}

// The writer's text for one value, in the narrow text or in UTF-16 (shown
// narrowed: every character of a number is ASCII).
template <typename Char = char>
std::string Written(double value, Conversion conversion) {
  Char buffer[512];
  BoundedText<Char> text(buffer, std::size(buffer));
  text.Append(value, conversion);
  if (text.overflowed()) return "(overflowed)";
  const std::size_t length = text.Finish();
  return std::string(buffer, buffer + length);
}

void AddWithNeighbours(std::vector<double> &values, double x) {
  for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, kInf)}) {
    values.push_back(v);
    values.push_back(-v);
  }
}

std::vector<double> HardValues() {
  std::vector<double> values = {0.0,     -0.0,    kInf,    -kInf, kNaN, -kNaN, std::numeric_limits<double>::signaling_NaN(),
                                DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN};
  AddWithNeighbours(values, DBL_MAX);
  AddWithNeighbours(values, DBL_MIN);
  AddWithNeighbours(values, std::numeric_limits<double>::denorm_min());
  AddWithNeighbours(values, std::nextafter(DBL_MIN, 0.0));  // the largest subnormal
  for (int k = 1; k < 2000; k += 7) values.push_back(k * std::numeric_limits<double>::denorm_min());
  // Powers of ten, read correctly rounded by strtod, and their neighbours.
  for (int e = -324; e <= 308; ++e) AddWithNeighbours(values, std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
  for (int e = -1074; e <= 1023; ++e) AddWithNeighbours(values, std::ldexp(1.0, e));
  // Odd multiples of 2^-n: exact binary fractions whose last decimal is a 5,
  // ties at the sixth or second decimal (n = 7, n = 3) and in the mantissa.
  for (int n = 1; n <= 60; ++n)
    for (int m = 0; m < 200; ++m) AddWithNeighbours(values, std::ldexp(2.0 * m + 1.0, -n));
  for (double whole : {1.0, 12.0, 999999.0, 123456789.0, 1099511627776.0, 4398046511103.0, 8796093022207.0,
                       9223372036853.0, 9223372036854.0})
    for (int m = 0; m < 64; ++m) {
      AddWithNeighbours(values, whole + (2.0 * m + 1.0) / 128.0);
      AddWithNeighbours(values, whole + (2.0 * m + 1.0) / 8.0);
    }
  // Eight significant digits ending in 5: ties for %.6e.
  for (int i = 0; i < 1000; ++i)
    for (double scale = 1.0; scale <= 1e8; scale *= 10.0) AddWithNeighbours(values, (10000005.0 + 90000.0 * i) * scale);
  // Just under the next power of ten, where %.6e's seven digits carry into an
  // eighth, at every magnitude an answer reaches.
  for (int e = -40; e <= 30; ++e)
    for (const char *digits : {"9.9999995e", "9.9999994999e", "9.999999e", "1.0000005e", "5.0000005e"})
      AddWithNeighbours(values, std::strtod((digits + std::to_string(e)).c_str(), nullptr));
  // Arbitrary bit patterns, and everyday magnitudes.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 100000; ++i) {
    double value;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-9, 18);
  for (int i = 0; i < 100000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  return values;
}

TEST(WriterExactness, MatchesPrintfOnHardValues) {
  const std::vector<double> values = HardValues();
  int mismatches = 0;
  for (double value : values)
    for (Conversion conversion : {Conversion::Fixed6, Conversion::Scientific6, Conversion::Fixed2}) {
      const std::string expected = Printf(value, conversion);
      for (const std::string &written : {Written<char>(value, conversion), Written<char16_t>(value, conversion)})
        if (written != expected && ++mismatches <= 20)
          ADD_FAILURE() << "conversion " << int(conversion) << " of " << std::hexfloat << value << ": wrote "
                        << written << ", printf " << expected;
    }
  EXPECT_EQ(mismatches, 0) << "of " << values.size() * 3 * 2 << " conversions";
}

TEST(WriterExactness, SpecialValuesAreWrittenAsPrintfWritesThem) {
  EXPECT_EQ(Written(kNaN, Conversion::Fixed6), "nan");
  EXPECT_EQ(Written(-kNaN, Conversion::Fixed6), "nan");
  EXPECT_EQ(Written(-kNaN, Conversion::Scientific6), "nan");
  EXPECT_EQ(Written(-kNaN, Conversion::Fixed2), "nan");
  EXPECT_EQ(Written(kInf, Conversion::Scientific6), "inf");
  EXPECT_EQ(Written(-kInf, Conversion::Fixed2), "-inf");
  EXPECT_EQ(Written(-0.0, Conversion::Fixed6), "-0.000000");
  EXPECT_EQ(Written(-0.0, Conversion::Scientific6), "-0.000000e+00");
  EXPECT_EQ(Written(-1e-7, Conversion::Fixed6), "-0.000000");
  EXPECT_EQ(Written(0.0078125, Conversion::Fixed6), "0.007812");  // a tie goes to even
  EXPECT_EQ(Written(0.125, Conversion::Fixed2), "0.12");
  EXPECT_EQ(Written(0.375, Conversion::Fixed2), "0.38");
  EXPECT_EQ(Written(12345685.0, Conversion::Scientific6), "1.234568e+07");
  EXPECT_EQ(Written(1e-300, Conversion::Scientific6), "1.000000e-300");
  EXPECT_EQ(Written(5e-324, Conversion::Scientific6), "4.940656e-324");
  EXPECT_EQ(Written(DBL_MAX, Conversion::Scientific6), "1.797693e+308");
}

// What a row's format prints with printf, bounded as answers are: a text over
// 79 characters is printed with every conversion as %.6e.
std::string PrintfRow(const FormulaEntry &row, const double *numbers) {
  std::string format(row.result_format);
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format.c_str(), numbers[0], numbers[1]);
  std::string text = buffer;
  if (text.size() > kResultBufferSize - 1) {
    for (const char *fixed : {"%.6f", "%.2f"})
      for (std::size_t at = format.find(fixed); at != std::string::npos; at = format.find(fixed))
        format.replace(at, 4, "%.6e");
    std::snprintf(buffer, sizeof buffer, format.c_str(), numbers[0], numbers[1]);
    text = buffer;
  }
  ShowNaNWithoutSign(text);
  return text;
}

TEST(WriterExactness, MatchesPrintfOnEveryFormulasResults) {
  constexpr double kInputs[] = {0.0, -0.0, 1.0, -1.0, 0.5, 3.0, 7.25, 1e-7, 12345.678, -2.5e4, 6.02e23, 1e150, -1e300, kInf, kNaN};
  constexpr int kInputCount = int(std::size(kInputs));
  int mismatches = 0;
  int written_count = 0;
  for (const FormulaEntry *row : FormulaCatalogue) {
    int combinations = 1;
    for (int i = 0; i < row->arity; ++i) combinations *= kInputCount;
    for (int combination = 0; combination < combinations; ++combination) {
      double values[kMaxParamValues] = {};
      for (int i = 0, rest = combination; i < row->arity; ++i, rest /= kInputCount) values[i] = kInputs[rest % kInputCount];
      double numbers[2] = {row->compute(values), 0.0};
      if (row->derive != nullptr) numbers[1] = row->derive(numbers[0]);
      char result[kResultBufferSize];
      const std::size_t length = WriteResult(result, SplitFormat(row->result_format), numbers);
      const std::string expected = PrintfRow(*row, numbers);
      ++written_count;
      if (std::string(result, length) != expected && ++mismatches <= 20)
        ADD_FAILURE() << row->name << " #" << combination << ": wrote \"" << std::string(result, length)
                      << "\", printf \"" << expected << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << written_count << " results";
}

}  // namespace
}  // namespace kestrum::test
