// The quantities the formulas take and give, each with the SI unit its number
// is in. A row names one for each of its values and one for its result; the
// dimension test checks each row's units against its formula.
#pragma once

#include "evaluator/quantity.h"

namespace kestrum::quantity {

// Plain numbers: counts, ratios, indices.
inline constexpr Quantity number{"number", "1"};
// Used for both the initial and the remaining amount in radioactive decay: the answer is in
// whatever the caller counted in.
inline constexpr Quantity amount{"amount", "1"};
inline constexpr Quantity quantum_number{"quantum number", "1"};
inline constexpr Quantity diffraction_order{"diffraction order", "1"};
inline constexpr Quantity refractive_index{"refractive index", "1"};
// A fraction, not a percentage: thermodynamics multiplies it by 100 separately for display.
inline constexpr Quantity efficiency{"efficiency", "1"};

// Space and time.
inline constexpr Quantity length{"length", "m"};
// The same unit as length under another name, so swapping the two alters the description but not
// the dimensions.
inline constexpr Quantity distance{"distance", "m"};
inline constexpr Quantity area{"area", "m\u00B2"};
inline constexpr Quantity volume{"volume", "m\u00B3"};
inline constexpr Quantity time{"time", "s"};
// Has the same dimension as decay_constant, 1/s, so units alone cannot tell them apart.
inline constexpr Quantity frequency{"frequency", "Hz"};
inline constexpr Quantity angle{"angle", "rad"};
// Shares its name with the quantity in radians and differs by unit. It suits formulas that convert
// degrees themselves, such as compton and snells_law; angular_velocity does not convert, so its
// row uses the one in radians.
inline constexpr Quantity angle_in_degrees{"angle", "\u00B0"};
inline constexpr Quantity angular_velocity{"angular velocity", "rad/s"};
inline constexpr Quantity wavelength{"wavelength", "m"};
inline constexpr Quantity decay_constant{"decay constant", "1/s"};

// Mechanics.
inline constexpr Quantity mass{"mass", "kg"};
inline constexpr Quantity velocity{"velocity", "m/s"};
inline constexpr Quantity acceleration{"acceleration", "m/s\u00B2"};
inline constexpr Quantity force{"force", "N"};
inline constexpr Quantity energy{"energy", "J"};
inline constexpr Quantity power{"power", "W"};
inline constexpr Quantity momentum{"momentum", "kg\u00B7m/s"};
// Dimensionally equal to energy, as 1 J is 1 N·m; the separate entry keeps the two apart in name
// and unit.
inline constexpr Quantity torque{"torque", "N\u00B7m"};
inline constexpr Quantity moment_of_inertia{"moment of inertia", "kg\u00B7m\u00B2"};
inline constexpr Quantity spring_constant{"spring constant", "N/m"};
inline constexpr Quantity gravitational_parameter{"gravitational parameter", "m\u00B3/s\u00B2"};

// Heat.
inline constexpr Quantity amount_of_substance{"amount of substance", "mol"};
// An absolute temperature, which ratios and fourth powers such as those in carnot_eff and
// stefan_boltzmann depend on.
inline constexpr Quantity temperature{"temperature", "K"};
// The one entry here with a third value. A difference has no zero point to shift: a step of 10
// degrees Celsius is 10 K, while a reading of 10 degrees Celsius is 283.15 K.
inline constexpr Quantity temperature_difference{"temperature difference", "K", true};
inline constexpr Quantity specific_heat_capacity{"specific heat capacity", "J/(kg\u00B7K)"};
inline constexpr Quantity expansion_coefficient{"thermal expansion coefficient", "1/K"};
inline constexpr Quantity thermal_conductivity{"thermal conductivity", "W/(m\u00B7K)"};

// Fluids.
inline constexpr Quantity pressure{"pressure", "Pa"};
inline constexpr Quantity density{"density", "kg/m\u00B3"};
// Not the kinematic viscosity, which is in m²/s and already has the density divided out.
inline constexpr Quantity viscosity{"dynamic viscosity", "Pa\u00B7s"};
inline constexpr Quantity flow_rate{"volume flow rate", "m\u00B3/s"};

// Electricity and magnetism.
inline constexpr Quantity current{"current", "A"};
inline constexpr Quantity voltage{"voltage", "V"};
inline constexpr Quantity resistance{"resistance", "\u03A9"};
inline constexpr Quantity charge{"charge", "C"};
// N/C is the same unit as V/m.
inline constexpr Quantity electric_field{"electric field", "N/C"};
inline constexpr Quantity capacitance{"capacitance", "F"};
inline constexpr Quantity magnetic_field{"magnetic flux density", "T"};
inline constexpr Quantity inductance{"inductance", "H"};

}  // namespace kestrum::quantity
