// Reading values the way atof reads decimal text, and splitting commands at
// spaces and tabs only.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "answer_cases.h"
#include "evaluator/command_parser.h"
#include "evaluator/number_reader.h"
#include "interface/command_narrowing.h"
#include "calc_physics_entry.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

#if defined(__MINGW32__) && defined(__i386__)
extern "C" double __mingw_strtod(const char *text, char **end);
#endif

// The nearest double to the decimal `text`, as from_chars reads it. MinGW's
// from_chars for i686 misrounds some (see evaluator/number_reader.cpp), so
// there the MinGW runtime's exact strtod reads the text, under the C locale.
double NearestDouble(const std::string &text) {
#if defined(__MINGW32__) && defined(__i386__)
  return __mingw_strtod(text.c_str(), nullptr);
#else
  double nearest = 0.0;
  // Out of range, from_chars leaves the value alone; these tests' texts then
  // say which way by a negative exponent or a leading "0.".
  if (std::from_chars(text.data(), text.data() + text.size(), nearest).ec == std::errc::result_out_of_range)
    nearest = text.starts_with("0.") || text.find("e-") != std::string::npos ? 0.0 : kInf;
  return nearest;
#endif
}

// `text` read as the value of a command, as the evaluator reads its values.
double ReadNumber(std::string_view text) {
  CommandTokens tokens;
  tokens.Add("formula");
  tokens.Add(text);
  double values[kMaxParamValues];
  EXPECT_EQ(ReadValues(tokens, values), 1);
  return values[0];
}

struct NumberCase {
  std::string_view text;
  double expected;
};

// Bit for bit, so that -0 and 0 differ.
void ExpectReads(std::string_view text, double expected) {
  const double read = ReadNumber(text);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
      << "text: \"" << text << "\" read " << read << ", expected " << expected;
}

TEST(NumberGrammar, ReadsTheLongestDecimalPrefix) {
  constexpr NumberCase kCases[] = {
      {"2", 2.0},
      {"  2", 2.0},
      {"\t\n\v\f\r2", 2.0},
      {"+2", 2.0},
      {"-2", -2.0},
      {"2A", 2.0},
      {"abc", 0.0},
      {"", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"+.5e1", 5.0},
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"1e+3", 1000.0},
      {"-2.5e-1", -0.25},
      {"0.1", 0.1},
      {"00000000000000000000000001.5", 1.5},
      {"123456789012345678901234567890", 1.2345678901234568e+29},
      {"9007199254740993", 9007199254740992.0},  // halfway: to even
      {"1.7976931348623157e308", 1.7976931348623157e+308},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1e-320", 1e-320},  // subnormal
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"2.4703282292062328e-324", 4.9406564584124654e-324},
      {"-0", -0.0},
      {"-0.0e5", -0.0},
      {"0e999999", 0.0},
  };
  for (const NumberCase &c : kCases) ExpectReads(c.text, c.expected);
}

TEST(NumberGrammar, StopsWhereTheNumberCannotContinue) {
  constexpr NumberCase kCases[] = {
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-", 1.0},
      {"1ex", 1.0},
      {"1.5e2x", 150.0},
      {"1e3.5", 1000.0},
      {"1.2.3", 1.2},
      {"1,5", 1.0},  // never a decimal comma
      {"1_000", 1.0},
      {"--2", 0.0},
      {"+-2", 0.0},
      {"- 2", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"-.e1", 0.0},
      {"0x10", 0.0},
      {"0X1p3", 0.0},
      {"inf", 0.0},
      {"-inf", 0.0},
      {"infinity", 0.0},
      {"nan", 0.0},
      {"NAN(123)", 0.0},
  };
  for (const NumberCase &c : kCases) ExpectReads(c.text, c.expected);
}

TEST(NumberGrammar, OutOfRangeReadsAsInfinityOrZero) {
  constexpr NumberCase kCases[] = {
      {"1e999", kInf},
      {"-1e999", -kInf},
      {"1e-999", 0.0},
      {"-1e-999", -0.0},
      {"1.8e308", kInf},
      {"1000e306", kInf},
      {"0.001e311", 1e308},
      {"12345e305", kInf},
      {"100000e-330", 0.0},
      {"2.4703282292062327e-324", 0.0},  // just under half the least subnormal
      {"1e99999999999999999999", kInf},
      {"1e-99999999999999999999", 0.0},
      {"0.00001e-320", 0.0},
  };
  for (const NumberCase &c : kCases) ExpectReads(c.text, c.expected);
}

// Built by append: g++ 12 at -O3 warns (-Wrestrict) about "literal" + std::string(n, c).
TEST(NumberGrammar, LongDigitStrings) {
  const auto digits = [](std::string_view lead, std::size_t count, char digit, std::string_view tail = {}) {
    return std::string(lead).append(count, digit).append(tail);
  };
  ExpectReads(digits("1", 308, '0'), 1e308);
  ExpectReads(digits("1", 309, '0'), kInf);
  ExpectReads(digits("-1", 400, '0', ".5"), -kInf);
  ExpectReads(digits("0.", 400, '0', "1"), 0.0);
  ExpectReads(digits("0.", 300, '0', "1e300"), 1e-1);
  ExpectReads(digits("3.", 300, '3'), 3.3333333333333335);
}

// Short decimals take a cheaper road than long ones; both must round exactly as
// from_chars does. Digit counts, 53-bit boundaries and exponents around the
// exactly representable powers of ten are where the two roads meet.
std::vector<std::string> DecimalMantissas() {
  std::vector<std::string> mantissas = {"0", "1", "5", "9.81", "0.1", "0.0224", "6.02214076", "9007199254740991",
                                        "9007199254740992", "9007199254740993", "9007199254740994", "18014398509481983",
                                        "9999999999999999999", "10000000000000000000", "1234567890123456789",
                                        "0.000000000000000001", "0.0000000000000000001", "4503599627370497.5",
                                        // leading zeros: too many digits for the short road, yet short values
                                        "0000000000000000000043683", "00000000000000000000079803854.0"};
  std::mt19937_64 random(53);
  for (int i = 0; i < 3000; ++i) {
    const std::string digits = std::to_string(random() >> (random() % 64));
    const std::size_t point = random() % (digits.size() + 1);
    mantissas.push_back((point == 0 ? "0" : digits.substr(0, point)) + '.' + digits.substr(point));
  }
  return mantissas;
}

TEST(NumberGrammar, EveryDecimalReadsAsFromCharsReadsIt) {
  const std::vector<std::string> mantissas = DecimalMantissas();
  int mismatches = 0;
  int compared = 0;
  for (const std::string &mantissa : mantissas)
    for (int exponent = -26; exponent <= 26; ++exponent) {
      const std::string text = exponent == 0 ? mantissa : mantissa + "e" + std::to_string(exponent);
      const double expected = NearestDouble(text);
      const double read = ReadNumber(text);
      ++compared;
      if (std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(expected) && ++mismatches <= 20)
        ADD_FAILURE() << "\"" << text << "\" read " << read << ", nearest double " << expected;
    }
  EXPECT_EQ(mismatches, 0) << "of " << compared << " texts";
}

// The library reads a value's digits as it narrows the UTF-16 command; that
// must give the very double the reader gives the narrow token, for values it
// takes (digits, one point) and for those it leaves to the reader.
TEST(NumberGrammar, ValuesReadAsTheCommandIsNarrowedReadAsTheReaderReadsThem) {
  std::vector<std::string> texts = DecimalMantissas();
  for (const std::string_view text :
       {"5.", "0", "0.000", "007", "1.2.3", "1..2", "2A", "1e5", "1.5e-3", ".5", "-2", "+2", "2,5", "00000000000000000001",
        "12345678901234567890", "1234567890123456789.5", "9007199254740993", "0.12345678901234567890123"})
    texts.emplace_back(text);
  int mismatches = 0;
  for (const std::string &text : texts) {
    const std::u16string command = u"formula " + std::u16string(text.begin(), text.end());
    char narrow[kLongestCommand];
    CommandTokens tokens;
    tokens.Clear();
    ASSERT_TRUE(NarrowAndSplit(command.c_str(), narrow, tokens));
    ASSERT_EQ(tokens.count, 2u);
    double values[kMaxParamValues];
    ReadValues(tokens, values);
    const double expected = ReadNumber(text);
    if (std::bit_cast<std::uint64_t>(values[0]) != std::bit_cast<std::uint64_t>(expected) && ++mismatches <= 20)
      ADD_FAILURE() << "\"" << text << "\" read " << values[0] << " as narrowed, " << expected << " by the reader";
  }
  EXPECT_EQ(mismatches, 0) << "of " << texts.size() << " texts";
  // Taken, as the point of the step is: plain values are marked, others not.
  CommandTokens tokens;
  tokens.Clear();
  char narrow[kLongestCommand];
  ASSERT_TRUE(NarrowAndSplit(u"w 499.074 800 -2 1e5 5. .5", narrow, tokens));
  EXPECT_EQ(tokens.plain_values, 0b100110u);  // 499.074, 800 and 5.
}

// The exact decimal of 2^-1075, half the least subnormal: 5^1075 with the point
// 1075 places in.
std::string HalfTheLeastSubnormal() {
  std::vector<int> digits = {1};  // least significant first
  for (int i = 0; i < 1075; ++i) {
    int carry = 0;
    for (int &digit : digits) {
      carry += digit * 5;
      digit = carry % 10;
      carry /= 10;
    }
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
  }
  std::string text = std::string("0.").append(1075 - digits.size(), '0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) text += char('0' + *digit);
  return text;
}

// Values beyond the short road, over the whole range of doubles and past it:
// random decimals of 1 to 24 digits, doubles written to 15 to 25 digits, exact
// ties between two doubles, the subnormals and the edges of the range.
TEST(NumberGrammar, EveryMagnitudeReadsAsFromCharsReadsIt) {
  const std::string half = HalfTheLeastSubnormal();
  std::vector<std::string> texts = {
      "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308", "2.225073858507201e-308",
      "4.9406564584124654e-324", "4.9e-324", "5e-324", "2.4703282292062328e-324", "7.4109846876186982e-324",
      "1e-323", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "9.9999999999999999e22",
      "1e23", "8.98846567431158e307", "123456789012345678901234567890e-340", "0.1000000000000000055511151231257827",
      half, half + "1", half.substr(0, half.size() - 1), std::string("1").append(400, '0').append("e-700")};
  std::mt19937_64 random(1075);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random());
    digits = digits.substr(0, 1 + random() % digits.size()) + std::to_string(random()).substr(0, random() % 6);
    const int exponent = int(random() % 680) - 350;
    texts.push_back(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent));
  }
  char buffer[64];
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(random() >> 1);  // any finite or infinite magnitude, or a NaN
    if (value != value || value == kInf) continue;
    const int precision = 14 + int(random() % 11);
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    texts.emplace_back(buffer, written.ptr);
  }
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t odd = (random() >> 10) | (std::uint64_t(1) << 53) | 1;  // 54 bits: halfway between doubles
    texts.push_back(std::to_string(odd << (random() % 11)));
  }
  int mismatches = 0;
  for (const std::string &text : texts) {
    const double expected = NearestDouble(text);
    const double read = ReadNumber(text);
    if (std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(expected) && ++mismatches <= 20)
      ADD_FAILURE() << "\"" << text << "\" read " << read << ", nearest double " << expected;
  }
  EXPECT_EQ(mismatches, 0) << "of " << texts.size() << " texts";
}

struct ParseCase {
  std::string_view command;
  int count;
  std::string_view name;
  std::array<double, 10> values;  // the first `count` are read
};

TEST(CommandParser, SplitsAtSpacesAndTabsOnly) {
  const ParseCase kCases[] = {
      {"velocity 100 5", 2, "velocity", {100, 5}},
      {"velocity\t\t100 5", 2, "velocity", {100, 5}},
      {"  velocity  100 \t 5 \t", 2, "velocity", {100, 5}},
      {"hubble", 0, "hubble", {}},
      {"hubble 5\n", 1, "hubble", {5}},
      {"hubble\n", 0, "hubble\n", {}},
      {"hubble\n5", 0, "hubble\n5", {}},
      {"x 1\v2 \v3 \r\n", 3, "x", {1, 3, 0}},
      {"ohms_v 2A 50", 2, "ohms_v", {2, 50}},
      {"ohms_v abc 50", 2, "ohms_v", {0, 50}},
      {"velocity 1e3 -2.5e-1", 2, "velocity", {1000, -0.25}},
      {"Velocity 1", 1, "Velocity", {1}},
      {"a 1 2 3 4 5 6 7 8 9 10", 10, "a", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a 1 2 3 4 5 6 7 8 9 10 11 12", 10, "a", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const ParseCase &c : kCases) {
    char FormulaName[kFormulaNameSize];
    double ParamValues[kMaxParamValues];
    for (double &value : ParamValues) value = 42.0;
    ASSERT_EQ(ParseCommand(c.command, FormulaName, ParamValues), c.count) << "command: " << c.command;
    EXPECT_EQ(std::string_view(FormulaName), c.name) << "command: " << c.command;
    for (int i = 0; i < int(kMaxParamValues); ++i)
      EXPECT_EQ(ParamValues[i], i < c.count ? c.values[i] : 42.0) << "value " << i << " of: " << c.command;
  }
}

TEST(CommandParser, NoWordLeavesEverythingUntouched) {
  for (std::string_view command : {"", " ", "\t", " \t  \t"}) {
    char FormulaName[kFormulaNameSize] = "untouched";
    double ParamValues[kMaxParamValues] = {42.0};
    EXPECT_EQ(ParseCommand(command, FormulaName, ParamValues), -1);
    EXPECT_STREQ(FormulaName, "untouched");
    EXPECT_EQ(ParamValues[0], 42.0);
  }
}

TEST(CommandParser, NamesAreCutTo63Characters) {
  const std::string name = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij";
  char FormulaName[kFormulaNameSize];
  double ParamValues[kMaxParamValues];
  EXPECT_EQ(ParseCommand(name + " 1 2", FormulaName, ParamValues), 2);
  EXPECT_STREQ(FormulaName, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789a");
  EXPECT_EQ(ParamValues[1], 2.0);
  EXPECT_EQ(ParseCommand(name.substr(0, 63), FormulaName, ParamValues), 0);
  EXPECT_STREQ(FormulaName, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789a");
}

TEST(NumberGrammar, ValuesInCommands) {
  constexpr AnswerCase kCases[] = {
      {u"ohms_v 2A 50", u"Voltage = 100.000000 V"},
      {u"ohms_v abc 50", u"Voltage = 0.000000 V"},
      {u"ohms_v .5 5.", u"Voltage = 2.500000 V"},
      {u"velocity 1e3 -2.5e-1", u"Velocity = -4000.000000 m/s"},
      {u"ohms_v 1e 2", u"Voltage = 2.000000 V"},
      {u"ohms_v 0x10 2", u"Voltage = 0.000000 V"},
      {u"ohms_v inf 2", u"Voltage = 0.000000 V"},
      {u"ohms_v nan 2", u"Voltage = 0.000000 V"},
      {u"ohms_v 1e999 2", u"Voltage = inf V"},
      {u"ohms_v -1e999 2", u"Voltage = -inf V"},
      {u"ohms_v 1e-999 2", u"Voltage = 0.000000 V"},
      {u"ohms_v 1,5 2", u"Voltage = 2.000000 V"},
      {u"hubble 5\n", u"Recession Velocity = 1.100000e-17 m/s"},
      {u"ohms_v 2 50\r\n", u"Voltage = 100.000000 V"},
      {u"ohms_v\t2\t\t50\t", u"Voltage = 100.000000 V"},
      {u"  ohms_v   2   50", u"Voltage = 100.000000 V"},
      {u"hubble 123456789012345678901234567890", u"Recession Velocity = 2.716049e+11 m/s"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

}  // namespace
}  // namespace kestrum::test
