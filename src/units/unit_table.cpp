#include "units/unit_table.h"

#include <array>

namespace kestrum::units {
namespace {

// Exponents of metre, kilogram, second, ampere, kelvin, mole, candela, radian.
constexpr Dimension D(int m, int kg = 0, int s = 0, int A = 0, int K = 0, int mol = 0, int cd = 0, int rad = 0) {
  Dimension d;
  const int exponents[kBaseCount] = {m, kg, s, A, K, mol, cd, rad};
  for (std::size_t i = 0; i < kBaseCount; ++i) d.exponent[i] = static_cast<std::int8_t>(exponents[i]);
  return d;
}

constexpr Dimension kOne = D(0);
constexpr Dimension kLength = D(1), kMass = D(0, 1), kTime = D(0, 0, 1), kCurrent = D(0, 0, 0, 1);
constexpr Dimension kTemperature = D(0, 0, 0, 0, 1), kAmount = D(0, 0, 0, 0, 0, 1);
constexpr Dimension kLuminousIntensity = D(0, 0, 0, 0, 0, 0, 1), kAngle = D(0, 0, 0, 0, 0, 0, 0, 1);
constexpr Dimension kForce = D(1, 1, -2), kEnergy = D(2, 1, -2), kPower = D(2, 1, -3);
constexpr Dimension kPressure = D(-1, 1, -2), kCharge = D(0, 0, 1, 1), kVoltage = D(2, 1, -3, -1);
constexpr Dimension kResistance = D(2, 1, -3, -2);

// Full-precision pi for the angle units: a unit conversion, not a formula's constant.
constexpr double kPi = 3.141592653589793;

constexpr std::array kPrefixes = {
    Prefix{"da", 1},   // the one two-letter prefix, tried before "d"
    Prefix{"q", -30}, Prefix{"r", -27}, Prefix{"y", -24}, Prefix{"z", -21}, Prefix{"a", -18},
    Prefix{"f", -15}, Prefix{"p", -12}, Prefix{"n", -9},  Prefix{"\u00B5", -6}, Prefix{"\u03BC", -6},
    Prefix{"u", -6},  Prefix{"m", -3},  Prefix{"c", -2},  Prefix{"d", -1},  Prefix{"h", 2},
    Prefix{"k", 3},   Prefix{"M", 6},   Prefix{"G", 9},   Prefix{"T", 12},  Prefix{"P", 15},
    Prefix{"E", 18},  Prefix{"Z", 21},  Prefix{"Y", 24},  Prefix{"R", 27},  Prefix{"Q", 30},
};

constexpr std::array kUnits = {
    // The SI base units; the kilogram is the gram with its prefix, so that
    // prefixes apply to "g".
    NamedUnit{"m", 0, 1, kLength, true},
    NamedUnit{"g", -3, 1, kMass, true},
    NamedUnit{"s", 0, 1, kTime, true},
    NamedUnit{"A", 0, 1, kCurrent, true},
    NamedUnit{"K", 0, 1, kTemperature, true},
    NamedUnit{"mol", 0, 1, kAmount, true},
    NamedUnit{"cd", 0, 1, kLuminousIntensity, true},
    // Named derived units.
    NamedUnit{"rad", 0, 1, kAngle, true},
    NamedUnit{"sr", 0, 1, D(0, 0, 0, 0, 0, 0, 0, 2), true},
    NamedUnit{"Hz", 0, 1, D(0, 0, -1), true},
    NamedUnit{"N", 0, 1, kForce, true},
    NamedUnit{"Pa", 0, 1, kPressure, true},
    NamedUnit{"J", 0, 1, kEnergy, true},
    NamedUnit{"W", 0, 1, kPower, true},
    NamedUnit{"C", 0, 1, kCharge, true},
    NamedUnit{"V", 0, 1, kVoltage, true},
    NamedUnit{"F", 0, 1, kCharge / kVoltage, true},
    NamedUnit{"\u03A9", 0, 1, kResistance, true},  // Greek capital omega
    NamedUnit{"\u2126", 0, 1, kResistance, true},  // the ohm sign
    NamedUnit{"ohm", 0, 1, kResistance, true},
    NamedUnit{"S", 0, 1, kOne / kResistance, true},
    NamedUnit{"Wb", 0, 1, kVoltage * kTime, true},
    NamedUnit{"T", 0, 1, kVoltage * kTime / D(2), true},
    NamedUnit{"H", 0, 1, kVoltage * kTime / kCurrent, true},
    NamedUnit{"lm", 0, 1, kLuminousIntensity * D(0, 0, 0, 0, 0, 0, 0, 2), true},
    NamedUnit{"lx", 0, 1, kLuminousIntensity * D(-2, 0, 0, 0, 0, 0, 0, 2), true},
    NamedUnit{"Bq", 0, 1, D(0, 0, -1), true},
    NamedUnit{"Gy", 0, 1, D(2, 0, -2), true},
    NamedUnit{"Sv", 0, 1, D(2, 0, -2), true},
    NamedUnit{"kat", 0, 1, D(0, 0, -1, 0, 0, 1), true},
    // Others people type. Powers of ten stay exact; the rest are one factor.
    NamedUnit{"L", -3, 1, D(3), true},
    NamedUnit{"l", -3, 1, D(3), true},
    NamedUnit{"t", 3, 1, kMass, true},  // the tonne
    NamedUnit{"bar", 5, 1, kPressure, true},
    NamedUnit{"eV", 0, 1.602176634e-19, kEnergy, true},
    NamedUnit{"min", 0, 60, kTime, false},
    NamedUnit{"h", 0, 3600, kTime, false},
    NamedUnit{"d", 0, 86400, kTime, false},
    NamedUnit{"yr", 0, 31557600, kTime, true},  // the Julian year, 365.25 days; Myr and Gyr
    NamedUnit{"mph", 0, 0.44704, D(1, 0, -1), false},
    NamedUnit{"atm", 0, 101325, kPressure, false},
    NamedUnit{"au", 0, 149597870700, kLength, false},
    NamedUnit{"ly", 0, 9460730472580800, kLength, true},  // the Julian year at the speed of light
    NamedUnit{"pc", 0, 3.0856775814913673e16, kLength, true},  // 648000/pi astronomical units; kpc, Mpc
    NamedUnit{"deg", 0, kPi / 180, kAngle, false},
    NamedUnit{"\u00B0", 0, kPi / 180, kAngle, false},
    // Temperatures on a scale: whole units only.
    NamedUnit{"degC", 0, 1, kTemperature, false, Scale::Celsius},
    NamedUnit{"\u00B0C", 0, 1, kTemperature, false, Scale::Celsius},
    NamedUnit{"\u2103", 0, 1, kTemperature, false, Scale::Celsius},
    NamedUnit{"degF", 0, 1, kTemperature, false, Scale::Fahrenheit},
    NamedUnit{"\u00B0F", 0, 1, kTemperature, false, Scale::Fahrenheit},
    NamedUnit{"\u2109", 0, 1, kTemperature, false, Scale::Fahrenheit},
};

}  // namespace

std::span<const Prefix> Prefixes() { return kPrefixes; }
std::span<const NamedUnit> NamedUnits() { return kUnits; }
const NamedUnit *FindNamedUnit(std::string_view symbol) {
  for (const NamedUnit &unit : kUnits)
    if (unit.symbol == symbol) return &unit;
  return nullptr;
}

}  // namespace kestrum::units
