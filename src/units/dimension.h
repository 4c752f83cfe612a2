// The dimension of a quantity: its exponents of the SI base units, with the
// plane angle kept as a base of its own so that a reader can tell an angle
// from a plain number (SI counts both as dimensionless).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrum::units {

enum class Base : std::uint8_t { Metre, Kilogram, Second, Ampere, Kelvin, Mole, Candela, Radian };
inline constexpr std::size_t kBaseCount = 8;

struct Dimension {
  std::array<std::int8_t, kBaseCount> exponent{};

  static constexpr Dimension Of(Base base) {
    Dimension d;
    d.exponent[static_cast<std::size_t>(base)] = 1;
    return d;
  }
  constexpr int operator[](Base base) const { return exponent[static_cast<std::size_t>(base)]; }
  constexpr bool Dimensionless() const { return *this == Dimension{}; }

  friend constexpr Dimension operator*(Dimension a, Dimension b) {
    for (std::size_t i = 0; i < kBaseCount; ++i) a.exponent[i] = static_cast<std::int8_t>(a.exponent[i] + b.exponent[i]);
    return a;
  }
  friend constexpr Dimension operator/(Dimension a, Dimension b) {
    for (std::size_t i = 0; i < kBaseCount; ++i) a.exponent[i] = static_cast<std::int8_t>(a.exponent[i] - b.exponent[i]);
    return a;
  }
  // Callers keep |power| and the exponents small (the reader bounds both), so nothing overflows.
  constexpr Dimension Power(int power) const {
    Dimension d = *this;
    for (std::int8_t &e : d.exponent) e = static_cast<std::int8_t>(e * power);
    return d;
  }
  friend constexpr bool operator==(const Dimension &, const Dimension &) = default;
};

}  // namespace kestrum::units
