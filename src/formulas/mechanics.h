// Mechanics: kinematics, force, energy, momentum, work and power, circular and
// rotational motion, and the period of a mass on a spring.
#pragma once

#include <cmath>

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"

namespace kestrum::mechanics {

namespace q = kestrum::quantity;

// Nothing is checked before the division: under IEEE arithmetic a zero time gives an infinity, or
// NaN when the distance is zero too. The other quotients in this namespace behave alike.
inline double velocity(double distance, double time) { return distance / time; }
// Takes the change in velocity already worked out, not a start and an end velocity.
inline double acceleration(double velocity_change, double time) { return velocity_change / time; }
inline double force_ma(double mass, double acceleration) { return mass * acceleration; }
// Multiplying by the velocity twice drops its sign, so direction does not matter. Mass 2 and
// velocity 3 go 6, 18, then 9.
inline double kinetic_energy(double mass, double velocity) { return ((mass * velocity) * velocity) * 0.5; }
// Height counts from whatever level the caller chose as zero; below it the height and the energy
// are negative.
inline double potential_energy(double mass, double height) { return (mass * height) * STANDARD_GRAVITY; }
// Linear in velocity, so unlike kinetic_energy it keeps the velocity's sign.
inline double momentum(double mass, double velocity) { return mass * velocity; }
// No angle is taken, so the force must be the part that acts along the distance.
inline double work(double force, double distance) { return force * distance; }
// An average over the whole time; work_done is in joules, the unit in which the row of work gives
// its result.
inline double power_work(double work_done, double time) { return work_done / time; }
// A frequency of 0.5 Hz gives a period of 2 s.
inline double period_freq(double frequency) { return 1.0 / frequency; }
// Divides by the radius first, then multiplies by mass and by velocity again. Mass 2, velocity 3
// and radius 1.5 go 2, 4, then 12. Computing the square first is equal on paper but may round
// differently.
inline double centripetal_force(double mass, double velocity, double radius) {
  return ((velocity / radius) * mass) * velocity;
}
// The angle is divided as given: no unit conversion, whatever the unit says.
inline double angular_velocity(double angle, double time) { return angle / time; }
// The same product as work, but its row gives the result as a torque in N·m rather than an energy
// in J. The distance is the lever arm, at right angles to the force.
inline double torque(double force, double distance) { return force * distance; }
// A solid disk about its axis.
inline double moment_inertia(double mass, double radius) { return ((mass * radius) * radius) * 0.5; }
// Mass 4 and spring constant 1 give a root of 2, so two full turns of TWO_PI. A negative quotient
// makes the root NaN. IEEE 754 requires square roots to be correctly rounded, so std::sqrt does
// not bring in the differences between C libraries that the maths functions are there to avoid.
inline double harmonic_period(double mass, double spring_constant) {
  return std::sqrt(mass / spring_constant) * TWO_PI;
}

// Inside this namespace a bare velocity, acceleration, momentum or torque is the function above,
// so the quantities need their q:: prefix. Superscripts and the half sign are single-byte escapes;
// a \x escape swallows all hex digits that follow it, so text starting with 0-9 or a-f right after
// one needs a split string literal.
inline constexpr FormulaEntry kRows[] = {
    Formula<velocity>("velocity", "distance time", "Velocity = %.6f m/s",
                      {"Velocity (v = d/t)", 44}, "Velocity (v = d/t)",
                      {{q::distance, q::time}, q::velocity}),
    Formula<acceleration>("acceleration", "velocity_change time", "Acceleration = %.6f m/s\xB2",
                          {"Acceleration (a = ?v/t)", 44}, "Acceleration (a = ?v/t)",
                          {{q::velocity, q::time}, q::acceleration}),
    Formula<force_ma>("force_ma", "mass acceleration", "Force = %.6f N",
                      "Force (F = ma)", "Force (F = ma)",
                      {{q::mass, q::acceleration}, q::force}),
    Formula<kinetic_energy>("kinetic_energy", "mass velocity", "Kinetic Energy = %.6f J",
                            "Kinetic Energy (KE = \xBDmv\xB2)", "Kinetic Energy (KE = \xBDmv\xB2)",
                            {{q::mass, q::velocity}, q::energy}),
    Formula<potential_energy>("potential_energy", "mass height", "Potential Energy = %.6f J",
                              "Potential Energy (PE = mgh)", "Gravitational Potential Energy (PE = mgh)",
                              {{q::mass, q::length}, q::energy}),
    Formula<momentum>("momentum", "mass velocity", "Momentum = %.6f kg?m/s",
                      "Momentum (p = mv)", "Momentum (p = mv)",
                      {{q::mass, q::velocity}, q::momentum}),
    Formula<work>("work", "force distance", "Work = %.6f J",
                  "Work (W = Fd)", "Work (W = Fd)",
                  {{q::force, q::distance}, q::energy}),
    Formula<power_work>("power_work", "work_done time", "Power = %.6f W",
                        "Power (P = W/t)", "Power (P = W/t)",
                        {{q::energy, q::time}, q::power}),
    Formula<period_freq>("period_freq", "frequency", "Period = %.6f s",
                         "Period (T = 1/f)", "Period from Frequency (T = 1/f)",
                         {{q::frequency}, q::time}),
    Formula<centripetal_force>("centripetal_force", "mass velocity radius", "Centripetal Force = %.6f N",
                               {"Centripetal Force", 42}, "Centripetal Force (Fc = mv\xB2/r)",
                               {{q::mass, q::velocity, q::length}, q::force}),
    Formula<angular_velocity>("angular_velocity", "angle time", "Angular Velocity = %.6f rad/s",
                              "Angular Velocity", "Angular Velocity (? = ?/t)",
                              {{q::angle, q::time}, q::angular_velocity}),
    Formula<torque>("torque", "force distance", "Torque = %.6f N?m",
                    "Torque", "Torque (? = rF)",
                    {{q::force, q::distance}, q::torque}),
    Formula<moment_inertia>("moment_inertia", "mass radius", "Moment of Inertia = %.6f kg?m\xB2",
                            "Moment of Inertia (disk)", "Moment of Inertia (disk)",
                            {{q::mass, q::length}, q::moment_of_inertia}),
    Formula<harmonic_period>("harmonic_period", "mass spring_constant", "Period = %.6f s",
                             "SHM Period", "Simple Harmonic Motion Period",
                             {{q::mass, q::spring_constant}, q::time}),
};

}  // namespace kestrum::mechanics
