#!/usr/bin/env bash
# Installs a clean Release build into a prefix, moves the prefix, and uses it as
# a user would: the installed tool, a C program built through pkg-config and a
# C++ program built through find_package, each seeing only the installed tree.
set -euo pipefail
source "$(dirname "$0")/checks.sh"

work=$KESTRUM_WORK_DIR
fresh_work_dir "$work"
# Tests on: none of their targets may be installed (they are not built here, so
# an install rule for one would fail the install).
build_release_tree "$work/build" -DKESTRUM_BUILD_TESTS=ON
quietly cmake --install "$work/build" --prefix "$work/staged"
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
version=$KESTRUM_VERSION  # the project's, from its CMakeLists.txt

expect_equal "installed files" \
"bin/kestrum-physics
include/KestrumCalculatorPhysics.h
lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfig.cmake
lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfigVersion.cmake
lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets-release.cmake
lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets.cmake
lib/libKestrumCalculatorPhysics.so -> libKestrumCalculatorPhysics.so.1
lib/libKestrumCalculatorPhysics.so.1 -> libKestrumCalculatorPhysics.so.$version
lib/libKestrumCalculatorPhysics.so.$version
lib/pkgconfig/kestrum-calculator-physics.pc
share/bash-completion/completions/kestrum-physics
share/fish/vendor_completions.d/kestrum-physics.fish
share/man/man1/kestrum-physics.1
share/zsh/vendor-completions/_kestrum-physics" \
"$(find "$prefix" -type f -printf '%P\n' -o -type l -printf '%P -> %l\n' | LC_ALL=C sort)"

library=$prefix/lib/libKestrumCalculatorPhysics.so.$version
expect_equal "SONAME" "libKestrumCalculatorPhysics.so.1" \
  "$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
expect_equal "exported symbols" "CalcPhysics" \
  "$(nm -D --defined-only "$library" | awk '{ print $3 }')"

# The tool carries the core: no RUNPATH, no library search path, yet it runs.
expect_equal "tool's RUNPATH" "" "$(readelf -d "$prefix/bin/kestrum-physics" | grep -E 'RUNPATH|RPATH' || true)"
expect_equal "tool from the moved prefix" "Voltage = 100.000000 V" \
  "$(env -u LD_LIBRARY_PATH "$prefix/bin/kestrum-physics" ohms_v 2 50)"

# Every installed text that names the version names the project's.
expect_equal "tool's version" "kestrum-physics (Kestrum Calculator Physics) $version" \
  "$("$prefix/bin/kestrum-physics" --version | head -1)"
expect_equal "man page's title line" "\"kestrum\\-physics $version\"" \
  "$(head -1 "$prefix/share/man/man1/kestrum-physics.1" | grep -o '"kestrum\\-physics [^"]*"')"
expect_match "CMake package's version" "set\(PACKAGE_VERSION \"${version//./\\.}\"\)" \
  "$(cat "$prefix/lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfigVersion.cmake")"

# C through pkg-config, with nothing but the installed tree on its paths.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
expect_equal "pkg-config version" "$version" "$(pkg-config --modversion kestrum-calculator-physics)"
read -r -a flags <<<"$(pkg-config --cflags --libs kestrum-calculator-physics)"
libdir=$(pkg-config --variable=libdir kestrum-calculator-physics)
quietly "$KESTRUM_C_COMPILER" -std=c11 -Wall -Wextra -Wpedantic -Werror \
  "$KESTRUM_CONSUMERS_DIR/c/consumer.c" "${flags[@]}" -Wl,-rpath,"$libdir" -o "$work/c-consumer"
expect_equal "C consumer" "Voltage = 100.000000 V" "$(env -u LD_LIBRARY_PATH "$work/c-consumer")"

# C++ through find_package.
cxx_configure=(cmake -S "$KESTRUM_CONSUMERS_DIR/cxx" -G "$KESTRUM_GENERATOR"
  -DCMAKE_MAKE_PROGRAM="$KESTRUM_MAKE_PROGRAM" -DCMAKE_CXX_COMPILER="$KESTRUM_CXX_COMPILER"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
quietly "${cxx_configure[@]}" -B "$work/cxx"
quietly cmake --build "$work/cxx"
expect_equal "C++ consumer" "Voltage = 100.000000 V" "$(env -u LD_LIBRARY_PATH "$work/cxx/consumer")"

# Same major version only: a request for 0.9 must not be met by this 1.x.
if "${cxx_configure[@]}" -B "$work/cxx-0.9" -DKESTRUM_WANTED_VERSION=0.9 >"$work/cxx-0.9.log" 2>&1; then
  echo "FAIL: find_package(KestrumCalculatorPhysics 0.9) accepted version $version" >&2
  exit 1
fi
expect_match "find_package(KestrumCalculatorPhysics 0.9)" \
  'considered but not accepted:[[:space:]]+[^[:space:]]+/KestrumCalculatorPhysicsConfig.cmake, version: '"${version//./\\.}" \
  "$(cat "$work/cxx-0.9.log")"
echo "install tree, tool and both consumers: ok"
