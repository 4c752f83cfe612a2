/*
 * Reads unit expressions and numbers with a unit attached, and converts between a typed unit and
 * the unit a quantity is kept in. A recursive-descent parser reduces a text to a power of ten, a
 * remaining factor, a dimension and a temperature scale. The power of ten stays apart from the
 * factor, so that a value can take it up as a decimal exponent before the number is rounded to a
 * double. Values are converted on the way in and results on the way out, both after the dimensions
 * have been compared. Refusals travel as text inside the returned structs.
 */
#include "units/unit_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "evaluator/command_parser.h"
#include "evaluator/number_reader.h"

namespace kestrum::units {
namespace {

// Bounds that keep every step of the arithmetic below in range: a dimension's
// exponents fit an int8_t and a factor stays a finite, non-zero double.
constexpr int kLargestExponent = 60;
constexpr int kLargestPowerOfTen = 300;
constexpr int kDeepestNesting = 8;

constexpr std::string_view kMiddleDot = "\u00B7", kDotOperator = "\u22C5", kSuperscriptMinus = "\u207B",
                           kSuperscriptPlus = "\u207A";
// The index is the digit's value. The code points are not consecutive (1, 2 and 3 lie apart from
// the rest), so the spellings are listed, and each is matched as a whole UTF-8 sequence.
constexpr std::array<std::string_view, 10> kSuperscriptDigits = {
    "\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074", "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Optimal string alignment distance, case-sensitive (units are: "mA" is not
// "MA"), over three rolling rows.
std::size_t Distance(std::string_view a, std::string_view b) {
  constexpr std::size_t kMost = kLongestUnit + 1;
  // Texts longer than kLongestUnit would overrun the rows; they count as kMost apart instead.
  if (a.size() >= kMost || b.size() >= kMost) return kMost;
  std::array<std::size_t, kMost + 1> before{}, previous{}, current{};
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + std::size_t{a[i - 1] != b[j - 1]}});
      // Two neighbours swapped count as one edit, taken from the row two back: for "Hz" and "zH"
      // the last cell is before[0] + 1 = 1, where replacements alone would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, before[j - 2] + 1);
      current[j] = best;
    }
    before = previous;
    previous = current;
  }
  return previous[b.size()];
}

// The known spelling fewest edits from `word`, at most one edit for each
// three characters (one for a word of two), or empty: a single letter is an
// edit away from too many units to guess.
std::string NearestSpelling(std::string_view word) {
  std::string best;
  // One more than the edits allowed, as the tests below are strict: a word of two bytes gives 2
  // and so allows one edit, one of six gives 3, and a single byte gives 1, which only an exact
  // match would beat.
  std::size_t fewest = (word.size() < 2 ? 0 : std::max<std::size_t>(1, word.size() / 3)) + 1;
  std::array<char, kLongestUnit> spelling;
  auto consider = [&](std::string_view prefix, std::string_view symbol) {
    const std::size_t size = prefix.size() + symbol.size();
    const std::size_t apart = size > word.size() ? size - word.size() : word.size() - size;
    // The difference in length is the least number of edits possible, so hopeless candidates are
    // skipped before the copy and the distance table; the size test keeps the copy inside
    // `spelling`.
    if (apart >= fewest || size > spelling.size()) return;
    std::copy(symbol.begin(), symbol.end(), std::copy(prefix.begin(), prefix.end(), spelling.begin()));
    const std::string_view candidate(spelling.data(), size);
    const std::size_t edits = Distance(word, candidate);
    if (edits < fewest) {
      fewest = edits;
      best = candidate;
    }
  };
  for (const NamedUnit &unit : NamedUnits()) consider({}, unit.symbol);
  for (const Prefix &prefix : Prefixes())
    for (const NamedUnit &unit : NamedUnits())
      if (unit.takes_prefix) consider(prefix.symbol, unit.symbol);
  return best;
}

// Runs after each product, quotient and power. Two operands within bounds can reach at most 120 in
// an exponent of their product, which int8_t still holds, so testing a product after it is formed
// is early enough. A factor that underflowed to zero is refused because a later division may need
// it.
bool WithinBounds(const Unit &unit) {
  if (std::abs(unit.power_of_ten) > kLargestPowerOfTen) return false;
  if (!std::isfinite(unit.factor) || unit.factor == 0) return false;
  for (const std::int8_t e : unit.dimension.exponent)
    if (std::abs(e) > kLargestExponent) return false;
  return true;
}

// The result is marked Absolute without a look at the operands' scales; callers refuse a
// temperature scale first.
Unit Times(const Unit &a, const Unit &b) {
  return {a.power_of_ten + b.power_of_ten, a.factor * b.factor, a.dimension * b.dimension, Scale::Absolute};
}
Unit Over(const Unit &a, const Unit &b) {
  return {a.power_of_ten - b.power_of_ten, a.factor / b.factor, a.dimension / b.dimension, Scale::Absolute};
}
Unit Power(const Unit &unit, int n) {
  double factor = 1;
  for (int i = 0; i < std::abs(n); ++i) factor *= unit.factor;
  if (n < 0) factor = 1 / factor;
  return {unit.power_of_ten * n, factor, unit.dimension.Power(n), Scale::Absolute};
}

// Recursive descent over the expression grammar:
//   expression := factor ((('*' | '.' | U+00B7 | U+22C5) | '/') factor)*
//   factor     := ('(' expression ')' | '1' | symbol) power?
//   power      := '^' [+-]? digits | superscript minus or plus? superscript digits
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  UnitReading Read() {
    if (text_.size() > kLongestUnit)
      return Refuse("the unit '" + std::string(text_.substr(0, 16)) + "...' is longer than " +
                    std::to_string(kLongestUnit) + " bytes");
    Unit unit;
    if (!Expression(unit)) return {false, {}, error_};
    // Expression stops without an error at the first thing that is not an operator, so leftovers
    // such as the ')' in "m)" or the digit in "m2" are caught here.
    if (at_ != text_.size()) return Refuse("cannot read the unit '" + std::string(text_) + "'");
    return {true, unit, {}};
  }

 private:
  UnitReading Refuse(std::string why) { return {false, {}, std::move(why)}; }
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  bool Take(std::string_view what) {
    if (text_.substr(at_).starts_with(what)) {
      at_ += what.size();
      return true;
    }
    return false;
  }
  bool AtEnd() const { return at_ == text_.size(); }

  // Operators have equal rank and group from the left: "J/kg/K" divides twice, and "a/b*c" is
  // (a/b)*c.
  bool Expression(Unit &unit) {
    if (!Factor(unit)) return false;
    for (;;) {
      const bool divide = Take("/");
      if (!divide && !Take("*") && !Take(".") && !Take(kMiddleDot) && !Take(kDotOperator)) return true;
      Unit next;
      if (!Factor(next)) return false;
      if (unit.scale != Scale::Absolute || next.scale != Scale::Absolute)
        return Fail("a temperature on a scale cannot be combined with other units");
      unit = divide ? Over(unit, next) : Times(unit, next);
      if (!WithinBounds(unit)) return Fail("the unit '" + std::string(text_) + "' is out of range");
    }
  }

  // In "10" the 1 is consumed before the digit after it is seen; Symbol then starts at the 0,
  // finds an empty spelling and refuses the text.
  bool Factor(Unit &unit) {
    if (Take("(")) {
      if (++depth_ > kDeepestNesting) return Fail("the unit '" + std::string(text_) + "' is nested too deeply");
      if (!Expression(unit)) return false;
      --depth_;
      if (!Take(")")) return Fail("a '(' in the unit '" + std::string(text_) + "' is not closed");
    } else if (Take("1") && (AtEnd() || !IsAsciiDigit(text_[at_]))) {
      unit = Unit{};  // a plain number's unit, as in "1" and "1/s"
    } else if (!Symbol(unit)) {
      return false;
    }
    int n = 1;
    if (!Exponent(n)) return false;
    if (n != 1) {
      if (unit.scale != Scale::Absolute) return Fail("a temperature on a scale cannot be raised to a power");
      unit = Power(unit, n);
      if (!WithinBounds(unit)) return Fail("the unit '" + std::string(text_) + "' is out of range");
    }
    return true;
  }

  // Leaves `n` alone when there is no power. In "s^-2" the sign and digits after the caret give
  // -2, and `start` lets an error quote the power as written, sign included.
  bool Exponent(int &n) {
    const std::size_t start = at_;
    if (Take("^")) {
      const bool negative = Take("-");
      if (!negative) Take("+");
      const std::size_t digits = at_;
      while (!AtEnd() && IsAsciiDigit(text_[at_])) ++at_;
      if (at_ == digits) return Fail("a '^' in the unit '" + std::string(text_) + "' has no power after it");
      return Bounded(text_.substr(digits, at_ - digits), negative, start, n);
    }
    const bool negative = Take(kSuperscriptMinus);
    if (!negative) Take(kSuperscriptPlus);
    std::string digits;
    for (bool more = true; more;) {
      more = false;
      for (std::size_t d = 0; d < kSuperscriptDigits.size(); ++d)
        if (Take(kSuperscriptDigits[d])) {
          digits += static_cast<char>('0' + d);
          more = true;
          break;
        }
    }
    if (digits.empty()) {
      if (at_ != start) return Fail("a superscript sign in the unit '" + std::string(text_) + "' has no power after it");
      return true;
    }
    return Bounded(digits, negative, start, n);
  }

  bool Bounded(std::string_view digits, bool negative, std::size_t start, int &n) {
    const std::string_view written = text_.substr(start, at_ - start);
    // Leading zeros are allowed, but a second significant digit is refused before the sum below,
    // which therefore cannot overflow however many digits were typed: "003" passes on as 3, "12"
    // does not.
    if (digits.size() > 1 && digits.find_first_not_of('0') != std::string_view::npos &&
        digits.substr(digits.find_first_not_of('0')).size() > 1)
      return Fail("the power '" + std::string(written) + "' is out of range (at most " +
                  std::to_string(kLargestPower) + ")");
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    if (value > kLargestPower)
      return Fail("the power '" + std::string(written) + "' is out of range (at most " +
                  std::to_string(kLargestPower) + ")");
    n = negative ? -value : value;
    return true;
  }

  // A unit's spelling runs to the next operator, parenthesis, power or digit.
  bool Symbol(Unit &unit) {
    const std::size_t start = at_;
    while (!AtEnd()) {
      const std::string_view rest = text_.substr(at_);
      const char c = rest.front();
      if (c == '*' || c == '.' || c == '/' || c == '(' || c == ')' || c == '^' || c == '+' || c == '-' ||
          IsAsciiDigit(c) || rest.starts_with(kMiddleDot) || rest.starts_with(kDotOperator) ||
          rest.starts_with(kSuperscriptMinus) || rest.starts_with(kSuperscriptPlus))
        break;
      bool superscript = false;
      for (const std::string_view digit : kSuperscriptDigits) superscript = superscript || rest.starts_with(digit);
      if (superscript) break;
      // One byte at a time is enough: no UTF-8 sequence tested above can match from the middle of
      // another character.
      ++at_;
    }
    const std::string_view symbol = text_.substr(start, at_ - start);
    if (symbol.empty()) return Fail("cannot read the unit '" + std::string(text_) + "'");
    // A full spelling is tried before any prefix is split off, so a unit that also reads as prefix
    // plus unit keeps its own meaning.
    if (const NamedUnit *named = FindNamedUnit(symbol)) {
      unit = {named->power_of_ten, named->factor, named->dimension, named->scale};
      return true;
    }
    for (const Prefix &prefix : Prefixes()) {
      if (symbol.size() <= prefix.symbol.size() || !symbol.starts_with(prefix.symbol)) continue;
      const NamedUnit *named = FindNamedUnit(symbol.substr(prefix.symbol.size()));
      // A prefix without a fitting unit behind it does not end the search, as one prefix can begin
      // another ("d" and "da").
      if (named && named->takes_prefix) {
        unit = {named->power_of_ten + prefix.power_of_ten, named->factor, named->dimension, named->scale};
        return true;
      }
    }
    std::string why = "unknown unit '" + std::string(symbol) + "'";
    if (const std::string nearest = NearestSpelling(symbol); !nearest.empty()) why += "; did you mean '" + nearest + "'?";
    return Fail(std::move(why));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  std::string error_;
};

// The library's own reading of a decimal text, so that a value with a unit is
// rounded exactly as the same number typed bare.
double ReadDecimal(std::string_view text) {
  CommandTokens tokens;
  tokens.Add("value");
  tokens.Add(text);
  double values[kMaxParamValues];
  ReadValues(tokens, values);
  return values[0];
}

// The length of the decimal number `token` starts with, in the library's
// grammar ([sign] digits [. digits] [e|E [sign] digits], a mantissa digit at
// least), and where its exponent part starts (token.size() when it has none).
struct DecimalPrefix {
  std::size_t length = 0;
  std::size_t exponent_at = 0;
};
// An e counts as an exponent only with a digit behind it: "1.5e3V" gives length 5 and exponent_at
// 3, but in "5eV" the number is "5" and "eV" is left as the unit.
DecimalPrefix ScanDecimal(std::string_view token) {
  std::size_t at = 0;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < token.size() && IsAsciiDigit(token[at])) ++at, ++digits;
  if (at < token.size() && token[at] == '.') {
    ++at;
    while (at < token.size() && IsAsciiDigit(token[at])) ++at, ++digits;
  }
  if (digits == 0) return {};
  const std::size_t mantissa_end = at;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    std::size_t e = at + 1;
    if (e < token.size() && (token[e] == '+' || token[e] == '-')) ++e;
    const std::size_t first_digit = e;
    while (e < token.size() && IsAsciiDigit(token[e])) ++e;
    if (e > first_digit) return {e, mantissa_end};
  }
  return {mantissa_end, mantissa_end};
}

// The decimal `mantissa` × 10^(written exponent + shift), read by the library.
double ReadShifted(std::string_view mantissa, std::string_view exponent_part, int shift) {
  // A written exponent far past any double's range saturates; the shift, at
  // most a few hundred, cannot then carry it back into range.
  long long exponent = 0;
  if (!exponent_part.empty()) {
    // Index 0 is the 'e' itself. ScanDecimal has made sure that a digit follows it, after a sign
    // or not, so index 1 exists.
    std::size_t at = 1;
    const bool negative = exponent_part[at] == '-';
    if (exponent_part[at] == '-' || exponent_part[at] == '+') ++at;
    for (; at < exponent_part.size(); ++at)
      exponent = std::min<long long>(exponent * 10 + (exponent_part[at] - '0'), 100000000);
    if (negative) exponent = -exponent;
  }
  // The shift is added to the exponent in the text, so the number is rounded once: "2.5" shifted
  // by -3 is read as "2.5e-3", not as 2.5 divided by 1000.
  return ReadDecimal(std::string(mantissa) + "e" + std::to_string(exponent + shift));
}

double PowerOfTen(int n) {
  double p = 1;
  for (int i = 0; i < std::abs(n); ++i) p *= 10;  // exact up to 10^22, which the units stay within
  return p;
}

std::string Article(std::string_view noun) {
  return !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos ? "an " : "a ";
}

}  // namespace

UnitReading ReadUnit(std::string_view text) { return Parser(text).Read(); }

ValueReading ReadValue(std::string_view token, const Quantity &quantity, std::string_view formula) {
  const DecimalPrefix number = ScanDecimal(token);
  // A bare number, or a token that does not start with one, is left to the library as typed.
  if (number.length == 0 || number.length == token.size()) return {ValueReading::Outcome::Number, 0, {}};
  const std::string prefix = std::string(formula) + ": ";
  const UnitReading typed = ReadUnit(token.substr(number.length));
  if (!typed.ok) return {ValueReading::Outcome::Refused, 0, std::string(token) + ": " + typed.error};
  const UnitReading target = ReadUnit(quantity.unit);
  if (!target.ok || typed.unit.dimension != target.unit.dimension)
    return {ValueReading::Outcome::Refused, 0,
            prefix + std::string(token) + " is not " + Article(quantity.name) + std::string(quantity.name) + " (" +
                std::string(quantity.unit) + ")"};
  const std::string_view mantissa = token.substr(0, number.exponent_at);
  const std::string_view exponent = token.substr(number.exponent_at, number.length - number.exponent_at);
  if (typed.unit.scale != Scale::Absolute) {
    // A difference has no zero point, so converting one from a scale by adding the offset would be
    // wrong.
    if (quantity.temperature_difference)
      return {ValueReading::Outcome::Refused, 0,
              prefix + std::string(token) + " is on a temperature scale; a temperature difference takes K"};
    const double reading = ReadShifted(mantissa, exponent, 0);
    // 25 on the Celsius scale gives 298.15; 32 on the other one gives 491.67 * 5 / 9 = 273.15. The
    // result is kelvin as it stands, without the target's power or factor.
    const double kelvin =
        typed.unit.scale == Scale::Celsius ? reading + 273.15 : ((reading + 459.67) * 5) / 9;
    return {ValueReading::Outcome::Value, kelvin, {}};
  }
  double value = ReadShifted(mantissa, exponent, typed.unit.power_of_ten - target.unit.power_of_ten);
  if (typed.unit.factor != target.unit.factor) value *= typed.unit.factor / target.unit.factor;
  return {ValueReading::Outcome::Value, value, {}};
}

ResultConversion ConvertResult(const Quantity &quantity, std::string_view to, std::string_view formula) {
  const UnitReading source = ReadUnit(quantity.unit);
  const UnitReading target = ReadUnit(to);
  if (!target.ok) return {false, 0, 1, std::string(to) + ": " + target.error};
  // A result cannot be asked for on a temperature scale, since the conversion returned here holds
  // only a power and a factor, with no room for an offset.
  if (!source.ok || source.unit.dimension != target.unit.dimension || target.unit.scale != Scale::Absolute)
    return {false, 0, 1,
            std::string(formula) + ": " + std::string(to) + " is not a unit of " +
                std::string(quantity.name) + " (" + std::string(quantity.unit) + ")"};
  return {true, source.unit.power_of_ten - target.unit.power_of_ten, source.unit.factor / target.unit.factor, {}};
}

// Large powers go in steps of 22: for n = 30 the value is multiplied by 10^22 and then by 10^8.
double ApplyConversion(double value, const ResultConversion &conversion) {
  // Dividing by an exact power of ten rounds once; multiplying by an inexact
  // 10^-n would round twice.
  int n = conversion.power_of_ten;
  while (n > 22) value *= PowerOfTen(22), n -= 22;
  while (n < -22) value /= PowerOfTen(22), n += 22;
  value = n >= 0 ? value * PowerOfTen(n) : value / PowerOfTen(-n);
  return conversion.factor == 1 ? value : value * conversion.factor;
}

std::string NumberText(double value) {
  // The library reads "inf" as 0: an infinity goes as a decimal too large for a double.
  if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
  // Without a precision, to_chars writes the shortest text that reads back as the same double, at
  // most 24 characters, so the buffer cannot be too small.
  std::array<char, 32> text;
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), written.ptr);
}

}  // namespace kestrum::units
