// The units the reader knows: the SI prefixes, the SI base and named derived
// units with their ASCII spellings, and a short table of others people type.
// Every spelling is UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "units/dimension.h"

namespace kestrum::units {

// A temperature on a scale whose zero is not absolute zero: read only as a
// whole unit, and only for an absolute temperature.
enum class Scale : std::uint8_t { Absolute, Celsius, Fahrenheit };

// One spelling of a unit. Its size in the coherent SI unit of its dimension is
// 10^power_of_ten × factor: a power of ten is applied to a value's decimal
// exponent, exactly; a factor other than 1 costs a multiplication.
struct NamedUnit {
  std::string_view symbol;
  int power_of_ten;
  double factor;
  Dimension dimension;
  bool takes_prefix;
  Scale scale = Scale::Absolute;
};

struct Prefix {
  std::string_view symbol;
  int power_of_ten;
};

// A prefix and a unit that takes one are written together ("km"). Every
// spelling reads one way: no whole unit, and no other prefix and unit, is
// spelt the same (the unit tests check this).
std::span<const Prefix> Prefixes();
std::span<const NamedUnit> NamedUnits();

// The unit spelled exactly `symbol`, or null.
const NamedUnit *FindNamedUnit(std::string_view symbol);

}  // namespace kestrum::units
