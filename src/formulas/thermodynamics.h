// Thermodynamics: ideal-gas pressure, specific heat, linear expansion, Carnot
// efficiency, radiated power and conducted heat. Temperatures are taken as given.
#pragma once

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"
#include "formulas/elementary_functions.h"

namespace kestrum::thermodynamics {

namespace q = kestrum::quantity;

// The gas constant enters second, between moles and temperature.
inline double ideal_gas(double moles, double temperature, double volume) {
  // The temperature must be absolute: 2 moles at 300 K in 2 cubic metres give 300 times the gas
  // constant.
  return ((moles * GAS_CONSTANT) * temperature) / volume;
}
// Heat given off and a falling temperature are both negative, and the signs cancel. A zero change
// in temperature makes the divisor zero.
inline double heat_capacity(double heat, double mass, double temp_change) { return heat / (mass * temp_change); }
// Returns the change, not the new length: 2 m with a coefficient of 1e-5 and a rise of 50 K gives
// 0.001 m. Cooling gives a negative change.
inline double thermal_expansion(double length, double alpha, double temp_change) {
  return (length * alpha) * temp_change;
}
// With 400 K and 300 K the result is 1 - 0.75 = 0.25. The ratio has meaning on an absolute scale
// alone, and equal temperatures give 0.
inline double carnot_eff(double hot_temp, double cold_temp) { return 1.0 - (cold_temp / hot_temp); }
// Not a formula of its own: it is the second function of the carnot_eff row, whose format has two
// numbers. An efficiency of 0.25 reads as 0.250000 (25.00%).
inline double percentage(double efficiency) { return efficiency * 100.0; }
// pow, not repeated multiplication: the two differ in the last bit.
inline double stefan_boltzmann(double temperature, double area) {
  // Doubling the temperature multiplies the power by 16. There is no emissivity factor, so this is
  // a black body's radiation, and nothing is taken off for heat absorbed from the surroundings.
  return (maths::Pow4(temperature) * area) * STEFAN_BOLTZMANN_CONSTANT;
}
// Finds the temperature gradient first, then scales it by conductivity and area: a difference of
// 20 over thickness 0.5 is 40, times k of 2 is 80, times area 3 is 240. The parameters come in a
// different order from that of the calculation.
inline double heat_conduction(double k, double area, double temp_diff, double thickness) {
  return ((temp_diff / thickness) * k) * area;
}

// The doubled percent sign in the carnot_eff format prints one literal percent sign. Changes in
// temperature use temperature_difference, while absolute readings use temperature; mixing them up
// would still pass as kelvin.
inline constexpr FormulaEntry kRows[] = {
    Formula<ideal_gas>("ideal_gas", "moles temperature volume", "Pressure = %.6f Pa",
                       "Ideal Gas Pressure", "Ideal Gas Law (PV = nRT)",
                       {{q::amount_of_substance, q::temperature, q::volume}, q::pressure}),
    Formula<heat_capacity>("heat_capacity", "heat mass temp_change", "Specific Heat Capacity = %.6f J/(kg?K)",
                           "Specific Heat Capacity", "Specific Heat Capacity",
                           {{q::energy, q::mass, q::temperature_difference}, q::specific_heat_capacity}),
    Formula<thermal_expansion>("thermal_expansion", "length alpha temp_change", "Length Change = %.6e m",
                               "Thermal Expansion", "Linear Thermal Expansion",
                               {{q::length, q::expansion_coefficient, q::temperature_difference}, q::length}),
    Formula<carnot_eff, percentage>("carnot_eff", "hot_temp cold_temp", "Carnot Efficiency = %.6f (%.2f%%)",
                                    {"Carnot Efficiency", 44}, "Carnot Engine Efficiency",
                                    {{q::temperature, q::temperature}, q::efficiency}),
    Formula<stefan_boltzmann>("stefan_boltzmann", "temperature area", "Power Radiated = %.6e W",
                              "Stefan-Boltzmann Law", "Stefan-Boltzmann Law",
                              {{q::temperature, q::area}, q::power}),
    Formula<heat_conduction>("heat_conduction", "k area temp_diff thickness", "Heat Transfer Rate = %.6f W",
                             "Heat Conduction", "Heat Conduction (Fourier's Law)",
                             {{q::thermal_conductivity, q::area, q::temperature_difference, q::length}, q::power}),
};

}  // namespace kestrum::thermodynamics
