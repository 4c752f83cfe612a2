// Astronomy: escape and orbital velocity, the Kepler quantity of an orbit, the
// Schwarzschild radius and Hubble recession velocity.
#pragma once

#include <cmath>

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"

namespace kestrum::astronomy {

namespace q = kestrum::quantity;

// Plain functions on doubles in SI units do the arithmetic, and the table of rows at the end hands
// each one to Formula as a template argument. They keep no state and can be called in any order.
// Arguments aren't checked: a zero radius with positive mass gives infinity, a negative ratio NaN.
inline double escape_vel(double mass, double radius) { return std::sqrt((mass / radius) * TWO_G); }
// Smaller than escape_vel by a factor √2: 5.972e24 kg at 6.371e6 m gives about 7910 m/s against
// 11186.
inline double orbital_vel(double mass, double radius) { return std::sqrt((mass / radius) * GRAVITATIONAL_CONSTANT); }
// 4π²a³/T², the product G·M of the central body.
inline double kepler_third(double period, double semi_major_axis) {
  // Squaring drops the period's sign; the grouping fixes how the result rounds.
  return (((semi_major_axis * semi_major_axis) * semi_major_axis) * FOUR_PI_SQUARED) / (period * period);
}
// Multiplies by the inverse of c², never divides by c².
inline double schwarzschild(double mass) { return (mass * TWO_G) * INV_SPEED_OF_LIGHT_SQUARED; }
// Linear without a cap, so 2e26 m gives 4.4e8 m/s, above SPEED_OF_LIGHT.
inline double hubble(double distance) { return distance * HUBBLE_CONSTANT; }

// Names and quantities follow the function's parameter order, with the result's quantity last.
inline constexpr FormulaEntry kRows[] = {
    Formula<escape_vel>("escape_vel", "mass radius", "Escape Velocity = %.6f m/s",
                        {"Escape Velocity", 44}, "Escape Velocity",
                        {{q::mass, q::distance}, q::velocity}),
    Formula<orbital_vel>("orbital_vel", "mass radius", "Orbital Velocity = %.6f m/s",
                         {"Orbital Velocity", 44}, "Orbital Velocity",
                         {{q::mass, q::distance}, q::velocity}),
    Formula<kepler_third>("kepler_third", "period semi_major_axis", "Kepler Constant = %.6e m\xB3/s\xB2",
                          {"Kepler's Third Law", 44}, "Kepler's Third Law",
                          {{q::time, q::length}, q::gravitational_parameter}),
    Formula<schwarzschild>("schwarzschild", "mass", "Schwarzschild Radius = %.6e m",
                           {"Schwarzschild Radius", 44}, "Schwarzschild Radius",
                           {{q::mass}, q::length}),
    Formula<hubble>("hubble", "distance", "Recession Velocity = %.6e m/s",
                    {"Hubble's Law", 44}, "Hubble's Law",
                    {{q::distance}, q::velocity}),
};

}  // namespace kestrum::astronomy
