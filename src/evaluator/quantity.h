// What a formula's value or result is: the quantity's name and the SI unit its
// number is in. The unit is a unit expression in UTF-8 ("m/s\u00B2",
// "J/(kg\u00B7K)", "\u00B0"), which the unit reader (units/) reads and the
// dimension test checks against the formula; the library itself never reads it.
#pragma once

#include <string_view>

namespace kestrum {

struct Quantity {
  std::string_view name;
  std::string_view unit;
  // A temperature difference, which only kelvin may give, unlike an absolute
  // temperature, which a scale such as degC may.
  bool temperature_difference = false;
};

}  // namespace kestrum
