#!/usr/bin/env bash
# Builds the three Debian packages and the .tar.gz from a clean Release build
# configured for /usr and reads them back with dpkg-deb and tar: metadata,
# maintainer files, contents, Debian's layout rules, hardening, and a tool that
# runs from the unpacked packages. Where lintian and hardening-check (devscripts)
# are installed, their verdicts are checked too.
set -euo pipefail
source "$(dirname "$0")/checks.sh"

work=$KESTRUM_WORK_DIR
fresh_work_dir "$work"
build_release_tree "$work/build" -DCMAKE_INSTALL_PREFIX=/usr -DKESTRUM_BUILD_TESTS=OFF
(cd "$work/build" && quietly cpack -G "DEB;TGZ")

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$KESTRUM_VERSION
runtime=$work/build/libkestrumcalculatorphysics1_${version}_$arch.deb
dev=$work/build/libkestrumcalculatorphysics-dev_${version}_$arch.deb
tool=$work/build/kestrum-physics_${version}_$arch.deb
tgz=$work/build/kestrum-calculator-physics-$version-Linux.tar.gz
debs=("$runtime" "$dev" "$tool")
expect_equal "packages made" "$(printf '%s\n' "${debs[@]}" | LC_ALL=C sort)" \
  "$(printf '%s\n' "$work"/build/*.deb | LC_ALL=C sort)"

about_library=" libKestrumCalculatorPhysics evaluates 54 physics formulas in seven
 categories through one C function, CalcPhysics: a command such as
 'ohms_v 2 50' goes in as UTF-16 text and one line comes back,
 'Voltage = 100.000000 V'.
 ."
fields=(Package Version Architecture Maintainer Section Priority Source Description)
maintainer="Kestrum Calculator Physics maintainers <kestrum-physics@example.org>"
expect_equal "runtime package's fields" \
"Package: libkestrumcalculatorphysics1
Version: $version
Architecture: $arch
Maintainer: $maintainer
Section: libs
Priority: optional
Source: kestrum-calculator-physics
Description: physics-formula engine for calculator hosts
$about_library
 This package contains the shared library." \
"$(dpkg-deb -f "$runtime" "${fields[@]}")"
expect_equal "development package's fields" \
"Package: libkestrumcalculatorphysics-dev
Version: $version
Architecture: $arch
Maintainer: $maintainer
Section: libdevel
Priority: optional
Source: kestrum-calculator-physics
Description: physics-formula engine for calculator hosts (development files)
$about_library
 This package contains the C header, the CMake package and the pkg-config
 file for building programs that use the library." \
"$(dpkg-deb -f "$dev" "${fields[@]}")"
expect_equal "tool package's fields" \
"Package: kestrum-physics
Version: $version
Architecture: $arch
Maintainer: $maintainer
Section: science
Priority: optional
Source: kestrum-calculator-physics
Description: calculator of physics formulas
 kestrum-physics evaluates 54 physics formulas in seven categories, such as
 'ohms_v 2 50' (Voltage = 100.000000 V): one command given as arguments,
 a file of commands, or commands typed at an interactive prompt with
 history and completion. The engine is built in." \
"$(dpkg-deb -f "$tool" "${fields[@]}")"

# Dependencies: the library's from dpkg-shlibdeps; the headers need exactly this
# library; the tool carries the engine and its C++ runtime, so it needs only libc.
expect_match "runtime package's dependencies" \
  '^libc6 \(>= [0-9.]+\), libgcc-s1 \(>= [0-9.]+\), libstdc\+\+6 \(>= [0-9.]+\)$' "$(dpkg-deb -f "$runtime" Depends)"
expect_equal "development package's dependencies" "libkestrumcalculatorphysics1 (= $version)" \
  "$(dpkg-deb -f "$dev" Depends)"
expect_match "tool package's dependencies" '^libc6 \(>= [0-9.]+\)$' "$(dpkg-deb -f "$tool" Depends)"
expect_equal "the prompt's line editor, opened at run time" "libedit2 | libreadline8" "$(dpkg-deb -f "$tool" Recommends)"

# Maintainer files: the library's shlibs, symbols and ldconfig trigger; no
# maintainer scripts anywhere (ldconfig runs from the trigger).
expect_equal "runtime package's control files" "control md5sums shlibs symbols triggers" \
  "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -t | sed -n 's|^\./||p' | grep . | LC_ALL=C sort | xargs)"
for deb in "$dev" "$tool"; do
  expect_equal "$(basename "$deb")'s control files" "control md5sums" \
    "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed -n 's|^\./||p' | grep . | LC_ALL=C sort | xargs)"
done
expect_equal "shlibs" "libKestrumCalculatorPhysics 1 libkestrumcalculatorphysics1 (>= 1.0.0.1)" \
  "$(dpkg-deb -I "$runtime" shlibs)"
expect_equal "symbols" "libKestrumCalculatorPhysics.so.1 libkestrumcalculatorphysics1 #MINVER#
* Build-Depends-Package: libkestrumcalculatorphysics-dev
 CalcPhysics@Base 1.0.0.1" "$(dpkg-deb -I "$runtime" symbols)"
expect_equal "ldconfig trigger" "activate-noawait ldconfig" "$(dpkg-deb -I "$runtime" triggers)"

lib=./usr/lib/$multiarch
contents() {  # the package's paths (links with their targets), sorted, without the folders
  dpkg-deb -c "$1" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | grep -v '/$' | LC_ALL=C sort
}
expect_equal "runtime package's files" \
"$lib/libKestrumCalculatorPhysics.so.1 -> libKestrumCalculatorPhysics.so.$version
$lib/libKestrumCalculatorPhysics.so.$version
./usr/share/doc/libkestrumcalculatorphysics1/changelog.gz
./usr/share/doc/libkestrumcalculatorphysics1/copyright" "$(contents "$runtime")"
expect_equal "development package's files" \
"./usr/include/KestrumCalculatorPhysics.h
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfig.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsConfigVersion.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets-release.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets.cmake
$lib/libKestrumCalculatorPhysics.so -> libKestrumCalculatorPhysics.so.1
$lib/pkgconfig/kestrum-calculator-physics.pc
./usr/share/doc/libkestrumcalculatorphysics-dev/changelog.gz
./usr/share/doc/libkestrumcalculatorphysics-dev/copyright" "$(contents "$dev")"
expect_equal "tool package's files" \
"./usr/bin/kestrum-physics
./usr/share/bash-completion/completions/kestrum-physics
./usr/share/doc/kestrum-physics/changelog.gz
./usr/share/doc/kestrum-physics/copyright
./usr/share/fish/vendor_completions.d/kestrum-physics.fish
./usr/share/man/man1/kestrum-physics.1.gz
./usr/share/zsh/vendor-completions/_kestrum-physics" "$(contents "$tool")"
for deb in "${debs[@]}"; do
  listing=$(dpkg-deb -c "$deb")
  expect_equal "$(basename "$deb")'s owners" "root/root" "$(awk '{ print $2 }' <<<"$listing" | sort -u)"
  expect_equal "$(basename "$deb")'s modes" "-rw-r--r-- drwxr-xr-x" \
    "$(awk '$1 !~ /^l/ && $6 !~ /^\.\/usr\/bin\/./ { print $1 }' <<<"$listing" | LC_ALL=C sort -u | xargs)"
done
expect_match "tool's mode" '^-rwxr-xr-x ' "$(dpkg-deb -c "$tool" | grep ' \./usr/bin/kestrum-physics$')"

root=$work/unpacked
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done

# gzip -9n: no file name, no time stamp (bytes 3 to 7 zero), best compression
# (byte 8 is 2); and the text is the source's.
source_dir=$KESTRUM_SOURCE_DIR
for package in libkestrumcalculatorphysics1 libkestrumcalculatorphysics-dev kestrum-physics; do
  doc=$root/usr/share/doc/$package
  expect_equal "$package's copyright" "$(cat "$source_dir/packaging/debian/copyright")" "$(cat "$doc/copyright")"
  expect_equal "$package's changelog" "$(cat "$source_dir/packaging/debian/changelog")" "$(gzip -dc "$doc/changelog.gz")"
  expect_equal "$package's changelog compression" "1f8b0800000000000203" "$(head -c 10 "$doc/changelog.gz" | od -An -tx1 | tr -d ' \n')"
done
expect_match "machine-readable copyright" '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$(cat "$root/usr/share/doc/kestrum-physics/copyright")"
expect_match "changelog's latest entry" "^kestrum-calculator-physics \($version\) " \
  "$(gzip -dc "$root/usr/share/doc/kestrum-physics/changelog.gz" | head -1)"
man_page=$root/usr/share/man/man1/kestrum-physics.1.gz
expect_equal "man page" "$(sed "s/@PROJECT_VERSION@/$version/" "$source_dir/doc/kestrum-physics.1")" "$(gzip -dc "$man_page")"
expect_equal "man page compression" "1f8b0800000000000203" "$(head -c 10 "$man_page" | od -An -tx1 | tr -d ' \n')"

# A packaged .pc file names the system's folders, with no ../ to resolve.
expect_equal "pkg-config paths" \
"prefix=/usr
exec_prefix=\${prefix}
libdir=\${prefix}/lib/$multiarch
includedir=\${prefix}/include" "$(head -4 "$root/$lib/pkgconfig/kestrum-calculator-physics.pc")"

expect_equal "tool from the unpacked package" "Voltage = 100.000000 V" \
  "$(env -u LD_LIBRARY_PATH "$root/usr/bin/kestrum-physics" ohms_v 2 50)"

# Hardening, read from the binaries: immediate binding, read-only relocations
# after it, the tool as PIE, stack canaries; and the compile lines of every
# library and tool source fortified.
library=$root/$lib/libKestrumCalculatorPhysics.so.$version
program=$root/usr/bin/kestrum-physics
for binary in "$library" "$program"; do
  name=$(basename "$binary")
  expect_match "$name binds every symbol at start" '\(FLAGS\) +BIND_NOW' "$(readelf -d "$binary")"
  expect_match "$name has read-only relocations" '(^|[[:space:]])GNU_RELRO[[:space:]]' "$(readelf -lW "$binary")"
  expect_match "$name has stack canaries" ' U __stack_chk_fail' "$(nm -D "$binary")"
done
expect_match "tool is PIE" 'Type: +DYN \(Position-Independent Executable file\)' "$(readelf -h "$program")"
expect_match "tool is PIE" '\(FLAGS_1\) +Flags: NOW PIE' "$(readelf -d "$program")"
compile_lines=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "/src/" in entry["file"]:
        print(entry["command"])' "$work/build/compile_commands.json")
expect_match "compile lines found" '\-c [^ ]*/src/' "$compile_lines"
expect_equal "compile lines without the hardening flags" "" \
  "$(grep -v -e '-D_FORTIFY_SOURCE=2 ' <<<"$compile_lines" || true)$(grep -v -e ' -fstack-protector-strong ' <<<"$compile_lines" || true)$(grep -v -e ' -Werror=format-security ' <<<"$compile_lines" || true)"

# hardening-check's own verdict. It cannot see fortification here: the code
# calls no libc function whose buffer size the compiler knows (read and readlink
# fill buffers sized at run time), so every call is the unchecked one and it
# reports "only unprotected functions"; the compile lines above carry
# -D_FORTIFY_SOURCE=2. Debian 12 builds no binary with control-flow protection.
if command -v hardening-check >/dev/null; then
  verdict=$(hardening-check --nofortify --nocfprotection "$library" "$program")
  expect_equal "hardening-check" \
"$library:
 Position Independent Executable: no, regular shared library (ignored)
 Stack protected: yes
 Read-only relocations: yes
 Immediate binding: yes
$program:
 Position Independent Executable: yes
 Stack protected: yes
 Read-only relocations: yes
 Immediate binding: yes" \
    "$(grep -v -e 'Fortify Source functions:' -e 'Stack clash protection:' -e 'Control flow integrity:' <<<"$verdict")"
else
  echo "hardening-check (devscripts) is not installed: its verdict is not checked"
fi

# lintian: no error and no warning; its informational tags are shown.
if command -v lintian >/dev/null; then
  for deb in "${debs[@]}"; do
    tags=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
    printf 'lintian %s:\n%s\n' "$(basename "$deb")" "${tags:-  (no tags)}"
    expect_equal "lintian errors and warnings for $(basename "$deb")" "" "$(grep -E '^[EW]: ' <<<"$tags" || true)"
  done
else
  echo "lintian is not installed: the packages are not checked against Debian's policy"
fi

# The tarball holds what `cmake --install` lays out, below one top folder.
expect_equal "tar.gz contents" \
"$(cd "$root/usr" && find . ! -type d ! -path './share/doc/*' -printf '%P\n' | sed 's/\.1\.gz$/.1/' | LC_ALL=C sort)" \
"$(tar -tzf "$tgz" | sed -n "s|^kestrum-calculator-physics-$version-Linux/||p" | grep -v '/$' | LC_ALL=C sort)"

# Any other prefix would give the .deb the wrong library folder: cpack refuses.
quietly cmake "$work/build" -DCMAKE_INSTALL_PREFIX=/usr/local
if (cd "$work/build" && cpack -G DEB >"$work/refused.log" 2>&1); then
  echo "FAIL: cpack -G DEB made a package from a /usr/local build" >&2
  exit 1
fi
expect_match "refusal message" 'configure this build with[[:space:]]+-DCMAKE_INSTALL_PREFIX=/usr ' "$(cat "$work/refused.log")"
echo "Debian packages and tarball: ok"
