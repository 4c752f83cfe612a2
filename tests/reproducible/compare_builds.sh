#!/usr/bin/env bash
# Reproducible builds: each build folder given (as its workflow leaves it;
# built and packaged again here if the tree has moved on) is configured once more from the same tree into
# <folder>-again, with the same toolchain, build type and C library root but
# without tests, built and packaged there; then its packages (zip, tar.gz), its
# libraries (.so, .dll and import library) and its tool must be byte for byte
# those of the first build. The second build runs later and in another folder,
# so what depends on the time or the path shows.
#
#   compare_builds.sh BUILD_FOLDER...
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
for first in "$@"; do
  first=$(cd "$first" && pwd) || exit 1
  again=$first-again
  cache() { sed -n "s/^$1:[A-Z]*=//p" "$first/CMakeCache.txt"; }
  settings=(-G "$(cache CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)"
            -DKESTRUM_WERROR="$(cache KESTRUM_WERROR)" -DKESTRUM_BUILD_TESTS=OFF -DKESTRUM_BUILD_BENCH=OFF)
  toolchain=$(cache CMAKE_TOOLCHAIN_FILE)
  [ -n "$toolchain" ] && settings+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  sysroot=$(cache KESTRUM_GLIBC_SYSROOT)
  [ -n "$sysroot" ] && settings+=(-DKESTRUM_GLIBC_SYSROOT="$sysroot")
  rm -rf "$again"
  # The first build brought up to date with the tree (nothing to do after its workflow).
  { cmake --build "$first" && (cd "$first" && cpack); } >"$again.log" 2>&1 || { tail -30 "$again.log"; exit 1; }
  { cmake -S "$source_dir" -B "$again" "${settings[@]}" && cmake --build "$again" &&
    (cd "$again" && cpack); } >>"$again.log" 2>&1 || { tail -30 "$again.log"; exit 1; }

  compared=0
  # The packages the second build made (an older one left in the first folder
  # is not the commit's), and the binaries.
  for path in "$again"/*.zip "$again"/*.tar.gz "$first"/*.dll "$first"/*.lib "$first"/*.so.* \
              "$first"/kestrum-physics "$first"/kestrum-physics.exe; do
    [ -f "$path" ] || continue
    name=${path##*/}
    compared=$((compared + 1))
    if cmp -s "$first/$name" "$again/$name"; then
      echo "same: ${first##*/}/$name"
    else
      echo "FAIL differs: ${first##*/}/$name ($(cmp "$first/$name" "$again/$name" 2>&1 | head -1))"
      failures=$((failures + 1))
    fi
  done
  [ "$compared" -ge 3 ] || { echo "FAIL ${first##*/}: only $compared files to compare (not built and packaged?)"; failures=$((failures + 1)); }
  # The second build is kept only when it is needed to see what differs.
  [ "$failures" -eq 0 ] && rm -rf "$again" "$again.log"
done
exit $((failures > 0))
