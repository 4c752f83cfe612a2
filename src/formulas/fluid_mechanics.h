// Fluid mechanics: the Bernoulli sum, the Reynolds number, buoyancy, volume flow
// rate and hydrostatic (gauge) pressure.
#pragma once

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"

namespace kestrum::fluid_mechanics {

namespace q = kestrum::quantity;

// Dynamic term, then height term, then the static pressure.
inline double bernoulli(double pressure, double velocity, double height, double density) {
  // Half the density times the velocity squared, plus density, height and gravity, plus the
  // pressure. With pressure 0, velocity 2, height 0 and density 1000 it gives 4 * 1000 * 0.5 =
  // 2000. Keep the brackets: regrouping floating-point products can change the last bit of the
  // answer.
  return ((((velocity * velocity) * density) * 0.5) + ((height * density) * STANDARD_GRAVITY)) + pressure;
}
// Dynamic viscosity belongs here, since density is already a factor above the line; the units then
// cancel to a plain number.
inline double reynolds(double density, double velocity, double length, double viscosity) {
  return ((density * velocity) * length) / viscosity;
}
// The density is the fluid's, not the body's, and the body's own weight is not subtracted.
inline double buoyant_force(double fluid_density, double volume) { return (fluid_density * volume) * STANDARD_GRAVITY; }
inline double flow_rate(double area, double velocity) { return area * velocity; }
// Zero depth gives zero: pressure at the surface is not added, whereas bernoulli adds its pressure
// argument.
inline double pressure_depth(double density, double depth) { return (density * depth) * STANDARD_GRAVITY; }

// The value names, the quantities and the function's parameters must run in the same order. The
// parameters are all double, so the compiler cannot notice two of them swapped.
inline constexpr FormulaEntry kRows[] = {
    Formula<bernoulli>("bernoulli", "pressure velocity height density", "Total Energy per Unit Volume = %.6f Pa",
                       "Bernoulli's Equation", "Bernoulli's Equation",
                       {{q::pressure, q::velocity, q::length, q::density}, q::pressure}),
    Formula<reynolds>("reynolds", "density velocity length viscosity", "Reynolds Number = %.6f",
                      "Reynolds Number", "Reynolds Number",
                      {{q::density, q::velocity, q::length, q::viscosity}, q::number}),
    Formula<buoyant_force>("buoyant_force", "fluid_density volume", "Buoyant Force = %.6f N",
                           "Buoyant Force", "Buoyant Force (Archimedes' Principle)",
                           {{q::density, q::volume}, q::force}),
    Formula<flow_rate>("flow_rate", "area velocity", "Flow Rate = %.6f m\xB3/s",
                       {"Flow Rate", 44}, "Flow Rate (Q = Av)",
                       {{q::area, q::velocity}, q::flow_rate}),
    Formula<pressure_depth>("pressure_depth", "density depth", "Pressure = %.6f Pa",
                            {"Pressure at Depth", 44}, "Pressure at Depth",
                            {{q::density, q::length}, q::pressure}),
};

}  // namespace kestrum::fluid_mechanics
