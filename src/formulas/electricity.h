// Electricity and magnetism: Ohm's law three ways, electrical power, Coulomb's
// law, electric field, capacitor energy, magnetic force, induced EMF and AC impedance.
#pragma once

#include <cmath>

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"

namespace kestrum::electricity {

namespace q = kestrum::quantity;

// Circuit and field quantities are computed here by stateless functions on doubles, in SI units.
// Each is bound at compile time to a row of the closing table, which gives its argument names,
// result format and quantities. Signs carry through the products and quotients, so a negative
// current or charge yields a signed result. Nothing is range-checked, and division by zero follows
// IEEE rules.
inline double ohms_v(double current, double resistance) { return current * resistance; }
// Zero resistance gives an infinity for a nonzero voltage and NaN for 0/0.
inline double ohms_i(double voltage, double resistance) { return voltage / resistance; }
inline double ohms_r(double voltage, double current) { return voltage / current; }
inline double power_elec(double voltage, double current) { return voltage * current; }
inline double coulombs_law(double charge1, double charge2, double distance) {
  // The sign tells the direction: positive for like charges, which repel, negative for unlike
  // ones. Two charges of 1e-6 C at 0.1 m give 1e-12 * 8.98755e9 / 0.01, about 0.899 N.
  return ((charge1 * charge2) * COULOMB_CONSTANT) / (distance * distance);
}
inline double electric_field(double force, double charge) { return force / charge; }
// The voltage enters squared, so its sign doesn't matter: 2e-6 F at 10 V or -10 V holds 1e-4 J.
inline double cap_energy(double capacitance, double voltage) { return ((capacitance * voltage) * voltage) * 0.5; }
// Velocity perpendicular to the field.
inline double magnetic_force(double charge, double velocity, double mag_field) {
  return (charge * velocity) * mag_field;
}
// Lenz's law: a rising current induces a negative EMF.
inline double inductance_emf(double inductance, double current_change, double time) {
  // current_change is the difference over the interval, not a rate; 4 A in 2 s through 0.5 H gives
  // -1 V. The negation comes last, so an unchanged current over a positive time yields negative
  // zero.
  return -((current_change / time) * inductance);
}
inline double ac_impedance(double resistance, double reactance) {
  // Inductive and capacitive reactance of equal size give the same magnitude: 3 with 4 or -4 gives
  // 5. The squares are formed directly, so an input above about 1.3e154 overflows to infinity.
  return std::sqrt((resistance * resistance) + (reactance * reactance));
}

// In the capacitor row the literal is split after \xBD because C is a hex digit and would
// otherwise be read as part of the escape. Reactance shares q::resistance, since both are measured
// in ohms.
inline constexpr FormulaEntry kRows[] = {
    Formula<ohms_v>("ohms_v", "current resistance", "Voltage = %.6f V",
                    "Ohm's Law Voltage", "Ohm's Law Voltage (V = IR)",
                    {{q::current, q::resistance}, q::voltage}),
    Formula<ohms_i>("ohms_i", "voltage resistance", "Current = %.6f A",
                    "Ohm's Law Current", "Ohm's Law Current (I = V/R)",
                    {{q::voltage, q::resistance}, q::current}),
    Formula<ohms_r>("ohms_r", "voltage current", "Resistance = %.6f ?",
                    "Ohm's Law Resistance", "Ohm's Law Resistance (R = V/I)",
                    {{q::voltage, q::current}, q::resistance}),
    Formula<power_elec>("power_elec", "voltage current", "Power = %.6f W",
                        "Electrical Power", "Electrical Power (P = VI)",
                        {{q::voltage, q::current}, q::power}),
    Formula<coulombs_law>("coulombs_law", "charge1 charge2 distance", "Force = %.6e N",
                          "Coulomb's Law", "Coulomb's Law",
                          {{q::charge, q::charge, q::distance}, q::force}),
    Formula<electric_field>("electric_field", "force charge", "Electric Field = %.6e N/C",
                            "Electric Field", "Electric Field (E = F/q)",
                            {{q::force, q::charge}, q::electric_field}),
    Formula<cap_energy>("cap_energy", "capacitance voltage", "Energy = %.6e J",
                        "Capacitor Energy", "Capacitor Energy (E = \xBD" "CV\xB2)",
                        {{q::capacitance, q::voltage}, q::energy}),
    Formula<magnetic_force>("magnetic_force", "charge velocity mag_field", "Magnetic Force = %.6e N",
                            "Magnetic Force", "Magnetic Force on Moving Charge",
                            {{q::charge, q::velocity, q::magnetic_field}, q::force}),
    Formula<inductance_emf>("inductance_emf", "inductance current_change time", "Induced EMF = %.6f V",
                            "Induced EMF", "Induced EMF in Inductor",
                            {{q::inductance, q::current, q::time}, q::voltage}),
    Formula<ac_impedance>("ac_impedance", "resistance reactance", "Impedance = %.6f ?",
                          "AC Impedance", "AC Circuit Impedance",
                          {{q::resistance, q::resistance}, q::resistance}),
};

}  // namespace kestrum::electricity
