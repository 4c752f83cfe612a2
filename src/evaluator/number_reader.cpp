#include "evaluator/number_reader.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "evaluator/decimal_to_double.h"

namespace kestrum {

namespace {

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars leaves the value unset when the magnitude is out of range. The
// decimal exponent of the first significant digit tells overflow from underflow.
double OutOfRange(std::string_view digits) {
  long long exponent = 0;  // position of the first nonzero digit relative to the point
  bool seen_point = false;
  bool significant = false;
  std::size_t i = 0;
  for (; i < digits.size() && (IsDigit(digits[i]) || digits[i] == '.'); ++i) {
    if (digits[i] == '.') {
      seen_point = true;
    } else if (!significant) {
      if (digits[i] != '0') {
        significant = true;
        if (!seen_point) exponent = 1;
      } else if (seen_point) {
        --exponent;
      }
    } else if (!seen_point) {
      ++exponent;
    }
  }
  if (i < digits.size()) {  // the exponent part, saturated far beyond any double's range
    ++i;
    const bool negative = digits[i] == '-';
    if (digits[i] == '+' || digits[i] == '-') ++i;
    long long written = 0;
    for (; i < digits.size(); ++i) written = written < 100000 ? written * 10 + (digits[i] - '0') : written;
    exponent += negative ? -written : written;
  }
  return exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;  // 5^22 still fits in a double's 53 bits
// One rounding per operation: no wider intermediate (as x87 arithmetic keeps)
// that would round twice.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double at each step");
// And that one rounding is to nearest, ties to even, as from_chars rounds
// whatever the floating-point environment says. Round to nearest is the
// default mode, which nothing in the library changes; a host that sets another
// one with fesetround would see this path differ from from_chars in the last bit.
static_assert(std::numeric_limits<double>::round_style == std::round_to_nearest,
              "the fast path's one rounding must be to nearest");

// Clinger's fast path for a value whose digits were read already: `count`
// digits making the integer `digits` (wrapped when too long), `after_point`
// of them after the point. The one rounding the loop below would make.
[[gnu::always_inline]] inline bool ReadPlainValue(std::uint64_t digits, std::uint32_t count, std::uint32_t after_point,
                                                  double &magnitude) {
  if (count > 19 || digits > (std::uint64_t(1) << 53)) return false;
  magnitude = after_point == 0 ? double(digits) : double(digits) / kExactPowersOfTen[after_point];
  return true;
}

// Clinger's fast path, for everyday values: at most 19 digits that as an integer
// are at most 2^53, scaled by at most 10^22. The integer and the power are both
// exact doubles, so their product or quotient, rounded once to nearest, is the
// nearest double to the text, as from_chars would read it, at a fraction of its
// cost. False for anything else, which from_chars reads.
[[gnu::always_inline]] inline bool ReadClingerFastPath(const char *cursor, const char *end, double &magnitude) {
  std::uint64_t digits = 0;  // wraps when too long, which `count` detects
  int count = 0;
  int exponent = 0;
  // The digits before and after the point in one loop, the point a step of
  // it: one unpredictable loop exit a value, not two, as values of every
  // length come.
  int after_point = 0;  // 1 once the point has been read
  for (; cursor < end; ++cursor) {
    const unsigned digit = unsigned(*cursor - '0');
    if (digit < 10) {
      digits = digits * 10 + digit;
      ++count;
      exponent -= after_point;
    } else if (*cursor == '.' && after_point == 0) {
      after_point = 1;
    } else {
      break;
    }
  }
  if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
    const char *at = cursor + 1;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+')) ++at;
    int written = 0;  // saturated: a long exponent only has to stay out of range
    for (; at < end && IsDigit(*at); ++at) written = written < 1000 ? written * 10 + (*at - '0') : written;
    exponent += negative ? -written : written;
  }
  if (count > 19 || digits > (std::uint64_t(1) << 53)) return false;
  if (digits == 0) {
    magnitude = 0.0;
    return true;
  }
  if (exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
  magnitude = exponent < 0 ? double(digits) / kExactPowersOfTen[-exponent] : double(digits) * kExactPowersOfTen[exponent];
  return true;
}

#if defined(__MINGW32__) && defined(__i386__)
extern "C" double __mingw_strtod(const char *text, char **end);

// MinGW's C++ library for i686 was built for x87 arithmetic, so its from_chars
// reads through the C runtime's strtod, which misrounds some decimals. The
// MinGW runtime's own strtod (gdtoa) rounds exactly, but reads the locale's
// decimal point: it is given the digits as an integer with an exponent instead
// ("12.5e3" as "125e2"), which no locale reads differently. False when the
// digits do not fit the buffer, for from_chars to read.
bool ReadWithMingwStrtod(const char *cursor, const char *end, double &magnitude) {
  char text[640];
  constexpr std::size_t kMostDigits = sizeof text - 16;  // room for "e-" and the exponent
  std::size_t length = 0;
  long long exponent = 0;
  for (; cursor < end && IsDigit(*cursor); ++cursor) {
    if (length == kMostDigits) return false;
    text[length++] = *cursor;
  }
  if (cursor < end && *cursor == '.')
    for (++cursor; cursor < end && IsDigit(*cursor); ++cursor, --exponent) {
      if (length == kMostDigits) return false;
      text[length++] = *cursor;
    }
  exponent += ReadExponentPart(cursor, end);
  text[length++] = 'e';
  const std::to_chars_result written = std::to_chars(text + length, text + sizeof text - 1, exponent);
  *written.ptr = '\0';
  magnitude = __mingw_strtod(text, nullptr);
  return true;
}
#endif

// The magnitudes the fast path leaves: by the Eisel-Lemire method, or where it
// cannot decide, by the library. Out of line and returned by value: the readers
// write their result through a pointer, and a local whose address is taken
// would give ReadValues, and so every command, a stack canary under
// -fstack-protector-strong; here only these values pay it.
[[gnu::noinline]] double ReadMagnitudeSlowly(const char *cursor, const char *end) {
  double magnitude = 0.0;
  if (ReadNearestDouble(cursor, end, magnitude)) return magnitude;
#if defined(__MINGW32__) && defined(__i386__)
  if (ReadWithMingwStrtod(cursor, end, magnitude)) return magnitude;
#endif
  const auto [stop, error] = std::from_chars(cursor, end, magnitude);
  if (error == std::errc::result_out_of_range) magnitude = OutOfRange(std::string_view(cursor, std::size_t(stop - cursor)));
  return magnitude;
}

// The magnitude at `cursor`, which starts with a mantissa digit: from_chars then
// reads exactly the longest prefix of the grammar, never "inf", "nan" or a sign.
// Inlined into both callers: a call more per value is a measurable share of a
// whole command's work.
[[gnu::always_inline]] inline double ReadMagnitude(const char *cursor, const char *end) {
  double magnitude = 0.0;
  if (ReadClingerFastPath(cursor, end, magnitude)) return magnitude;
  return ReadMagnitudeSlowly(cursor, end);
}

// One value, inlined into the values loop below so that a command's values
// cost one call, not one per value.
[[gnu::always_inline]] inline double ReadOne(std::string_view text) {
  const char *cursor = text.data();
  const char *const end = cursor + text.size();
  if (cursor < end && IsDigit(*cursor)) return ReadMagnitude(cursor, end);  // most values: no space, no sign

  while (cursor < end && IsSpace(*cursor)) ++cursor;
  const bool negative = cursor < end && *cursor == '-';
  if (cursor < end && (*cursor == '-' || *cursor == '+')) ++cursor;
  const bool number = cursor < end && (IsDigit(*cursor) || (*cursor == '.' && end - cursor > 1 && IsDigit(cursor[1])));
  if (!number) return 0.0;
  const double magnitude = ReadMagnitude(cursor, end);
  return negative ? -magnitude : magnitude;
}

}  // namespace

int ReadValues(const CommandTokens &tokens, double (&ParamValues)[kMaxParamValues]) {
  int count = 0;
  for (std::size_t i = 1; i < tokens.count; ++i) {
    const CommandTokens::PlainValue &plain = tokens.plain[i];
    double value;
    if (((tokens.plain_values >> i) & 1) != 0 && ReadPlainValue(plain.digits, plain.count, plain.after_point, value))
      ParamValues[count++] = value;
    else
      ParamValues[count++] = ReadOne(tokens[i]);
  }
  return count;
}

}  // namespace kestrum
