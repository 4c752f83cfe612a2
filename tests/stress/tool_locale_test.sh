#!/usr/bin/env bash
# kestrum-physics under a comma-decimal locale writes exactly what it writes
# under C: in batch, one-shot and listing modes.
set -uo pipefail
tool=("$@")  # the program, after its emulator in a cross build

if [ "$(LC_ALL=de_DE.UTF-8 bash -c 'printf "%.1f" 1,5' 2>/dev/null)" != "1,5" ]; then
  echo "the locale de_DE.UTF-8 is not available"
  exit 77
fi

failures=0
expect() {  # expect DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

commands=$'ohms_v 1.5 2\nvelocity 1,5 1\ncarnot_eff 500 300\nthermal_expansion 1 1.2e-5 100\nhelp ohms_v'
expected=$'Voltage = 3.000000 V\nVelocity = 1.000000 m/s\nCarnot Efficiency = 0.400000 (40.00%)\nLength Change = 1.200000e-03 m\nohms_v current resistance - Ohm\'s Law Voltage (V = IR)'
for locale in C de_DE.UTF-8; do
  expect "batch under $locale" "$expected" "$(printf '%s\n' "$commands" | LC_ALL=$locale "${tool[@]}")"
  expect "one-shot under $locale" "Power = 2.500000 W" "$(LC_ALL=$locale "${tool[@]}" power_elec 0.5 5)"
done
expect "listing under de_DE.UTF-8" "$(LC_ALL=C "${tool[@]}" --list)" "$(LC_ALL=de_DE.UTF-8 "${tool[@]}" --list)"

exit $((failures > 0))
