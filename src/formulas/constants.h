// Physical constants, in SI units, as the formulas use them. PI is deliberately
// the eleven-decimal value: every result depends on it, bit for bit.
#pragma once

namespace kestrum {

inline constexpr double PI = 3.14159265359;
inline constexpr double STANDARD_GRAVITY = 9.80665;
inline constexpr double GRAVITATIONAL_CONSTANT = 6.6743e-11;
inline constexpr double SPEED_OF_LIGHT = 299792458.0;
inline constexpr double PLANCK_CONSTANT = 6.62607015e-34;
inline constexpr double GAS_CONSTANT = 8.314462618;
inline constexpr double STEFAN_BOLTZMANN_CONSTANT = 5.670374419e-08;
inline constexpr double BOHR_RADIUS = 5.29177210903e-11;
inline constexpr double RYDBERG_CONSTANT = 10973731.56816;
inline constexpr double HUBBLE_CONSTANT = 2.2e-18;

inline constexpr double DEG_TO_RAD = PI / 180.0;
inline constexpr double RAD_TO_DEG = 180.0 / PI;
inline constexpr double TWO_PI = 2.0 * PI;
inline constexpr double FOUR_PI_SQUARED = 4.0 * PI * PI;
inline constexpr double COULOMB_CONSTANT = 8987551787.997318;
inline constexpr double COMPTON_WAVELENGTH = 2.426310238683092e-12;
inline constexpr double SPEED_OF_LIGHT_SQUARED = SPEED_OF_LIGHT * SPEED_OF_LIGHT;
inline constexpr double INV_SPEED_OF_LIGHT_SQUARED = 1.0 / (SPEED_OF_LIGHT * SPEED_OF_LIGHT);
inline constexpr double TWO_G = 2.0 * GRAVITATIONAL_CONSTANT;

}  // namespace kestrum

// The derived values are computed once in double precision; each must be the
// double nearest to its published decimal.
static_assert(kestrum::DEG_TO_RAD == 0.017453292519944444);
static_assert(kestrum::RAD_TO_DEG == 57.29577951307855);
static_assert(kestrum::TWO_PI == 6.28318530718);
static_assert(kestrum::FOUR_PI_SQUARED == 39.47841760436263);
static_assert(kestrum::SPEED_OF_LIGHT_SQUARED == 8.987551787368176e+16);
static_assert(kestrum::INV_SPEED_OF_LIGHT_SQUARED == 1.1126500560536185e-17);
static_assert(kestrum::TWO_G == 1.33486e-10);
