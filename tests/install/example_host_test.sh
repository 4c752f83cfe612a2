#!/usr/bin/env bash
# The dlopen host example: UTF-8 arguments in, the library's answer out as UTF-8.
# usage: example_host_test.sh HOST LIBRARY
set -euo pipefail
source "$(dirname "$0")/checks.sh"
host=$1
export KESTRUM_PHYSICS_LIBRARY=$2

while IFS='|' read -r command expected; do
  read -r -a words <<<"$command"
  expect_equal "host ${command}" "$expected" "$("$host" "${words[@]}")"
done <<'CASES'
ohms_v 2 50|Voltage = 100.000000 V
acceleration 20 4|Acceleration = 5.000000 m/s²
vélo 1|Unknown formula: véloType 'help' for available formulas
ohm😀 1|Unknown formula: ohm?Type 'help' for available formulas
CASES

# A byte that is no UTF-8 becomes one replacement character, so one '?'.
expect_equal "host invalid UTF-8" "Unknown formula: a?bType 'help' for available formulas" \
  "$("$host" $'a\xffb' 1)"

# By default the host asks the loader for the SONAME, as an installed host would.
expect_equal "host by SONAME" "Voltage = 100.000000 V" \
  "$(env -u KESTRUM_PHYSICS_LIBRARY LD_LIBRARY_PATH="$(dirname "$KESTRUM_PHYSICS_LIBRARY")" "$host" ohms_v 2 50)"

# No library: a message and a failure, never an answer.
stderr=$(mktemp)
trap 'rm -f "$stderr"' EXIT
if KESTRUM_PHYSICS_LIBRARY=/nonexistent/libKestrumCalculatorPhysics.so.1 "$host" ohms_v 2 50 >/dev/null 2>"$stderr"; then
  echo "FAIL: host succeeded without its library" >&2
  exit 1
fi
expect_match "host without its library" '^host: /nonexistent/libKestrumCalculatorPhysics.so.1: ' "$(cat "$stderr")"
