#!/usr/bin/env bash
# The shipped Linux binaries on Debian 11 (glibc 2.31), the oldest system they
# promise: first every symbol version each binary needs must be one that the
# Debian 11 root's own library defines (readelf, so any architecture); then the
# tool and the dlopen host with the library run inside that system, judged by
# the exact bytes they printed.
#
#   glibc_floor_test.sh ROOT MULTIARCH RUNNER -- TOOL LIBRARY HOST [CPACK_CONFIG DOC_PAGE]
#
# With CPACK_CONFIG the tarball is made too, unpacked, and the steps of its
# README.txt and of DOC_PAGE ("$ COMMAND" lines, then what it prints, up to a
# blank line or a fence) run inside the root in the unpacked folder.
#
# RUNNER is "chroot" for this machine's architecture, else the emulator's
# command (qemu-user with -L ROOT). Prints the newest glibc version each binary needs.
set -uo pipefail
root=$1 multiarch=$2
shift 2
run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do run+=("$1"); shift; done
shift
tool=$1 library=$2 host=$3 cpack_config=${4:-} doc_page=${5:-}
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# A library of the root by its file name, as the loader would find it there.
root_library() {
  local folder
  for folder in "$root/lib/$multiarch" "$root/usr/lib/$multiarch" "$root/lib" "$root/usr/lib"; do
    [ -e "$folder/$1" ] && { echo "$folder/$1"; return 0; }
  done
  return 1
}

# Symbol versions: readelf -V lists, under "Version needs", each library file
# ("File: libc.so.6") with the versions needed of it ("Name: GLIBC_2.14").
own_soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
for binary in "$library" "$tool" "$host"; do
  newest=""
  while read -r file version; do
    if [ "$file" = "$own_soname" ]; then continue; fi
    provider=$(root_library "$file") || { fail "${binary##*/} needs $file, which Debian 11 lacks"; continue; }
    # (read whole first: grep -q would end readelf early, a failure under pipefail)
    definitions=$(readelf -V "$provider")
    grep -q "Name: $version\$" <<<"$definitions" ||
      fail "${binary##*/} needs $version of $file, which Debian 11's does not define"
    case $version in GLIBC_*) newest=$(printf '%s\n%s\n' "$newest" "${version#GLIBC_}" | sort -V | tail -1) ;; esac
  done < <(readelf -V --wide "$binary" | awk '
    /Version needs section/ { needs = 1; next }
    /Version (definition|symbols) section/ { needs = 0 }
    needs && /File:/ { for (i = 1; i <= NF; ++i) if ($i == "File:") file = $(i + 1) }
    needs && /Name:/ { for (i = 1; i <= NF; ++i) if ($i == "Name:") print file, $(i + 1) }')
  readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r needed; do
    [ "$needed" = "$own_soname" ] || root_library "$needed" >/dev/null || echo "FAIL ${binary##*/} needs $needed, which Debian 11 lacks"
  done | grep . && failures=$((failures + 1))
  echo "${binary##*/}: glibc ${newest:-(none)} or later"
done

# The programs inside the root: copied into it for chroot, run from here
# under the emulator (whose -L makes the root their system).
if [ "${run[0]}" = chroot ]; then
  stage=$(mktemp -d "$root/tmp/kestrum.XXXXXX") || exit 1
  trap 'rm -rf "$stage"' EXIT
  cp "$tool" "$library" "$host" "$stage/" || exit 1
  inside=/tmp/${stage##*/}
  in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 KESTRUM_PHYSICS_LIBRARY="$inside/${library##*/}" "$@"; }
  tool_in=$inside/${tool##*/} host_in=$inside/${host##*/} folder_in=$inside folder=$stage
else
  folder=$(mktemp -d) || exit 1
  trap 'rm -rf "$folder"' EXIT
  in_root() { env KESTRUM_PHYSICS_LIBRARY="$library" "${run[@]}" "$@"; }
  tool_in=$tool host_in=$host folder_in=$folder
fi
check() {  # check DESCRIPTION EXPECTED COMMAND...
  local description=$1 expected=$2 printed
  shift 2
  printed=$(in_root "$@" 2>&1 </dev/null)
  [ "$printed" = "$expected" ] || fail "$description: printed"$'\n'"$printed"
}
check "tool" "Voltage = 100.000000 V" "$tool_in" ohms_v 2 50
check "tool, a squared unit" $'Acceleration = 5.000000 m/s\u00b2' "$tool_in" acceleration 20 4
check "tool, the reference file" "Help file 'physics_formulas_help.txt' created successfully!" \
  "$tool_in" --write-reference "$folder_in"
grep -q "Complete Formula Reference" "$folder/physics_formulas_help.txt" 2>/dev/null || fail "no reference file written"
printed=$(printf 'ohms_v 2 50\nvelocity 100 5\n' | in_root "$tool_in" 2>&1)
[ "$printed" = $'Voltage = 100.000000 V\nVelocity = 20.000000 m/s' ] || fail "tool, batch: printed"$'\n'"$printed"
check "dlopen host" "Voltage = 100.000000 V" "$host_in" ohms_v 2 50
check "dlopen host, a squared unit" $'Acceleration = 5.000000 m/s\u00b2' "$host_in" acceleration 20 4

# The tarball as a user unpacks it, and the steps its README.txt and the page
# of the docs give, run exactly as written.
if [ -n "$cpack_config" ]; then
  package=$(mktemp -d "$root/tmp/kestrum-package.XXXXXX") || exit 1
  trap 'rm -rf "${stage:-}" "${folder:-}" "$package"' EXIT
  cpack --config "$cpack_config" -B "$package/cpack" >"$package/cpack.log" 2>&1 || { cat "$package/cpack.log"; exit 1; }
  tar xzf "$package"/cpack/*.tar.gz -C "$package" || exit 1
  unpacked=$(ls -d "$package"/kestrum-calculator-physics-*/) || exit 1
  unpacked=${unpacked%/}
  for file in README.txt LICENSE; do [ -s "$unpacked/$file" ] || fail "the tarball has no $file"; done
  grep -q "glibc 2.31" "$unpacked/README.txt" || fail "README.txt states no minimum glibc"
  step() {  # step FILE COMMAND EXPECTED
    local printed words
    read -r -a words <<<"$2"
    if [ "${run[0]}" = chroot ]; then
      printed=$(chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
                  /bin/sh -c "cd '${unpacked#"$root"}' && $2" 2>&1 </dev/null)
    else
      printed=$(cd "$unpacked" && "${run[@]}" "${words[@]}" 2>&1 </dev/null)
    fi
    [ "$printed" = "$3" ] || fail "$1: '$2' printed:"$'\n'"$printed"$'\n'"--- where it says:"$'\n'"$3"
    echo "ran: $2"
  }
  run_steps() {  # run_steps FILE
    local line command="" expected=""
    local -a lines
    mapfile -t lines <"$1"
    lines+=("")
    for line in "${lines[@]}"; do
      if [[ $line =~ ^\ *\$\ (.*)$ ]] || [ -z "${line// /}" ] || [[ $line =~ ^\ *\`\`\` ]]; then
        [ -n "$command" ] && step "${1##*/}" "$command" "$expected"
        command="" expected=""
        if [[ $line =~ ^\ *\$\ (.*)$ ]]; then command=${BASH_REMATCH[1]}; fi
      elif [ -n "$command" ]; then
        line=${line#"${line%%[! ]*}"}
        expected+="${expected:+$'\n'}$line"
      fi
    done
  }
  run_steps "$unpacked/README.txt"
  [ -n "$doc_page" ] && run_steps "$doc_page"
fi

exit $((failures > 0))
