#include "evaluator/number_reader.h"

#include <charconv>
#include <limits>
#include <system_error>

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

}  // namespace

double ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;

  const std::size_t start = i;
  std::size_t mantissa_digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++mantissa_digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++mantissa_digits;
  if (mantissa_digits == 0) return 0.0;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }

  const std::string_view number = text.substr(start, i - start);
  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  (void)end;
  if (error == std::errc::result_out_of_range) magnitude = OutOfRange(number);
  return negative ? -magnitude : magnitude;
}

}  // namespace kestrum
