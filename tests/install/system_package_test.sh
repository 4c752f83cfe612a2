#!/usr/bin/env bash
# The three Debian packages on the machine itself, as a user gets them: built by
# dpkg-buildpackage (tests/install/debian_package_test.sh), installed with
# apt-get, used (the tool from PATH, a C program through pkg-config, a C++
# program through find_package, each finding only the system's files; the
# source package's autopkgtest tests, run by autopkgtest against the installed
# packages where it is installed), then purged. Afterwards nothing of theirs is
# left: no file, no ldconfig entry, and the machine has the packages it had before.
# Needs root (or sudo); refuses to run where any of the packages, or any of their
# files, is already there, since its purge would take them away.
#   tests/install/system_package_test.sh [FOLDER]
# FOLDER holds the .deb files and the .dsc (default: build/debian-packages/ARCH/first, where
# the package test leaves them); they are built there first when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/install/checks.sh

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

work=$(mktemp -d)
log=$work/build.log
packages=(libkestrumcalculatorphysics1 libkestrumcalculatorphysics-dev kestrum-physics)
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 == "installed" { print $2 }'; }
library_entries() { /sbin/ldconfig -p | grep -F libKestrumCalculatorPhysics || true; }

for package in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)" =~ ^(installed|unpacked|half-|config-files|triggers-) ]]; then
    echo "FAIL: $package is already on this machine; this test would purge it" >&2
    exit 1
  fi
done

arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -SVersion)
folder=${1:-$PWD/build/debian-packages/$arch/first}
debs=()
for package in "${packages[@]}"; do debs+=("$folder/${package}_${version}_$arch.deb"); done
if [ -z "${1:-}" ] && [ ! -f "${debs[0]}" ]; then
  quietly tests/install/debian_package_test.sh
fi
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "FAIL: $deb is missing" >&2; exit 1; }
done

# Every path the packages hold, folders left out: none may be there yet.
package_files=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done |
  awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' | LC_ALL=C sort -u)
present() { while read -r path; do if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi; done <<<"$package_files"; }
expect_equal "the packages' files before installing" "" "$(present)"
expect_equal "ldconfig's entries before installing" "" "$(library_entries)"
before=$(installed_packages)

purge() { apt_get purge "${packages[@]}" >>"$log" 2>&1 || true; rm -rf "$work"; }
trap purge EXIT

# Without recommends, so that nothing besides the three is installed (the
# recommended line editor is opened only by the prompt).
quietly apt_get install --no-install-recommends "${debs[@]}"
expect_equal "installed" "${packages[*]}" \
  "$(for p in "${packages[@]}"; do dpkg-query -W -f='${binary:Package} ' "$p" | sed 's/:[a-z0-9]* $/ /'; done | xargs)"
expect_equal "packages added" "$(printf '%s\n' "${packages[@]}" | LC_ALL=C sort)" \
  "$(comm -13 <(sort <<<"$before") <(installed_packages | sort) | sed 's/:.*//' | LC_ALL=C sort)"

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=/usr/lib/$multiarch
found_libdir="(/usr)?/lib/$multiarch"  # /lib is /usr/lib on a merged-/usr system
expect_match "ldconfig's entry, from the trigger" \
  "libKestrumCalculatorPhysics\.so\.1 \(.*\) => $found_libdir/libKestrumCalculatorPhysics\.so\.1" "$(library_entries)"

expect_equal "tool on PATH" "/usr/bin/kestrum-physics" "$(command -v kestrum-physics)"
expect_equal "installed tool" "Voltage = 100.000000 V" "$(env -u LD_LIBRARY_PATH kestrum-physics ohms_v 2 50)"
if command -v man >/dev/null; then
  expect_equal "man page" "/usr/share/man/man1/kestrum-physics.1.gz" "$(man -w kestrum-physics)"
fi

# Consumers with no search paths of their own: the system's pkg-config folders,
# CMake's system prefixes, the loader's cache.
export -n PKG_CONFIG_PATH PKG_CONFIG_LIBDIR CMAKE_PREFIX_PATH LD_LIBRARY_PATH
unset PKG_CONFIG_PATH PKG_CONFIG_LIBDIR CMAKE_PREFIX_PATH LD_LIBRARY_PATH
consumers=tests/install/consumers
expect_equal "pkg-config" "-I/usr/include -lKestrumCalculatorPhysics" \
  "$(pkg-config --cflags --libs --keep-system-cflags kestrum-calculator-physics | xargs)"
read -r -a flags <<<"$(pkg-config --cflags --libs kestrum-calculator-physics)"
quietly cc -std=c11 -Wall -Wextra -Wpedantic -Werror "$consumers/c/consumer.c" "${flags[@]}" -o "$work/c-consumer"
expect_match "C consumer's library" "libKestrumCalculatorPhysics\.so\.1 => $found_libdir/libKestrumCalculatorPhysics\.so\.1 " \
  "$(ldd "$work/c-consumer")"
expect_equal "C consumer" "Voltage = 100.000000 V" "$("$work/c-consumer")"

quietly cmake -S "$consumers/cxx" -B "$work/cxx" -G Ninja -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
expect_equal "package found by find_package" "$libdir/cmake/KestrumCalculatorPhysics" \
  "$(sed -n 's/^KestrumCalculatorPhysics_DIR:PATH=//p' "$work/cxx/CMakeCache.txt")"
quietly cmake --build "$work/cxx"
expect_equal "C++ consumer" "Voltage = 100.000000 V" "$("$work/cxx/consumer")"

# The source package's own tests (debian/tests), from the source package as
# Debian's CI runs them, against what is installed here.
if command -v autopkgtest >/dev/null; then
  if ! "${as_root[@]}" autopkgtest --no-built-binaries --output-dir="$work/autopkgtest" \
       "$folder/kestrum-calculator-physics_$version.dsc" -- null \
       >"$work/autopkgtest.log" 2>&1; then
    cat "$work/autopkgtest.log" >&2
  fi
  expect_equal "autopkgtest's tests" "tool PASS
c-host PASS" "$(awk '{ print $1, $2 }' "$work/autopkgtest/summary" 2>/dev/null || true)"
else
  echo "autopkgtest is not installed: the source package's tests are not run"
fi

trap - EXIT
quietly apt_get purge "${packages[@]}"
for package in "${packages[@]}"; do
  expect_equal "$package after purging" "" "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
done
expect_equal "the packages' files after purging" "" "$(present)"
expect_equal "their folders after purging" "" \
  "$(ls -d /usr/share/doc/{libkestrumcalculatorphysics1,libkestrumcalculatorphysics-dev,kestrum-physics} \
       "$libdir/cmake/KestrumCalculatorPhysics" 2>/dev/null || true)"
expect_equal "ldconfig's entries after purging" "" "$(library_entries)"
expect_equal "the machine's packages after purging" "$before" "$(installed_packages)"
rm -rf "$work"
echo "Debian packages installed, used and purged: ok"
