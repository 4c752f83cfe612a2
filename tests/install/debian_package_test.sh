#!/usr/bin/env bash
# Builds the .deb and the .tar.gz from a clean Release build configured for /usr
# and reads them back with dpkg-deb and tar: metadata, contents, and a tool that
# runs from the unpacked package.
set -euo pipefail
source "$(dirname "$0")/checks.sh"

work=$KESTRUM_WORK_DIR
fresh_work_dir "$work"
build_release_tree "$work/build" -DCMAKE_INSTALL_PREFIX=/usr -DKESTRUM_BUILD_TESTS=OFF
(cd "$work/build" && quietly cpack -G "DEB;TGZ")

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb=$work/build/kestrum-calculator-physics_1.0.0.1_$arch.deb
tgz=$work/build/kestrum-calculator-physics-1.0.0.1-Linux.tar.gz

expect_equal "control fields" \
"Package: kestrum-calculator-physics
Version: 1.0.0.1
Architecture: $arch
Maintainer: Kestrum Calculator Physics maintainers <kestrum-physics@example.org>
Section: science" \
"$(dpkg-deb -f "$deb" Package Version Architecture Maintainer Section)"
expect_match "dependencies from dpkg-shlibdeps" '(^|, )libc6 \(>= [0-9.]+\)' "$(dpkg-deb -f "$deb" Depends)"
expect_match "dependencies from dpkg-shlibdeps" '(^|, )libstdc\+\+6 \(>= [0-9.]+\)' "$(dpkg-deb -f "$deb" Depends)"
expect_match "the prompt's line editor, opened at run time" '^libedit2$' "$(dpkg-deb -f "$deb" Recommends)"
expect_equal "description" \
"physics-formula engine for calculator hosts, and a calculator
 The shared library libKestrumCalculatorPhysics evaluates 54 physics formulas
 in seven categories through one C function, CalcPhysics: a command such as
 'ohms_v 2 50' goes in as UTF-16 text, one line comes back:
 'Voltage = 100.000000 V'. Its header, CMake package and pkg-config file
 come with it.
 .
 The calculator kestrum-physics evaluates one command, a file of commands,
 or commands typed at an interactive prompt with history and completion." \
"$(dpkg-deb -f "$deb" Description)"

expect_equal "shlibs" "libKestrumCalculatorPhysics 1 kestrum-calculator-physics (>= 1.0.0.1)" \
  "$(dpkg-deb -I "$deb" shlibs)"
expect_match "ldconfig after install" 'ldconfig' "$(dpkg-deb -I "$deb" postinst)"

listing=$(dpkg-deb -c "$deb")
expect_equal "owners" "root/root" "$(awk '{ print $2 }' <<<"$listing" | sort -u)"
lib=./usr/lib/$multiarch
expect_equal "package contents" \
"./usr/
./usr/bin/
./usr/bin/kestrum-physics
./usr/include/
./usr/include/KestrumCalculatorPhysics.h
./usr/lib/
$lib/
$lib/cmake/
$lib/cmake/KestrumCalculatorPhysics/
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfig.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfigVersion.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets-release.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets.cmake
$lib/libKestrumCalculatorPhysics.so -> libKestrumCalculatorPhysics.so.1
$lib/libKestrumCalculatorPhysics.so.1 -> libKestrumCalculatorPhysics.so.1.0.0.1
$lib/libKestrumCalculatorPhysics.so.1.0.0.1
$lib/pkgconfig/
$lib/pkgconfig/kestrum-calculator-physics.pc
./usr/share/
./usr/share/bash-completion/
./usr/share/bash-completion/completions/
./usr/share/bash-completion/completions/kestrum-physics
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/kestrum-physics.1" \
"$(awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' <<<"$listing" | LC_ALL=C sort)"

dpkg-deb -x "$deb" "$work/unpacked"
expect_equal "tool from the unpacked package" "Voltage = 100.000000 V" \
  "$(env -u LD_LIBRARY_PATH "$work/unpacked/usr/bin/kestrum-physics" ohms_v 2 50)"

# The tarball holds the same files, below one top folder.
expect_equal "tar.gz contents" \
  "$(find "$work/unpacked/usr" ! -type d -printf '%P\n' | LC_ALL=C sort)" \
  "$(tar -tzf "$tgz" | sed -n 's|^kestrum-calculator-physics-1.0.0.1-Linux/||p' | grep -v '/$' | LC_ALL=C sort)"

# Any other prefix would give the .deb the wrong library folder: cpack refuses.
quietly cmake "$work/build" -DCMAKE_INSTALL_PREFIX=/usr/local
if (cd "$work/build" && cpack -G DEB >"$work/refused.log" 2>&1); then
  echo "FAIL: cpack -G DEB made a package from a /usr/local build" >&2
  exit 1
fi
expect_match "refusal message" 'configure this build with[[:space:]]+-DCMAKE_INSTALL_PREFIX=/usr ' "$(cat "$work/refused.log")"
echo "Debian package and tarball: ok"
