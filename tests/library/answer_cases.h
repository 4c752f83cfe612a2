// Commands and the exact answers they must get, in one table by category, each
// worked out by hand from the formula in its written grouping with the
// published constants, never printed by the build: everyday values, division
// by zero, NaN, negative zero, results whose grouping matters, and a wrong
// number of values. Every formula needs at least one result here (a test
// names any row without one); a new formula's cases go under its category.
#pragma once

#include <string_view>

namespace kestrum::test {

// Both members are views that own nothing, so they must refer to text that outlives the case, as
// the string literals of the table do. A view promises no terminator to code that takes a pointer,
// which is why a caller that needs one copies the command into a string first. The expected text
// is the entire answer, with label, sign, decimals and unit, so a change in formatting breaks a
// case just as a change in value does.
struct AnswerCase {
  std::u16string_view command;
  std::u16string_view expected;
};

// The formula word of a case: its command up to the first space.
constexpr std::u16string_view WordOf(const AnswerCase &c) { return c.command.substr(0, c.command.find(u' ')); }
// Tells the rows with a wrong number of values from those with a result. The test is on the exact
// prefix, including capital letter, colon and space: "Usage: velocity distance time" gives true,
// while "Velocity = nan m/s" gives false, so inf and nan rows count as results. The wording of the
// usage answers and this prefix have to change together.
constexpr bool IsUsage(const AnswerCase &c) { return c.expected.starts_with(u"Usage: "); }

// The order of values matters in many rows: photoelectric 2 3 is 3 - 2 = 1, and swapping them
// gives -1. Bernoulli 100 2 3 1 adds 100, 0.5 * 1 * 2² = 2 and 1 * 9.80665 * 3 = 29.41995 to get
// 131.419950. Compton at 180 degrees adds twice the 2.426310e-12 seen at 90, since 1 - cos goes
// from 1 to 2. Six decimals are fixed in some rows and exponential in others, and a fixed row
// turns exponential for huge results, as doppler 1e300 shows. The array's size is deduced, so a
// row can be added under any category.
inline constexpr AnswerCase kAnswerCases[] = {
    // Mechanics
    {u"velocity 100 5", u"Velocity = 20.000000 m/s"},
    {u"velocity 1 3", u"Velocity = 0.333333 m/s"},
    {u"velocity -7.5 2", u"Velocity = -3.750000 m/s"},
    {u"velocity 100 0", u"Velocity = inf m/s"},
    {u"velocity -100 0", u"Velocity = -inf m/s"},
    {u"velocity 0 0", u"Velocity = nan m/s"},  // a negative NaN on x86
    {u"velocity -0 5", u"Velocity = -0.000000 m/s"},
    {u"acceleration 20 4", u"Acceleration = 5.000000 m/s²"},
    {u"acceleration 9.81 -3", u"Acceleration = -3.270000 m/s²"},
    {u"force_ma 5 9.8", u"Force = 49.000000 N"},
    {u"force_ma 0.001 0.001", u"Force = 0.000001 N"},
    {u"kinetic_energy 10 30", u"Kinetic Energy = 4500.000000 J"},
    {u"kinetic_energy 0.145 40.2", u"Kinetic Energy = 117.162900 J"},
    {u"potential_energy 1 1", u"Potential Energy = 9.806650 J"},
    {u"potential_energy 70 3.5", u"Potential Energy = 2402.629250 J"},
    {u"momentum 3 4", u"Momentum = 12.000000 kg?m/s"},
    {u"momentum 1500 -27.8", u"Momentum = -41700.000000 kg?m/s"},
    {u"work 10 2.5", u"Work = 25.000000 J"},
    {u"power_work 1000 3", u"Power = 333.333333 W"},
    {u"period_freq 4", u"Period = 0.250000 s"},
    {u"period_freq 0", u"Period = inf s"},
    {u"period_freq -0", u"Period = -inf s"},
    {u"centripetal_force 2 3 1.5", u"Centripetal Force = 12.000000 N"},
    {u"centripetal_force 1200 25 80", u"Centripetal Force = 9375.000000 N"},
    {u"angular_velocity 6.28318 2", u"Angular Velocity = 3.141590 rad/s"},
    {u"angular_velocity 90 0", u"Angular Velocity = inf rad/s"},
    {u"torque 10 0.5", u"Torque = 5.000000 N?m"},
    {u"moment_inertia 2 3", u"Moment of Inertia = 9.000000 kg?m²"},
    {u"harmonic_period 1 4", u"Period = 3.141593 s"},
    {u"harmonic_period 0.5 20", u"Period = 0.993459 s"},
    {u"harmonic_period 1 -4", u"Period = nan s"},
    // PI has eleven decimals: full precision would print 31415926.535898
    {u"harmonic_period 1e14 4", u"Period = 31415926.535900 s"},
    // dividing before multiplying keeps these finite; another grouping overflows
    {u"centripetal_force 1 1e200 1e200", u"Centripetal Force = 1.000000e+200 N"},
    // a wrong number of values
    {u"velocity 3", u"Usage: velocity distance time"},
    {u"acceleration 3 1.5 2", u"Usage: acceleration velocity_change time"},
    {u"force_ma 3", u"Usage: force_ma mass acceleration"},
    {u"kinetic_energy 3 1.5 2", u"Usage: kinetic_energy mass velocity"},
    {u"potential_energy 3", u"Usage: potential_energy mass height"},
    {u"momentum 3 1.5 2", u"Usage: momentum mass velocity"},
    {u"work 3", u"Usage: work force distance"},
    {u"power_work 3 1.5 2", u"Usage: power_work work_done time"},
    {u"period_freq", u"Usage: period_freq frequency"},
    {u"centripetal_force 3 1.5 2 7", u"Usage: centripetal_force mass velocity radius"},
    {u"angular_velocity 3", u"Usage: angular_velocity angle time"},
    {u"torque 3 1.5 2", u"Usage: torque force distance"},
    {u"moment_inertia 3", u"Usage: moment_inertia mass radius"},
    {u"harmonic_period 3 1.5 2", u"Usage: harmonic_period mass spring_constant"},

    // Thermodynamics
    {u"ideal_gas 1 1 1", u"Pressure = 8.314463 Pa"},
    {u"ideal_gas 2 300 0.05", u"Pressure = 99773.551416 Pa"},
    {u"ideal_gas 1 273.15 0", u"Pressure = inf Pa"},
    {u"heat_capacity 100 2 5", u"Specific Heat Capacity = 10.000000 J/(kg?K)"},
    {u"heat_capacity 4186 1 0", u"Specific Heat Capacity = inf J/(kg?K)"},
    {u"thermal_expansion 10 1.2e-5 50", u"Length Change = 6.000000e-03 m"},
    {u"thermal_expansion 1 1 1", u"Length Change = 1.000000e+00 m"},
    {u"carnot_eff 500 300", u"Carnot Efficiency = 0.400000 (40.00%)"},
    {u"carnot_eff 300 500", u"Carnot Efficiency = -0.666667 (-66.67%)"},
    {u"carnot_eff 373.15 293.15", u"Carnot Efficiency = 0.214391 (21.44%)"},
    {u"carnot_eff 0 300", u"Carnot Efficiency = -inf (-inf%)"},
    {u"carnot_eff 0 0", u"Carnot Efficiency = nan (nan%)"},
    {u"carnot_eff 600 0", u"Carnot Efficiency = 1.000000 (100.00%)"},
    {u"stefan_boltzmann 1 1", u"Power Radiated = 5.670374e-08 W"},
    {u"stefan_boltzmann 5778 6.09e18", u"Power Radiated = 3.848923e+26 W"},
    {u"stefan_boltzmann 300 2", u"Power Radiated = 9.186007e+02 W"},
    {u"heat_conduction 0.5 2 10 0.1", u"Heat Transfer Rate = 100.000000 W"},
    {u"heat_conduction 205 0.01 80 0", u"Heat Transfer Rate = inf W"},
    {u"heat_conduction 1e200 1e200 1 1e200", u"Heat Transfer Rate = 1.000000e+200 W"},
    // a wrong number of values
    {u"ideal_gas 3 1.5", u"Usage: ideal_gas moles temperature volume"},
    {u"heat_capacity 3 1.5 2 7", u"Usage: heat_capacity heat mass temp_change"},
    {u"thermal_expansion 3 1.5", u"Usage: thermal_expansion length alpha temp_change"},
    {u"carnot_eff 3 1.5 2", u"Usage: carnot_eff hot_temp cold_temp"},
    {u"stefan_boltzmann 3", u"Usage: stefan_boltzmann temperature area"},
    {u"heat_conduction 3 1.5 2 7 4", u"Usage: heat_conduction k area temp_diff thickness"},

    // Waves and optics
    {u"wave_speed 4 2.5", u"Wave Speed = 10.000000 m/s"},
    {u"wave_speed 440 0.78", u"Wave Speed = 343.200000 m/s"},
    {u"doppler 100 0 0", u"Observed Frequency = 100.000000 Hz"},
    {u"doppler 100 10 20", u"Observed Frequency = 100.000003 Hz"},
    {u"doppler 1e9 -3000 0", u"Observed Frequency = 1000010007.022995 Hz"},
    {u"snells_law 1 30 1", u"Refracted Angle = 30.000000 degrees"},
    {u"snells_law 1 30 1.5", u"Refracted Angle = 19.471221 degrees"},
    {u"snells_law 1.5 60 1", u"Refracted Angle = nan degrees"},
    {u"snells_law 1 45 0", u"Refracted Angle = nan degrees"},
    {u"lens_eq 0.1 0.3", u"Image Distance = 0.150000 m"},
    {u"lens_eq 2 2", u"Image Distance = inf m"},
    {u"lens_eq 0.05 -0.2", u"Image Distance = 0.040000 m"},
    {u"magnification 0.15 0.3", u"Magnification = -0.500000"},
    {u"magnification 0 5", u"Magnification = -0.000000"},
    {u"magnification 1 0", u"Magnification = -inf"},
    {u"diffraction 1 2 1", u"Diffraction Angle = 30.000000 degrees"},
    {u"diffraction 5e-7 1e-6 1", u"Diffraction Angle = 30.000000 degrees"},
    {u"diffraction 6.5e-7 2e-6 2", u"Diffraction Angle = 40.541602 degrees"},
    {u"diffraction 3 2 1", u"Diffraction Angle = nan degrees"},
    {u"doppler 1e300 0 0", u"Observed Frequency = 1.000000e+300 Hz"},
    // a wrong number of values
    {u"wave_speed 3", u"Usage: wave_speed frequency wavelength"},
    {u"doppler 3 1.5 2 7", u"Usage: doppler source_freq source_vel observer_vel"},
    {u"snells_law 3 1.5", u"Usage: snells_law n1 angle_degrees n2"},
    {u"lens_eq 3 1.5 2", u"Usage: lens_eq focal_length object_distance"},
    {u"magnification 3", u"Usage: magnification image_distance object_distance"},
    {u"diffraction 3 1.5 2 7", u"Usage: diffraction wavelength grating_spacing order"},

    // Electricity and magnetism
    {u"ohms_v 2 50", u"Voltage = 100.000000 V"},
    {u"ohms_v 0.015 -330", u"Voltage = -4.950000 V"},
    {u"ohms_i 12 4", u"Current = 3.000000 A"},
    {u"ohms_i 12 0", u"Current = inf A"},
    {u"ohms_r 12 3", u"Resistance = 4.000000 ?"},
    {u"ohms_r 5 0", u"Resistance = inf ?"},
    {u"power_elec 230 2", u"Power = 460.000000 W"},
    {u"coulombs_law 1 1 1", u"Force = 8.987552e+09 N"},
    {u"coulombs_law 1e-6 2e-6 0.05", u"Force = 7.190041e+00 N"},
    {u"coulombs_law 1 1 0", u"Force = inf N"},
    {u"electric_field 10 2", u"Electric Field = 5.000000e+00 N/C"},
    {u"electric_field 1 0", u"Electric Field = inf N/C"},
    {u"cap_energy 2 3", u"Energy = 9.000000e+00 J"},
    {u"cap_energy 4.7e-6 12", u"Energy = 3.384000e-04 J"},
    {u"magnetic_force 1.6e-19 1e5 0.5", u"Magnetic Force = 8.000000e-15 N"},
    {u"inductance_emf 0.5 2 0.1", u"Induced EMF = -10.000000 V"},
    {u"inductance_emf 0.5 0 0.1", u"Induced EMF = -0.000000 V"},
    {u"inductance_emf 0.5 -2 0.1", u"Induced EMF = 10.000000 V"},
    {u"ac_impedance 3 4", u"Impedance = 5.000000 ?"},
    {u"ac_impedance 0 -2", u"Impedance = 2.000000 ?"},
    // a wrong number of values
    {u"ohms_v 3", u"Usage: ohms_v current resistance"},
    {u"ohms_i 3 1.5 2", u"Usage: ohms_i voltage resistance"},
    {u"ohms_r 3", u"Usage: ohms_r voltage current"},
    {u"power_elec 3 1.5 2", u"Usage: power_elec voltage current"},
    {u"coulombs_law 3 1.5", u"Usage: coulombs_law charge1 charge2 distance"},
    {u"electric_field 3 1.5 2", u"Usage: electric_field force charge"},
    {u"cap_energy 3", u"Usage: cap_energy capacitance voltage"},
    {u"magnetic_force 3 1.5 2 7", u"Usage: magnetic_force charge velocity mag_field"},
    {u"inductance_emf 3 1.5", u"Usage: inductance_emf inductance current_change time"},
    {u"ac_impedance 3 1.5 2", u"Usage: ac_impedance resistance reactance"},

    // Modern physics
    {u"photon_energy 1", u"Photon Energy = 6.626070e-34 J"},
    {u"photon_energy 5e14", u"Photon Energy = 3.313035e-19 J"},
    {u"de_broglie 1 1", u"de Broglie Wavelength = 6.626070e-34 m"},
    {u"de_broglie 9.109e-31 1e6", u"de Broglie Wavelength = 7.274202e-10 m"},
    {u"de_broglie 1 0", u"de Broglie Wavelength = inf m"},
    {u"mass_energy 1", u"Energy = 8.987552e+16 J"},
    {u"mass_energy 0.001", u"Energy = 8.987552e+13 J"},
    {u"photoelectric 2 3", u"Kinetic Energy = 1.000000e+00 J"},
    {u"photoelectric 3 2", u"Kinetic Energy = -1.000000e+00 J"},
    {u"photoelectric 1 1", u"Kinetic Energy = 0.000000e+00 J"},
    {u"compton 0 90", u"Final Wavelength = 2.426310e-12 m"},
    {u"compton 1 0", u"Final Wavelength = 1.000000e+00 m"},
    {u"compton 1e-12 180", u"Final Wavelength = 5.852620e-12 m"},
    {u"bohr_radius 1", u"Radius = 5.291772e-11 m"},
    {u"bohr_radius 2", u"Radius = 2.116709e-10 m"},
    {u"bohr_radius 1.5", u"Radius = 1.190649e-10 m"},
    {u"rydberg 3 2", u"Wavelength = 6.561123e-07 m"},
    {u"rydberg 2 1", u"Wavelength = 1.215023e-07 m"},
    {u"rydberg 2 3", u"Wavelength = -6.561123e-07 m"},
    {u"rydberg 2 2", u"Wavelength = inf m"},
    {u"radioactive_decay 8 0 5", u"Remaining Amount = 8.000000e+00"},
    {u"radioactive_decay 100 0.1 10", u"Remaining Amount = 3.678794e+01"},
    {u"radioactive_decay 1 -1 1", u"Remaining Amount = 2.718282e+00"},
    // a wrong number of values
    {u"photon_energy", u"Usage: photon_energy frequency"},
    {u"de_broglie 3 1.5 2", u"Usage: de_broglie mass velocity"},
    {u"mass_energy", u"Usage: mass_energy mass"},
    {u"photoelectric 3 1.5 2", u"Usage: photoelectric work_function photon_energy"},
    {u"compton 3", u"Usage: compton wavelength angle_degrees"},
    {u"bohr_radius 3 1.5", u"Usage: bohr_radius quantum_number"},
    {u"rydberg 3", u"Usage: rydberg n_initial n_final"},
    {u"radioactive_decay 3 1.5 2 7", u"Usage: radioactive_decay initial_amount decay_constant time"},

    // Fluid mechanics
    {u"bernoulli 5 0 0 1", u"Total Energy per Unit Volume = 5.000000 Pa"},
    {u"bernoulli 100 2 3 1", u"Total Energy per Unit Volume = 131.419950 Pa"},
    {u"bernoulli 101325 3 10 1000", u"Total Energy per Unit Volume = 203891.500000 Pa"},
    {u"reynolds 1 2 3 4", u"Reynolds Number = 1.500000"},
    {u"reynolds 1000 2 0.05 0.001", u"Reynolds Number = 100000.000000"},
    {u"reynolds 1 2 3 0", u"Reynolds Number = inf"},
    {u"buoyant_force 1 1", u"Buoyant Force = 9.806650 N"},
    {u"buoyant_force 1000 0.002", u"Buoyant Force = 19.613300 N"},
    {u"flow_rate 0.5 2", u"Flow Rate = 1.000000 m³/s"},
    {u"pressure_depth 1 1", u"Pressure = 9.806650 Pa"},
    {u"pressure_depth 1025 10", u"Pressure = 100518.162500 Pa"},
    // a wrong number of values
    {u"bernoulli 3 1.5 2", u"Usage: bernoulli pressure velocity height density"},
    {u"reynolds 3 1.5 2 7 4", u"Usage: reynolds density velocity length viscosity"},
    {u"buoyant_force 3", u"Usage: buoyant_force fluid_density volume"},
    {u"flow_rate 3 1.5 2", u"Usage: flow_rate area velocity"},
    {u"pressure_depth 3", u"Usage: pressure_depth density depth"},

    // Astronomy
    {u"escape_vel 1 1", u"Escape Velocity = 0.000012 m/s"},
    {u"escape_vel 5.972e24 6.371e6", u"Escape Velocity = 11185.977892 m/s"},
    {u"escape_vel 1 0", u"Escape Velocity = inf m/s"},
    {u"escape_vel -1 1", u"Escape Velocity = nan m/s"},
    {u"orbital_vel 1 1", u"Orbital Velocity = 0.000008 m/s"},
    {u"orbital_vel 5.972e24 6.771e6", u"Orbital Velocity = 7672.490413 m/s"},
    {u"kepler_third 1 1", u"Kepler Constant = 3.947842e+01 m³/s²"},
    {u"kepler_third 3.15576e7 1.496e11", u"Kepler Constant = 1.327231e+20 m³/s²"},
    {u"kepler_third 0 1", u"Kepler Constant = inf m³/s²"},
    {u"schwarzschild 1.989e30", u"Schwarzschild Radius = 2.954127e+03 m"},
    {u"schwarzschild 1", u"Schwarzschild Radius = 1.485232e-27 m"},
    {u"hubble 1", u"Recession Velocity = 2.200000e-18 m/s"},
    {u"hubble 3.086e24", u"Recession Velocity = 6.789200e+06 m/s"},
    {u"hubble -0", u"Recession Velocity = -0.000000e+00 m/s"},
    // a wrong number of values
    {u"escape_vel 3 1.5 2", u"Usage: escape_vel mass radius"},
    {u"orbital_vel 3", u"Usage: orbital_vel mass radius"},
    {u"kepler_third 3 1.5 2", u"Usage: kepler_third period semi_major_axis"},
    {u"schwarzschild", u"Usage: schwarzschild mass"},
    {u"hubble 3 1.5", u"Usage: hubble distance"},
};

}  // namespace kestrum::test
