#include "corpus.h"

#include <cstdio>
#include <cstdlib>

#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"

namespace kestrum::bench {

namespace {

constexpr std::string_view kCommands[] = {
    // mechanics
    "velocity 100 5", "acceleration 20 4", "force_ma 10 9.81", "kinetic_energy 2 3", "potential_energy 10 5",
    "momentum 5 12", "work 50 10", "power_work 1000 20", "period_freq 50", "centripetal_force 2 10 5",
    "angular_velocity 6.28 2", "torque 20 0.5", "moment_inertia 5 0.3", "harmonic_period 0.5 200",
    // thermodynamics
    "ideal_gas 1 300 0.0224", "heat_capacity 4186 1 1", "thermal_expansion 10 1.2e-5 50", "carnot_eff 500 300",
    "stefan_boltzmann 5778 1", "heat_conduction 0.6 2 10 0.05",
    // waves and optics
    "wave_speed 440 0.78", "doppler 440 30 0", "snells_law 1 30 1.5", "lens_eq 0.1 0.3",
    "magnification 0.15 0.3", "diffraction 5.5e-7 1e-6 1",
    // electricity and magnetism
    "ohms_v 2 50", "ohms_i 12 4", "ohms_r 12 3", "power_elec 230 10", "coulombs_law 1e-6 2e-6 0.05",
    "electric_field 0.02 1e-6", "cap_energy 1e-4 12", "magnetic_force 1.6e-19 3e5 0.5", "inductance_emf 0.2 5 0.1",
    "ac_impedance 30 40",
    // modern physics
    "photon_energy 5e14", "de_broglie 9.11e-31 2e6", "mass_energy 1", "photoelectric 3.2e-19 5e-19",
    "compton 1e-12 90", "bohr_radius 2", "rydberg 3 2", "radioactive_decay 1000 0.1 5",
    // fluid mechanics
    "bernoulli 101325 3 10 1000", "reynolds 1000 2 0.05 0.001", "buoyant_force 1000 0.01", "flow_rate 0.05 2",
    "pressure_depth 1025 10",
    // astronomy
    "escape_vel 5.972e24 6.371e6", "orbital_vel 5.972e24 6.771e6", "kepler_third 3.156e7 1.496e11",
    "schwarzschild 1.989e30", "hubble 3.086e24",
    // the other answers: a usage, an unknown word, an empty command
    "ohms_v 2", "frobnicate 1 2", "",
};

std::size_t CategoryOf(const FormulaEntry *row) {
  for (std::size_t c = 0; c < std::size(kCategories); ++c)
    for (const FormulaEntry &candidate : kCategories[c].rows)
      if (&candidate == row) return c;
  return 0;
}

[[noreturn]] void Fail(std::string_view why, std::string_view command) {
  std::fprintf(stderr, "corpus: %.*s: \"%.*s\"\n", int(why.size()), why.data(), int(command.size()), command.data());
  std::abort();
}

std::vector<CorpusCommand> Build() {
  std::vector<CorpusCommand> corpus;
  std::vector<int> seen(kFormulaCount, 0);
  std::size_t formulas = 0;
  for (std::string_view text : kCommands) {
    std::string_view rest = text;
    const FormulaEntry *row = FindFormula(NextToken(rest));
    int values = 0;
    while (!NextToken(rest).empty()) ++values;
    if (row != nullptr && values != row->arity) row = nullptr;  // the usage command
    corpus.push_back({text, row, row ? CategoryOf(row) : 0});
    if (row == nullptr) continue;
    ++formulas;
    for (std::size_t i = 0; i < kFormulaCount; ++i)
      if (FormulaCatalogue[i] == row && seen[i]++ != 0) Fail("formula twice", text);
  }
  if (formulas != kFormulaCount) Fail("a formula is missing", "");
  return corpus;
}

}  // namespace

std::span<const CorpusCommand> MixedCorpus() {
  static const std::vector<CorpusCommand> corpus = Build();
  return corpus;
}

std::string CategoryName(std::size_t category) {
  std::string name;
  for (char c : kCategories[category].listing_heading) {
    if (c >= 'A' && c <= 'Z')
      name += char(c - 'A' + 'a');
    else if (c == ' ' && !name.empty() && name.back() != '_')
      name += '_';
  }
  return name;
}

std::vector<CorpusCommand> CategoryCommands(std::size_t category) {
  std::vector<CorpusCommand> commands;
  for (const CorpusCommand &command : MixedCorpus())
    if (command.row != nullptr && command.category == category) commands.push_back(command);
  return commands;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace kestrum::bench
