// Physical constants, in SI units, as the formulas use them. PI is deliberately
// the eleven-decimal value: every result depends on it, bit for bit.
#pragma once

#include <string_view>

// The dimension test builds the formulas once more with the constants as
// variables, which it rescales with the units (tests/units); everywhere else
// they are constants the compiler folds.
#ifdef KESTRUM_RESCALABLE_CONSTANTS
#define KESTRUM_CONSTANT inline double
#else
#define KESTRUM_CONSTANT inline constexpr double
#endif

namespace kestrum {

KESTRUM_CONSTANT PI = 3.14159265359;
KESTRUM_CONSTANT STANDARD_GRAVITY = 9.80665;
KESTRUM_CONSTANT GRAVITATIONAL_CONSTANT = 6.6743e-11;
KESTRUM_CONSTANT SPEED_OF_LIGHT = 299792458.0;
KESTRUM_CONSTANT PLANCK_CONSTANT = 6.62607015e-34;
KESTRUM_CONSTANT GAS_CONSTANT = 8.314462618;
KESTRUM_CONSTANT STEFAN_BOLTZMANN_CONSTANT = 5.670374419e-08;
KESTRUM_CONSTANT BOHR_RADIUS = 5.29177210903e-11;
KESTRUM_CONSTANT RYDBERG_CONSTANT = 10973731.56816;
KESTRUM_CONSTANT HUBBLE_CONSTANT = 2.2e-18;

KESTRUM_CONSTANT DEG_TO_RAD = PI / 180.0;
KESTRUM_CONSTANT RAD_TO_DEG = 180.0 / PI;
KESTRUM_CONSTANT TWO_PI = 2.0 * PI;
KESTRUM_CONSTANT FOUR_PI_SQUARED = 4.0 * PI * PI;
KESTRUM_CONSTANT COULOMB_CONSTANT = 8987551787.997318;
KESTRUM_CONSTANT COMPTON_WAVELENGTH = 2.426310238683092e-12;
KESTRUM_CONSTANT SPEED_OF_LIGHT_SQUARED = SPEED_OF_LIGHT * SPEED_OF_LIGHT;
KESTRUM_CONSTANT INV_SPEED_OF_LIGHT_SQUARED = 1.0 / (SPEED_OF_LIGHT * SPEED_OF_LIGHT);
KESTRUM_CONSTANT TWO_G = 2.0 * GRAVITATIONAL_CONSTANT;

// Each constant's SI unit, read by the dimension test; a constant missing here
// keeps its number when the units are rescaled, and the formulas using it fail.
struct ConstantUnit {
  std::string_view name;
  decltype(&PI) value;
  std::string_view unit;
};
inline constexpr ConstantUnit kConstantUnits[] = {
    {"PI", &PI, "1"},
    {"STANDARD_GRAVITY", &STANDARD_GRAVITY, "m/s^2"},
    {"GRAVITATIONAL_CONSTANT", &GRAVITATIONAL_CONSTANT, "m^3/(kg*s^2)"},
    {"SPEED_OF_LIGHT", &SPEED_OF_LIGHT, "m/s"},
    {"PLANCK_CONSTANT", &PLANCK_CONSTANT, "J*s"},
    {"GAS_CONSTANT", &GAS_CONSTANT, "J/(mol*K)"},
    {"STEFAN_BOLTZMANN_CONSTANT", &STEFAN_BOLTZMANN_CONSTANT, "W/(m^2*K^4)"},
    {"BOHR_RADIUS", &BOHR_RADIUS, "m"},
    {"RYDBERG_CONSTANT", &RYDBERG_CONSTANT, "1/m"},
    {"HUBBLE_CONSTANT", &HUBBLE_CONSTANT, "1/s"},
    {"DEG_TO_RAD", &DEG_TO_RAD, "1"},
    {"RAD_TO_DEG", &RAD_TO_DEG, "1"},
    {"TWO_PI", &TWO_PI, "1"},
    {"FOUR_PI_SQUARED", &FOUR_PI_SQUARED, "1"},
    {"COULOMB_CONSTANT", &COULOMB_CONSTANT, "N*m^2/C^2"},
    {"COMPTON_WAVELENGTH", &COMPTON_WAVELENGTH, "m"},
    {"SPEED_OF_LIGHT_SQUARED", &SPEED_OF_LIGHT_SQUARED, "m^2/s^2"},
    {"INV_SPEED_OF_LIGHT_SQUARED", &INV_SPEED_OF_LIGHT_SQUARED, "s^2/m^2"},
    {"TWO_G", &TWO_G, "m^3/(kg*s^2)"},
};

}  // namespace kestrum

#undef KESTRUM_CONSTANT

#ifndef KESTRUM_RESCALABLE_CONSTANTS
// The derived values are computed once in double precision; each must be the
// double nearest to its published decimal.
static_assert(kestrum::DEG_TO_RAD == 0.017453292519944444);
static_assert(kestrum::RAD_TO_DEG == 57.29577951307855);
static_assert(kestrum::TWO_PI == 6.28318530718);
static_assert(kestrum::FOUR_PI_SQUARED == 39.47841760436263);
static_assert(kestrum::SPEED_OF_LIGHT_SQUARED == 8.987551787368176e+16);
static_assert(kestrum::INV_SPEED_OF_LIGHT_SQUARED == 1.1126500560536185e-17);
static_assert(kestrum::TWO_G == 1.33486e-10);
#endif
