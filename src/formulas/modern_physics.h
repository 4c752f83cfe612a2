// Modern physics: photon energy, de Broglie wavelength, mass-energy, the
// photoelectric effect, Compton scattering, Bohr radius, the Rydberg wavelength
// of hydrogen and radioactive decay.
#pragma once

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"
#include "formulas/elementary_functions.h"

namespace kestrum::modern_physics {

namespace q = kestrum::quantity;

// Results are tiny: 1e15 Hz gives about 6.6e-19 J. That is why the row prints with %.6e, where
// %.6f would show nothing but zeros.
inline double photon_energy(double frequency) { return frequency * PLANCK_CONSTANT; }
// Uses the classical momentum, mass times velocity, with no relativistic correction. If that
// product is zero the quotient is infinite.
inline double de_broglie(double mass, double velocity) { return PLANCK_CONSTANT / (mass * velocity); }
// The squared speed of light is a constant of its own, which leaves a single multiplication and a
// single rounding here.
inline double mass_energy(double mass) { return mass * SPEED_OF_LIGHT_SQUARED; }
// The arguments come in the opposite order to the subtraction: work function 2 and photon energy 5
// give 3. A photon energy below the work function gives a negative number, returned as it is.
inline double photoelectric(double work_function, double photon_energy) { return photon_energy - work_function; }
inline double compton(double wavelength, double angle_degrees) {
  // The cosine takes radians. At 0 degrees the shift is zero and the wavelength comes back
  // unchanged; at 90 it grows by about one Compton wavelength and at 180 by two, the largest
  // shift.
  const double theta = angle_degrees * DEG_TO_RAD;
  return ((1.0 - maths::Cos(theta)) * COMPTON_WAVELENGTH) + wavelength;
}
// Grows with the square: 1 gives the constant itself, 2 gives four times it. Nothing here requires
// a whole number.
inline double bohr_radius(double quantum_number) { return (quantum_number * quantum_number) * BOHR_RADIUS; }
// Emission from n_initial down to n_final gives a positive wavelength.
inline double rydberg(double n_initial, double n_final) {
  // From 3 down to 2 the bracket is 1/4 - 1/9 = 5/36, so the result is 36 / (5 *
  // RYDBERG_CONSTANT). Equal levels make the bracket zero and the result infinite; a rise to a
  // higher level makes it negative.
  return 1.0 / (((1.0 / (n_final * n_final)) - (1.0 / (n_initial * n_initial))) * RYDBERG_CONSTANT);
}
// Expects the decay constant, not a half-life, and in the inverse of the time's unit. At time zero
// the exponential is 1 and the initial amount comes back; a constant of 0.5 over a time of 2
// leaves about 0.368 of it.
inline double radioactive_decay(double initial_amount, double decay_constant, double time) {
  return maths::Exp(-(decay_constant * time)) * initial_amount;
}

// The two values of photoelectric share one quantity, as do those of rydberg, so a check of units
// cannot tell if they are swapped. Their order here has to be kept by hand.
inline constexpr FormulaEntry kRows[] = {
    Formula<photon_energy>("photon_energy", "frequency", "Photon Energy = %.6e J",
                           "Photon Energy", "Photon Energy (E = hf)",
                           {{q::frequency}, q::energy}),
    Formula<de_broglie>("de_broglie", "mass velocity", "de Broglie Wavelength = %.6e m",
                        "de Broglie Wavelength", "de Broglie Wavelength",
                        {{q::mass, q::velocity}, q::wavelength}),
    Formula<mass_energy>("mass_energy", "mass", "Energy = %.6e J",
                         "Einstein E=mc\xB2", "Einstein's Mass-Energy Equivalence (E = mc\xB2)",
                         {{q::mass}, q::energy}),
    Formula<photoelectric>("photoelectric", "work_function photon_energy", "Kinetic Energy = %.6e J",
                           {"Photoelectric Effect", 44}, "Photoelectric Effect",
                           {{q::energy, q::energy}, q::energy}),
    Formula<compton>("compton", "wavelength angle_degrees", "Final Wavelength = %.6e m",
                     "Compton Scattering", "Compton Scattering",
                     {{q::wavelength, q::angle_in_degrees}, q::wavelength}),
    Formula<bohr_radius>("bohr_radius", "quantum_number", "Radius = %.6e m",
                         "Bohr Radius", "Bohr Model Radius",
                         {{q::quantum_number}, q::length}),
    Formula<rydberg>("rydberg", "n_initial n_final", "Wavelength = %.6e m",
                     "Rydberg Formula", "Rydberg Formula for Hydrogen",
                     {{q::quantum_number, q::quantum_number}, q::wavelength}),
    Formula<radioactive_decay>("radioactive_decay", "initial_amount decay_constant time", "Remaining Amount = %.6e",
                               "Decay", "Radioactive Decay Law",
                               {{q::amount, q::decay_constant, q::time}, q::amount}),
};

}  // namespace kestrum::modern_physics
