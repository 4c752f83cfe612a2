#!/usr/bin/env bash
# The Windows zip as a Windows developer meets it: made by cpack, unpacked, its
# files and their CRLF line ends, then the steps of its README.txt (and of the
# Windows page of the docs, for the zip it shows) run exactly as written, in
# the unpacked folder, each program's printed output compared with the lines
# that follow its command there.
#
#   package_steps_test.sh RUNNER... -- CPACK_CONFIG MINGW_TRIPLE [DOC_PAGE]
#
# A step is a line "> COMMAND" (indented in README.txt); the lines after it, up
# to a blank line, a fence or the next step, are what it prints. A command
# whose first word ends in .exe runs under RUNNER (wine), any other in bash.
set -uo pipefail
run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do run+=("$1"); shift; done
shift
cpack_config=$1 triple=$2 doc_page=${3:-}
work=${KESTRUM_WORK_DIR:?}
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cpack --config "$cpack_config" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/package/*.zip) || exit 1
mkdir "$work/unpacked" && (cd "$work/unpacked" && cmake -E tar xf "$zip") || exit 1
folder=$(ls -d "$work"/unpacked/*/) || exit 1
cd "$folder" || exit 1

expected_files="KestrumCalculatorPhysics.def
KestrumCalculatorPhysics.dll
KestrumCalculatorPhysics.h
KestrumCalculatorPhysics.lib
LICENSE.txt
README.txt
examples/linked_host.c
examples/linked_host.cpp
examples/loading_host.c
kestrum-physics.exe"
files=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$files" = "$expected_files" ] || fail "the zip holds:"$'\n'"$files"
for text in README.txt LICENSE.txt KestrumCalculatorPhysics.h KestrumCalculatorPhysics.def examples/*; do
  if [ ! -s "$text" ] || grep -q $'[^\r]$' "$text" || ! grep -q $'\r$' "$text"; then
    fail "$text: not CRLF text"
  fi
done
grep -q "MIT License" LICENSE.txt || fail "LICENSE.txt is not the licence"

# run_steps FILE: the steps of FILE, in this folder.
run_steps() {
  local file=$1 line command="" expected="" in_output=0
  local -a lines
  mapfile -t lines < <(tr -d '\r' <"$file")
  lines+=("")
  for line in "${lines[@]}"; do
    if [[ $line =~ ^\ *\>\ (.*)$ ]] || [ -z "${line// /}" ] || [[ $line =~ ^\ *\`\`\` ]]; then
      [ -n "$command" ] && step "$file" "$command" "$expected"
      command="" expected=""
      if [[ $line =~ ^\ *\>\ (.*)$ ]]; then command=${BASH_REMATCH[1]}; fi
    elif [ -n "$command" ]; then
      line=${line#"${line%%[! ]*}"}
      expected+="${expected:+$'\n'}$line"
    fi
  done
}
step() {  # step FILE COMMAND EXPECTED
  local printed words
  read -r -a words <<<"$2"
  if [[ ${words[0]} == *.exe ]]; then
    # (a Windows program's text-mode output ends its lines with CRLF)
    printed=$("${run[@]}" "./${words[0]}" "${words[@]:1}" 2>&1 </dev/null | tr -d '\r')
  else
    printed=$(bash -c "$2" 2>&1 </dev/null)
  fi
  [ "$printed" = "$3" ] || fail "$1: '$2' printed:"$'\n'"$printed"$'\n'"--- where it says:"$'\n'"$3"
  echo "ran: $2"
}
run_steps README.txt
grep -q "^  > $triple-gcc -I\\. " README.txt || fail "README.txt has no compiler line for $triple"
if [ -n "$doc_page" ]; then
  if grep -q "^> $triple-" "$doc_page"; then
    run_steps "$doc_page"
  else
    echo "note: ${doc_page##*/} shows another target's zip; its steps run in that build"
  fi
fi
exit $((failures > 0))
