// The category listing and the reference file, line by line, as a user sees them
// (UTF-8), as written down by hand for the rows they show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/formula_catalogue.h"

namespace kestrum::test {

// Fixed copies of two texts serve as the yardstick for the tool's output, and the helpers after
// them let the catalogue grow beyond those copies. NewRows finds the catalogue entries whose name
// starts no line of kListingLines, and IsNewRowLine keeps that answer for the rest of the run.
// Output goes unfiltered to ExpectNewRowsUnderTheirHeadings, since WithoutNewRows drops the very
// lines that check looks for, and what the filter leaves is compared with the fixed text. Uneven
// spacing and the '?' in '(a = ?v/t)' belong to that text, as the listing comparison is character
// by character.
inline const std::vector<std::string> kListingLines = {
    "",
    "=== Available Formula Categories ===",
    "Usage: FormulaName parameter1 parameter2 ...",
    "",
    "MECHANICS:",
    "  velocity distance time                    - Velocity (v = d/t)",
    "  acceleration velocity_change time         - Acceleration (a = ?v/t)",
    "  force_ma mass acceleration               - Force (F = ma)",
    "  kinetic_energy mass velocity             - Kinetic Energy (KE = ½mv²)",
    "  potential_energy mass height             - Potential Energy (PE = mgh)",
    "  momentum mass velocity                   - Momentum (p = mv)",
    "  work force distance                      - Work (W = Fd)",
    "  power_work work_done time                - Power (P = W/t)",
    "  period_freq frequency                    - Period (T = 1/f)",
    "  centripetal_force mass velocity radius  - Centripetal Force",
    "  angular_velocity angle time              - Angular Velocity",
    "  torque force distance                    - Torque",
    "  moment_inertia mass radius               - Moment of Inertia (disk)",
    "  harmonic_period mass spring_constant     - SHM Period",
    "",
    "THERMODYNAMICS:",
    "  ideal_gas moles temperature volume       - Ideal Gas Pressure",
    "  heat_capacity heat mass temp_change      - Specific Heat Capacity",
    "  thermal_expansion length alpha temp_change - Thermal Expansion",
    "  carnot_eff hot_temp cold_temp             - Carnot Efficiency",
    "  stefan_boltzmann temperature area        - Stefan-Boltzmann Law",
    "  heat_conduction k area temp_diff thickness - Heat Conduction",
    "",
    "WAVES & OPTICS:",
    "  wave_speed frequency wavelength          - Wave Speed",
    "  doppler source_freq source_vel observer_vel - Doppler Effect",
    "  snells_law n1 angle_degrees n2           - Snell's Law",
    "  lens_eq focal_length object_distance     - Lens Equation",
    "  magnification image_distance object_distance - Magnification",
    "  diffraction wavelength grating_spacing order - Diffraction",
    "",
    "ELECTRICITY:",
    "  ohms_v current resistance                - Ohm's Law Voltage",
    "  ohms_i voltage resistance                - Ohm's Law Current",
    "  ohms_r voltage current                   - Ohm's Law Resistance",
    "  power_elec voltage current               - Electrical Power",
    "  coulombs_law charge1 charge2 distance    - Coulomb's Law",
    "  electric_field force charge              - Electric Field",
    "  cap_energy capacitance voltage           - Capacitor Energy",
    "  magnetic_force charge velocity mag_field - Magnetic Force",
    "  inductance_emf inductance current_change time - Induced EMF",
    "  ac_impedance resistance reactance        - AC Impedance",
    "",
    "MODERN PHYSICS:",
    "  photon_energy frequency                  - Photon Energy",
    "  de_broglie mass velocity                 - de Broglie Wavelength",
    "  mass_energy mass                         - Einstein E=mc²",
    "  photoelectric work_function photon_energy - Photoelectric Effect",
    "  compton wavelength angle_degrees         - Compton Scattering",
    "  bohr_radius quantum_number               - Bohr Radius",
    "  rydberg n_initial n_final                - Rydberg Formula",
    "  radioactive_decay initial_amount decay_constant time - Decay",
    "",
    "FLUID MECHANICS:",
    "  bernoulli pressure velocity height density - Bernoulli's Equation",
    "  reynolds density velocity length viscosity - Reynolds Number",
    "  buoyant_force fluid_density volume       - Buoyant Force",
    "  flow_rate area velocity                   - Flow Rate",
    "  pressure_depth density depth              - Pressure at Depth",
    "",
    "ASTRONOMY:",
    "  escape_vel mass radius                    - Escape Velocity",
    "  orbital_vel mass radius                   - Orbital Velocity",
    "  kepler_third period semi_major_axis       - Kepler's Third Law",
    "  schwarzschild mass                        - Schwarzschild Radius",
    "  hubble distance                           - Hubble's Law",
    "",
    "Examples:",
    "  velocity 100 5        -> calculates v = 100m / 5s = 20 m/s",
    "  ohms_v 2 50          -> calculates V = 2A * 50? = 100V",
    "  kinetic_energy 10 30 -> calculates KE = ½ * 10kg * (30m/s)² = 4500J",
    "",
};

// The formula words must be the same set as in kListingLines, because NewRows consults the listing
// alone. A formula written only here would still count as new, so WithoutNewRows would drop its
// line from the output while this list kept it. Headings differ between the two texts,
// 'ELECTRICITY & MAGNETISM FORMULAS:' here against 'ELECTRICITY:' there, and so do some
// descriptions.
inline const std::vector<std::string> kReferenceFileLines = {
    "=== Kestrum Comprehensive Physics Calculator - Complete Formula Reference ===",
    "",
    "Usage: FormulaName parameter1 parameter2 ...",
    "",
    "MECHANICS FORMULAS:",
    "velocity distance time - Velocity (v = d/t)",
    "acceleration velocity_change time - Acceleration (a = ?v/t)",
    "force_ma mass acceleration - Force (F = ma)",
    "kinetic_energy mass velocity - Kinetic Energy (KE = ½mv²)",
    "potential_energy mass height - Gravitational Potential Energy (PE = mgh)",
    "momentum mass velocity - Momentum (p = mv)",
    "work force distance - Work (W = Fd)",
    "power_work work_done time - Power (P = W/t)",
    "period_freq frequency - Period from Frequency (T = 1/f)",
    "centripetal_force mass velocity radius - Centripetal Force (Fc = mv²/r)",
    "angular_velocity angle time - Angular Velocity (? = ?/t)",
    "torque force distance - Torque (? = rF)",
    "moment_inertia mass radius - Moment of Inertia (disk)",
    "harmonic_period mass spring_constant - Simple Harmonic Motion Period",
    "",
    "THERMODYNAMICS FORMULAS:",
    "ideal_gas moles temperature volume - Ideal Gas Law (PV = nRT)",
    "heat_capacity heat mass temp_change - Specific Heat Capacity",
    "thermal_expansion length alpha temp_change - Linear Thermal Expansion",
    "carnot_eff hot_temp cold_temp - Carnot Engine Efficiency",
    "stefan_boltzmann temperature area - Stefan-Boltzmann Law",
    "heat_conduction k area temp_diff thickness - Heat Conduction (Fourier's Law)",
    "",
    "WAVES & OPTICS FORMULAS:",
    "wave_speed frequency wavelength - Wave Speed (v = f?)",
    "doppler source_freq source_vel observer_vel - Doppler Effect",
    "snells_law n1 angle_degrees n2 - Snell's Law of Refraction",
    "lens_eq focal_length object_distance - Thin Lens Equation",
    "magnification image_distance object_distance - Magnification",
    "diffraction wavelength grating_spacing order - Diffraction Grating",
    "",
    "ELECTRICITY & MAGNETISM FORMULAS:",
    "ohms_v current resistance - Ohm's Law Voltage (V = IR)",
    "ohms_i voltage resistance - Ohm's Law Current (I = V/R)",
    "ohms_r voltage current - Ohm's Law Resistance (R = V/I)",
    "power_elec voltage current - Electrical Power (P = VI)",
    "coulombs_law charge1 charge2 distance - Coulomb's Law",
    "electric_field force charge - Electric Field (E = F/q)",
    "cap_energy capacitance voltage - Capacitor Energy (E = ½CV²)",
    "magnetic_force charge velocity mag_field - Magnetic Force on Moving Charge",
    "inductance_emf inductance current_change time - Induced EMF in Inductor",
    "ac_impedance resistance reactance - AC Circuit Impedance",
    "",
    "MODERN PHYSICS FORMULAS:",
    "photon_energy frequency - Photon Energy (E = hf)",
    "de_broglie mass velocity - de Broglie Wavelength",
    "mass_energy mass - Einstein's Mass-Energy Equivalence (E = mc²)",
    "photoelectric work_function photon_energy - Photoelectric Effect",
    "compton wavelength angle_degrees - Compton Scattering",
    "bohr_radius quantum_number - Bohr Model Radius",
    "rydberg n_initial n_final - Rydberg Formula for Hydrogen",
    "radioactive_decay initial_amount decay_constant time - Radioactive Decay Law",
    "",
    "FLUID MECHANICS FORMULAS:",
    "bernoulli pressure velocity height density - Bernoulli's Equation",
    "reynolds density velocity length viscosity - Reynolds Number",
    "buoyant_force fluid_density volume - Buoyant Force (Archimedes' Principle)",
    "flow_rate area velocity - Flow Rate (Q = Av)",
    "pressure_depth density depth - Pressure at Depth",
    "",
    "ASTRONOMY & ASTROPHYSICS FORMULAS:",
    "escape_vel mass radius - Escape Velocity",
    "orbital_vel mass radius - Orbital Velocity",
    "kepler_third period semi_major_axis - Kepler's Third Law",
    "schwarzschild mass - Schwarzschild Radius",
    "hubble distance - Hubble's Law",
    "",
    "EXAMPLES:",
    "velocity 100 5        -> v = 100m / 5s = 20 m/s",
    "ohms_v 2 50          -> V = 2A * 50? = 100V",
    "kinetic_energy 10 30 -> KE = ½ * 10kg * (30m/s)² = 4500J",
    "force_ma 5 9.8       -> F = 5kg * 9.8m/s² = 49N",
    "photon_energy 5e14   -> E = h * 5×10¹?Hz",
    "",
};

// The formula word a listing or reference line starts with ("  velocity
// distance time ..."), or empty.
inline std::string_view FirstWord(std::string_view line) {
  // For a blank line find_first_not_of gives npos, and remove_prefix must not be asked for more
  // than the size, so min caps it and the view becomes empty. For '  ohms_v current resistance' it
  // drops two blanks.
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  // With no blank left, find gives npos and substr takes the whole rest, so a bare name comes back
  // unchanged; IsNewRowLine is also called with one. The result is a view into the caller's text
  // and must not outlive it.
  return line.substr(0, line.find(' '));
}

// Rows added to the catalogue after the texts above were written down: their
// lines are left out of what is compared with these texts, so that a new
// formula needs no edit here, and are checked for their place instead.
inline std::vector<const FormulaEntry *> NewRows() {
  // Pointers to the catalogue's own entries, kept in catalogue order. Writing a formula's line
  // into kListingLines takes it off this list, and from then on its output lines are compared in
  // full.
  std::vector<const FormulaEntry *> rows;
  for (const FormulaEntry *row : FormulaCatalogue)
    if (std::none_of(kListingLines.begin(), kListingLines.end(),
                     [row](const std::string &line) { return FirstWord(line) == row->name; }))
      rows.push_back(row);
  return rows;
}

// Goes by the first word alone, so a usage example that starts with a new formula's name counts as
// that row's line too, just as a full listing line or the bare name does.
inline bool IsNewRowLine(std::string_view line) {
  // Built on the first call and reused, as the filter asks once per output line and NewRows walks
  // the whole listing for each catalogue row. The answer is therefore fixed for the run.
  static const std::vector<const FormulaEntry *> kNewRows = NewRows();
  return std::any_of(kNewRows.begin(), kNewRows.end(),
                     [line](const FormulaEntry *row) { return FirstWord(line) == row->name; });
}

// Works on its own copy, so a caller can still compare sizes with the unfiltered lines, as
// ExpectListingRuns does to see whether anything was dropped. With no new rows the lines come back
// as they were.
inline std::vector<std::string> WithoutNewRows(std::vector<std::string> lines) {
  // remove_if keeps the remaining lines in their order, which the later comparison relies on, and
  // erase cuts off the leftover tail. Headings and blank lines stay, even where a new row was the
  // one line between them.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string &line) { return IsNewRowLine(line); }),
              lines.end());
  return lines;
}

// Each new row's one line stands under its own category's heading.
inline void ExpectNewRowsUnderTheirHeadings(const std::vector<std::string> &lines) {
  // Goes by category rather than through NewRows, because the heading a row belongs under is known
  // only from the category that holds it.
  for (const Category &category : kCategories)
    for (const FormulaEntry &row : category.rows) {
      // Rows already in the written texts are skipped here: their place is settled by the line by
      // line comparison.
      if (!IsNewRowLine(row.name)) continue;
      // Takes the first line that starts with the row's name; the count below makes sure that
      // there is no second one, so the heading search starts from the right place.
      const auto line = std::find_if(lines.begin(), lines.end(),
                                     [&row](const std::string &text) { return FirstWord(text) == row.name; });
      if (line == lines.end()) continue;  // a narrowed listing may leave it out
      // Counts over the whole text, not from the found line on, so a second copy under another
      // category or among the examples fails as well. EXPECT lets the heading check still run.
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&row](const std::string &text) { return FirstWord(text) == row.name; }),
                1)
          << row.name;
      // A reverse iterator made from a forward one refers to the element before it, so the search
      // starts on the line above the row and climbs to the nearest line ending in ':'. For a row
      // at index 6 the first line looked at is index 5; for a row at index 0 it is rend at once.
      auto heading = std::make_reverse_iterator(line);
      while (heading != lines.rend() && !heading->ends_with(':')) ++heading;
      // Has to come before the next check, which dereferences heading. ASSERT leaves the function,
      // so the rows after this one go unchecked once it fails.
      ASSERT_NE(heading, lines.rend()) << row.name << " stands under no heading";
      // Either form is accepted because the same check suits the listing and the reference file,
      // whose headings differ. Both must carry their final ':' to match, as the search stops only
      // on such lines.
      EXPECT_TRUE(*heading == category.listing_heading || *heading == category.reference_heading)
          << row.name << " stands under " << *heading;
    }
}

}  // namespace kestrum::test
