#!/usr/bin/env bash
# Runs the tests of a build without sanitizers under valgrind's memcheck. Any
# invalid access, use of uninitialised memory or leak fails the test it occurs in.
#
#   cmake --workflow --preset memcheck && tests/stress/valgrind.sh build/memcheck
#
# Further arguments go to ctest. Left out: the install tests, which build and
# package trees of their own with cmake, and the allocation tests, which count
# calls of their own malloc, which valgrind replaces with its own.
set -euo pipefail

build=${1:?usage: valgrind.sh BUILD_DIRECTORY [CTEST_ARGUMENTS...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
valgrind=$(command -v valgrind) || { echo "valgrind.sh: valgrind is not installed" >&2; exit 2; }

options=(--error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible
         --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes
         --suppressions="$here/newlocale_leak.valgrind.supp")

rm -f "$build"/Testing/Temporary/MemoryChecker.*.log
status=0
ctest --test-dir "$build" -T memcheck -E '^install\.|^library\.Allocation\.' -j"$(nproc)" --output-on-failure \
  --overwrite MemoryCheckCommand="$valgrind" --overwrite "MemoryCheckCommandOptions=${options[*]}" "$@" || status=$?

# ctest keeps valgrind's reports apart from the tests' output: show the faulty ones.
for log in "$build"/Testing/Temporary/MemoryChecker.*.log; do
  [ -e "$log" ] || continue
  if grep -q 'ERROR SUMMARY: [1-9]' "$log"; then
    echo "==== $log" >&2
    cat "$log" >&2
  fi
done
exit "$status"
