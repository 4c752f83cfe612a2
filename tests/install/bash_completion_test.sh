#!/usr/bin/env bash
# The generated bash completion, driven as bash drives it: the function that
# `complete` registered for kestrum-physics, called with COMP_WORDS/COMP_CWORD.
# usage: bash_completion_test.sh COMPLETION_SCRIPT
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$1"

function=$(complete -p kestrum-physics | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
expect_equal "registered function" "_kestrum_physics" "$function"

complete_line() {  # complete_line WORD... : completes the last word
  COMP_WORDS=(kestrum-physics "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  "$function" kestrum-physics "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

expect_equal "first word" "help velocity acceleration force_ma kinetic_energy potential_energy \
momentum work power_work period_freq centripetal_force angular_velocity torque moment_inertia \
harmonic_period ideal_gas heat_capacity thermal_expansion carnot_eff stefan_boltzmann \
heat_conduction wave_speed doppler snells_law lens_eq magnification diffraction ohms_v ohms_i \
ohms_r power_elec coulombs_law electric_field cap_energy magnetic_force inductance_emf \
ac_impedance photon_energy de_broglie mass_energy photoelectric compton bohr_radius rydberg \
radioactive_decay bernoulli reynolds buoyant_force flow_rate pressure_depth escape_vel \
orbital_vel kepler_third schwarzschild hubble" "$(complete_line '' | tr '\n' ' ' | sed 's/ $//')"

while IFS='|' read -r line expected; do
  read -r -a words <<<"$line"
  [[ $line == *' ' ]] && words+=('')
  expect_equal "complete '$line'" "$expected" "$(complete_line "${words[@]}" | tr '\n' ' ' | sed 's/ $//')"
done <<'CASES'
ohm|ohms_v ohms_i ohms_r
p|potential_energy power_work period_freq power_elec photon_energy photoelectric pressure_depth
--|--line-buffered --list --write-reference --version --help
-|-f -h -u --line-buffered --list --write-reference --version --help
--w|--write-reference
--li|--line-buffered --list
-u oh|ohms_v ohms_i ohms_r
-u --line-buffered -|-f -h -u --line-buffered --list --write-reference --version --help
-u help ma|magnification magnetic_force mass_energy
-u ohms_v |
help ma|magnification magnetic_force mass_energy
help |velocity acceleration force_ma kinetic_energy potential_energy momentum work power_work period_freq centripetal_force angular_velocity torque moment_inertia harmonic_period ideal_gas heat_capacity thermal_expansion carnot_eff stefan_boltzmann heat_conduction wave_speed doppler snells_law lens_eq magnification diffraction ohms_v ohms_i ohms_r power_elec coulombs_law electric_field cap_energy magnetic_force inductance_emf ac_impedance photon_energy de_broglie mass_energy photoelectric compton bohr_radius rydberg radioactive_decay bernoulli reynolds buoyant_force flow_rate pressure_depth escape_vel orbital_vel kepler_third schwarzschild hubble
-- oh|ohms_v ohms_i ohms_r
ohms_v |
ohms_v 2 |
ohms_v -f |
velocity|velocity
xyz|
CASES

# Files after -f, folders after --write-reference, names with spaces kept whole.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/out dir"
touch "$scratch/my commands.txt" "$scratch/more.txt"
cd "$scratch"
expect_equal "complete -f my" "my commands.txt" "$(complete_line -f my)"
expect_equal "complete -u -f my" "my commands.txt" "$(complete_line -u -f my)"
expect_equal "complete -f ''" "more.txt
my commands.txt
out dir" "$(complete_line -f '' | LC_ALL=C sort)"
expect_equal "complete --write-reference ''" "out dir" "$(complete_line --write-reference '')"
