#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from debian/ as a
# distribution does (dpkg-buildpackage on a clean copy of the tree, Debian's
# flags), and reads them back: the files made, metadata and Multi-Arch, the
# dependencies (the tool on the library), maintainer files, contents, Debian's
# layout rules, time stamps from debian/changelog, hardening, lintian on the
# source and every binary package, and the tool answering from the unpacked
# packages. A native build is made twice, in two folders, and the .deb files
# must be byte for byte the same. Also checks the relocatable tarball and that
# CPack makes no .deb of its own.
#   debian_package_test.sh [--with-tests] [--arch ARCH]
# --with-tests runs the package's own tests in the first build (CTest, which
# runs this, already runs them); --arch cross-builds for a dpkg architecture
# (arm64, armhf) with Debian's cross toolchains and runs the tool under qemu.
# Exits 77, skipped, where dpkg-buildpackage or the build dependencies are missing.
set -euo pipefail
source "$(dirname "$0")/checks.sh"

with_tests=false
host_arch=$(dpkg --print-architecture 2>/dev/null || echo unknown)
build_arch=$host_arch
while (($#)); do
  case $1 in
    --with-tests) with_tests=true ;;
    --arch) host_arch=$2; shift ;;
    *) echo "usage: $0 [--with-tests] [--arch ARCH]" >&2; exit 2 ;;
  esac
  shift
done
cross=false
[ "$host_arch" != "$build_arch" ] && cross=true

source_dir=${KESTRUM_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
export KESTRUM_SOURCE_DIR=$source_dir
work=${KESTRUM_WORK_DIR:-$source_dir/build/debian-packages}/$host_arch
for tool in dpkg-buildpackage dh dpkg-checkbuilddeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (dpkg-dev, debhelper)"
    exit 77
  fi
done
profiles=()
$cross && profiles=(-a "$host_arch" -Pcross,nocheck)
$with_tests || $cross || profiles=(-Pnocheck)
if ! missing=$(cd "$source_dir" && dpkg-checkbuilddeps "${profiles[@]}" 2>&1); then
  echo "skipped: the build dependencies are not installed: $missing"
  exit 77
fi
fresh_work_dir "$work"

version=$(cd "$source_dir" && dpkg-parsechangelog -SVersion)
changelog_date=$(cd "$source_dir" && dpkg-parsechangelog -STimestamp)
multiarch=$(dpkg-architecture -a "$host_arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
cmake_version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$source_dir/CMakeLists.txt" | head -1)
expect_equal "debian/changelog's version is the project's" "$cmake_version" "$version"

# A clean copy of the tree, as a fresh clone has it: the files git knows.
copy_tree() {  # copy_tree FOLDER
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar -c --null -T -) | tar -x -C "$1"
}
build_packages() {  # build_packages FOLDER DPKG-BUILDPACKAGE-OPTION...: the files it made, one a line
  local folder=$1 tree=$1/kestrum-calculator-physics-$version
  shift
  copy_tree "$tree"
  (cd "$tree" && DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-2} ${DEB_BUILD_OPTIONS:-}" \
     dpkg-buildpackage -us -uc "$@") >"$folder/build.log" 2>&1 ||
    { tail -n 60 "$folder/build.log" >&2; echo "FAIL: dpkg-buildpackage $*" >&2; exit 1; }
  find "$folder" -maxdepth 1 -type f ! -name build.log -printf '%f\n' | LC_ALL=C sort
}

if $cross; then
  made=$(build_packages "$work/first" -b "${profiles[@]}")
  source_files=""
else
  made=$(build_packages "$work/first" "${profiles[@]}")
  source_files="kestrum-calculator-physics_$version.dsc
kestrum-calculator-physics_$version.tar.xz
"
fi
out=$work/first
changes=$out/kestrum-calculator-physics_${version}_$host_arch.changes
expect_equal "files made" "$(LC_ALL=C sort <<<"${source_files}kestrum-calculator-physics_${version}_$host_arch.buildinfo
kestrum-calculator-physics_${version}_$host_arch.changes
kestrum-physics-dbgsym_${version}_$host_arch.deb
kestrum-physics_${version}_$host_arch.deb
libkestrumcalculatorphysics-dev_${version}_$host_arch.deb
libkestrumcalculatorphysics1-dbgsym_${version}_$host_arch.deb
libkestrumcalculatorphysics1_${version}_$host_arch.deb")" "$made"
runtime=$out/libkestrumcalculatorphysics1_${version}_$host_arch.deb
dev=$out/libkestrumcalculatorphysics-dev_${version}_$host_arch.deb
tool=$out/kestrum-physics_${version}_$host_arch.deb
debs=("$runtime" "$dev" "$tool")

# Debian's flags: -g -O2 and its hardening from dpkg-buildflags on every
# compile line, never -Werror (only -Werror=format-security, a flag of Debian's own).
compile_lines=$(grep -E ' -c [^ ]*/(src|tools)/' "$out/build.log" || true)
expect_match "compile lines in the build log" '-c [^ ]*/src/' "$compile_lines"
expect_equal "compile lines without Debian's flags" "" \
  "$(grep -v -e ' -g -O2 ' <<<"$compile_lines" || true)$(grep -v -e '-D_FORTIFY_SOURCE=2' <<<"$compile_lines" || true)"
expect_equal "compile lines with -Werror" "" "$(grep -E -e '-Werror( |$)' <<<"$compile_lines" || true)"
if $with_tests; then
  expect_match "the package's tests ran" '100% tests passed, 0 tests failed out of [0-9]+' "$(cat "$out/build.log")"
fi

fields=(Package Version Architecture Multi-Arch Section Priority Source)
expect_equal "runtime package's fields" \
"Package: libkestrumcalculatorphysics1
Version: $version
Architecture: $host_arch
Multi-Arch: same
Section: libs
Priority: optional
Source: kestrum-calculator-physics" "$(dpkg-deb -f "$runtime" "${fields[@]}")"
expect_equal "development package's fields" \
"Package: libkestrumcalculatorphysics-dev
Version: $version
Architecture: $host_arch
Multi-Arch: same
Section: libdevel
Priority: optional
Source: kestrum-calculator-physics" "$(dpkg-deb -f "$dev" "${fields[@]}")"
expect_equal "tool package's fields" \
"Package: kestrum-physics
Version: $version
Architecture: $host_arch
Multi-Arch: foreign
Section: science
Priority: optional
Source: kestrum-calculator-physics" "$(dpkg-deb -f "$tool" "${fields[@]}")"
control_description() {  # control_description PACKAGE: its Description field in debian/control
  awk -v package="$1" '
    /^Package: / { inside = ($2 == package) }
    inside && /^Description: / { sub(/^Description: /, ""); print; more = 1; next }
    more && inside && /^ / { print; next }
    { more = 0 }' "$source_dir/debian/control"
}
for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package)
  expect_match "$package's description in debian/control" '.' "$(control_description "$package")"
  expect_equal "$package's description" "$(control_description "$package")" "$(dpkg-deb -f "$deb" Description)"
done

# Dependencies: the library's from dpkg-shlibdeps; the headers need exactly this
# library; the tool too, and the system's C++ runtime, not a copy of its own.
expect_match "runtime package's dependencies" \
  '^libc6 \(>= [0-9.]+\), libgcc-s1 \(>= [0-9.]+\), libstdc\+\+6 \(>= [0-9.]+\)$' "$(dpkg-deb -f "$runtime" Depends)"
expect_equal "development package's dependencies" "libkestrumcalculatorphysics1 (= $version)" \
  "$(dpkg-deb -f "$dev" Depends)"
expect_match "tool package's dependencies" \
  "^libkestrumcalculatorphysics1 \(= $version\), libc6 \(>= [0-9.]+\)(, libgcc-s1 \(>= [0-9.]+\))?, libstdc\+\+6 \(>= [0-9.]+\)$" \
  "$(dpkg-deb -f "$tool" Depends)"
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
expect_equal "symbols' header and C entry" "libKestrumCalculatorPhysics.so.1 libkestrumcalculatorphysics1 #MINVER#
* Build-Depends-Package: libkestrumcalculatorphysics-dev
 CalcPhysics@Base 1.0.0.1" "$(dpkg-deb -I "$runtime" symbols | head -3)"
expect_equal "symbols beyond CalcPhysics, outside kestrum::" "" \
  "$(dpkg-deb -I "$runtime" symbols | tail -n +4 | grep -v -E '^ _Z(T[VIS]|GV|Z)?NK?7kestrum' || true)"
expect_equal "ldconfig trigger" "activate-noawait ldconfig" "$(dpkg-deb -I "$runtime" triggers | grep -v '^#')"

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
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets-none.cmake
$lib/cmake/KestrumCalculatorPhysics/KestrumCalculatorPhysicsTargets.cmake
$lib/libKestrumCalculatorPhysics.so -> libKestrumCalculatorPhysics.so.1
$lib/pkgconfig/kestrum-calculator-physics.pc
./usr/share/doc/libkestrumcalculatorphysics-dev/changelog.gz
./usr/share/doc/libkestrumcalculatorphysics-dev/copyright
./usr/share/doc/libkestrumcalculatorphysics-dev/examples/host.c" "$(contents "$dev")"
expect_equal "tool package's files" \
"./usr/bin/kestrum-physics
./usr/share/bash-completion/completions/kestrum-physics
./usr/share/doc/kestrum-physics/changelog.gz
./usr/share/doc/kestrum-physics/copyright
./usr/share/fish/vendor_completions.d/kestrum-physics.fish
./usr/share/man/man1/kestrum-physics.1.gz
./usr/share/zsh/vendor-completions/_kestrum-physics" "$(contents "$tool")"
# Owners, modes and time stamps: root's, the usual modes, and every file dated
# by debian/changelog's latest entry (SOURCE_DATE_EPOCH), whenever it was built.
stamp=$(date -u -d "@$changelog_date" '+%Y-%m-%d %H:%M')
for deb in "${debs[@]}"; do
  listing=$(TZ=UTC0 dpkg-deb -c "$deb")
  expect_equal "$(basename "$deb")'s owners" "root/root" "$(awk '{ print $2 }' <<<"$listing" | sort -u)"
  expect_equal "$(basename "$deb")'s modes" "-rw-r--r-- drwxr-xr-x" \
    "$(awk '$1 !~ /^l/ && $6 !~ /^\.\/usr\/bin\/./ { print $1 }' <<<"$listing" | LC_ALL=C sort -u | xargs)"
  expect_equal "$(basename "$deb")'s time stamps" "$stamp" "$(awk '{ print $4, $5 }' <<<"$listing" | sort -u)"
done
expect_match "tool's mode" '^-rwxr-xr-x ' "$(dpkg-deb -c "$tool" | grep ' \./usr/bin/kestrum-physics$')"

root=$work/unpacked
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done

# gzip -9n: no file name, no time stamp (bytes 3 to 7 zero), best compression
# (byte 8 is 2); and the text is the source's.
for package in libkestrumcalculatorphysics1 libkestrumcalculatorphysics-dev kestrum-physics; do
  doc=$root/usr/share/doc/$package
  expect_equal "$package's copyright" "$(cat "$source_dir/debian/copyright")" "$(cat "$doc/copyright")"
  expect_equal "$package's changelog" "$(cat "$source_dir/debian/changelog")" "$(gzip -dc "$doc/changelog.gz")"
  expect_equal "$package's changelog compression" "1f8b0800000000000203" "$(head -c 10 "$doc/changelog.gz" | od -An -tx1 | tr -d ' \n')"
done
expect_match "copyright: the project's licence" $'(^|\n)License: Expat\n Permission is hereby granted' \
  "$(cat "$root/usr/share/doc/kestrum-physics/copyright")"
expect_match "LICENSE's copyright line" "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
  "$(cat "$root/usr/share/doc/kestrum-physics/copyright")"
man_page=$root/usr/share/man/man1/kestrum-physics.1.gz
expect_equal "man page" "$(sed "s/@PROJECT_VERSION@/$version/" "$source_dir/doc/kestrum-physics.1")" "$(gzip -dc "$man_page")"
expect_equal "man page compression" "1f8b0800000000000203" "$(head -c 10 "$man_page" | od -An -tx1 | tr -d ' \n')"
expect_equal "pkg-config paths" \
"prefix=/usr
exec_prefix=\${prefix}
libdir=\${prefix}/lib/$multiarch
includedir=\${prefix}/include" "$(head -4 "$root/$lib/pkgconfig/kestrum-calculator-physics.pc")"

# The tool links the packaged library and the C++ runtime, and carries no
# engine of its own: the listing's texts are only in the library.
library=$root/$lib/libKestrumCalculatorPhysics.so.$version
program=$root/usr/bin/kestrum-physics
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | xargs)
expect_match "tool's libraries" '(^| )libKestrumCalculatorPhysics\.so\.1( |$)' "$needed"
expect_match "tool's libraries" '(^| )libstdc\+\+\.so\.6( |$)' "$needed"
expect_equal "tool's RUNPATH" "" "$(readelf -d "$program" | grep -E 'RUNPATH|RPATH' || true)"
expect_equal "the listing's heading in the tool" "0" "$(grep -c -a -F '=== Available Formula Categories ===' "$program" || true)"
expect_equal "the listing's heading in the library" "1" "$(grep -c -a -F '=== Available Formula Categories ===' "$library")"

# The tool from the unpacked packages, with the library beside it on the path
# and, for another architecture, under qemu with the system's multiarch libraries.
case $host_arch in
  "$build_arch") runner=() ;;
  arm64) runner=(qemu-aarch64-static) ;;
  armhf) runner=(qemu-arm-static) ;;
  *) echo "FAIL: no emulator known for $host_arch" >&2; exit 1 ;;
esac
machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
case $host_arch in
  amd64) expect_equal "tool's machine" "Advanced Micro Devices X86-64" "$machine" ;;
  arm64) expect_equal "tool's machine" "AArch64" "$machine" ;;
  armhf) expect_equal "tool's machine" "ARM" "$machine" ;;
esac
if ((${#runner[@]})); then
  runner+=(-E "LD_LIBRARY_PATH=$root/usr/lib/$multiarch")
  run_tool() { "${runner[@]}" "$program" "$@"; }
else
  run_tool() { LD_LIBRARY_PATH=$root/usr/lib/$multiarch "$program" "$@"; }
fi
expect_equal "tool from the unpacked packages" "Voltage = 100.000000 V" "$(run_tool ohms_v 2 50)"
expect_equal "tool's listing, from the library" "=== Available Formula Categories ===" "$(run_tool --list | sed -n 2p)"

# Hardening, read from the binaries: immediate binding, read-only relocations,
# the tool as PIE, stack canaries.
for binary in "$library" "$program"; do
  name=$(basename "$binary")
  expect_match "$name binds every symbol at start" '\(FLAGS\) +BIND_NOW' "$(readelf -d "$binary")"
  expect_match "$name has read-only relocations" '(^|[[:space:]])GNU_RELRO[[:space:]]' "$(readelf -lW "$binary")"
  expect_match "$name has stack canaries" ' U __stack_chk_fail' "$(nm -D "$binary")"
done
expect_match "tool is PIE" 'Type: +DYN \(Position-Independent Executable file\)' "$(readelf -h "$program")"
expect_match "tool is PIE" '\(FLAGS_1\) +Flags: NOW PIE' "$(readelf -d "$program")"

# hardening-check's own verdict. It cannot see fortification here: the code
# calls no libc function whose buffer size the compiler knows (read and readlink
# fill buffers sized at run time), so every call is the unchecked one and it
# reports "only unprotected functions"; the compile lines above carry
# -D_FORTIFY_SOURCE=2. Debian 12 builds no binary with control-flow protection.
if command -v hardening-check >/dev/null; then
  verdict=$(hardening-check --nofortify --nocfprotection "$library" "$program" 2>/dev/null)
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

# lintian --pedantic on the .changes, which names the source package (native
# builds) and every binary package: no error and no warning; the other tags are shown.
if command -v lintian >/dev/null; then
  tags=$(lintian --pedantic --display-info --display-experimental "$changes" 2>&1 | grep -v 'running with root privileges' || true)
  printf 'lintian %s:\n%s\n' "$(basename "$changes")" "${tags:-  (no tags)}"
  expect_equal "lintian errors and warnings" "" "$(grep -E '^[EW]: ' <<<"$tags" || true)"
else
  echo "lintian is not installed: the packages are not checked against Debian's policy"
fi

if ! $cross; then
  # Reproducible: a second build, in another folder and without the tests,
  # makes the same bytes.
  build_packages "$work/second" -b -Pnocheck >/dev/null
  for deb in "$out"/*.deb; do
    if ! cmp -s "$deb" "$work/second/$(basename "$deb")"; then
      echo "FAIL: $(basename "$deb") differs between two builds" >&2
      command -v diffoscope >/dev/null && diffoscope "$deb" "$work/second/$(basename "$deb")" >&2 || true
      exit 1
    fi
  done
  echo "two builds: $(find "$out" -maxdepth 1 -name '*.deb' | wc -l) identical .deb files"

  # The tarball holds what `cmake --install` lays out, below one top folder; and
  # CPack refuses to make .deb files of its own.
  if [ -n "${KESTRUM_GENERATOR:-}" ]; then
    build_release_tree "$work/release" -DKESTRUM_BUILD_TESTS=OFF
    quietly cmake --install "$work/release" --prefix "$work/installed"
    (cd "$work/release" && quietly cpack -G TGZ)
    expect_equal "tar.gz contents" \
      "$(cd "$work/installed" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)" \
      "$(tar -tzf "$work/release/kestrum-calculator-physics-$version-Linux.tar.gz" |
         sed -n "s|^kestrum-calculator-physics-$version-Linux/||p" | grep -v '/$' | LC_ALL=C sort)"
    if (cd "$work/release" && cpack -G DEB >"$work/refused.log" 2>&1); then
      echo "FAIL: cpack -G DEB made a package" >&2
      exit 1
    fi
    expect_match "refusal message" 'run[[:space:]]+dpkg-buildpackage[[:space:]]+-us[[:space:]]+-uc' "$(cat "$work/refused.log")"
  fi
fi
echo "Debian packages for $host_arch: ok"
