// Reading units and values with units: "2mA", "50k\u03A9" or "50kohm",
// "36km/h", "9.81m/s^2", "300K", "25degC". A layer of its own, for the tool
// and the bindings; the library's entry point never reads units.
#pragma once

#include <string>
#include <string_view>

#include "evaluator/quantity.h"
#include "units/dimension.h"
#include "units/unit_table.h"

namespace kestrum::units {

// A unit expression's size in the coherent SI unit of its dimension,
// 10^power_of_ten × factor, or a temperature on a scale.
struct Unit {
  int power_of_ten = 0;
  double factor = 1;
  Dimension dimension;
  Scale scale = Scale::Absolute;
};

// The most bytes of a unit expression, and the largest |n| of "^n".
inline constexpr std::size_t kLongestUnit = 64;
inline constexpr int kLargestPower = 9;

struct UnitReading {
  bool ok;
  Unit unit;
  std::string error;  // why not, for a user, when !ok
};

// Reads a unit expression: units with an SI prefix where they take one, joined
// by '*', '.', U+00B7 or '/' (read left to right; parentheses group), each
// raised to an integer power by "^n" or superscript digits.
UnitReading ReadUnit(std::string_view text);

struct ValueReading {
  enum class Outcome { Number, Value, Refused };
  Outcome outcome;
  double value;        // for Value: in the quantity's unit
  std::string error;   // for Refused: the whole message
};

// Reads one command value typed for `quantity`. A token that is not a decimal
// number followed directly by a unit is left to the library as it stands
// (Outcome::Number): a bare number is the SI value, as without units. A value
// in a unit of the quantity's dimension is converted to the quantity's unit:
// a power of ten moves the decimal exponent, so that "2mA" is the double of
// 0.002 exactly; any other factor is one multiplication after reading. The
// `formula` word only names the command in messages.
ValueReading ReadValue(std::string_view token, const Quantity &quantity, std::string_view formula);

// The conversion of a result of `quantity` into the unit expression `to`:
// value × 10^power_of_ten × factor. Refused when the dimensions differ or `to`
// is a temperature on a scale; `formula` names the command in the message.
struct ResultConversion {
  bool ok;
  int power_of_ten;
  double factor;
  std::string error;
};
ResultConversion ConvertResult(const Quantity &quantity, std::string_view to, std::string_view formula);
double ApplyConversion(double value, const ResultConversion &conversion);

// The text of a double that reads back as the same double, for the library.
std::string NumberText(double value);

}  // namespace kestrum::units
