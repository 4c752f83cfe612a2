#!/usr/bin/env bash
# The Windows programs under wine, each judged by the exact bytes it printed:
# under wine a program that failed to start can print nothing and exit 0.
#
#   windows_programs_test.sh RUNNER... -- TOOL HOST LINKED_HOST VERSION_INFO DLL
set -uo pipefail
run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do run+=("$1"); shift; done
shift
tool=$1 host=$2 linked_host=$3 version_info=$4 dll=$5
work=${KESTRUM_WORK_DIR:?}
version=${KESTRUM_VERSION:?}  # the project's, from its CMakeLists.txt
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1

failures=0
# check DESCRIPTION EXPECTED-STDOUT COMMAND...: standard input from ./input when it exists.
check() {
  local description=$1 expected=$2
  shift 2
  if [ -e input ]; then "$@" <input >out 2>err; else "$@" </dev/null >out 2>err; fi
  printf '%s' "$expected" >expected
  if ! cmp -s expected out; then
    printf 'FAIL %s\n--- expected\n' "$description"; od -c expected | head -20
    printf -- '--- printed\n'; od -c out | head -20
    printf -- '--- stderr\n'; head -c 2000 err
    failures=$((failures + 1))
  fi
  rm -f input
}

# One command from the arguments, UTF-8 out with "\n" line ends; UTF-8 in.
check "one-shot" $'Voltage = 100.000000 V\n' "${run[@]}" "$tool" ohms_v 2 50
check "one-shot, a squared unit" $'Acceleration = 5.000000 m/s\u00b2\n' "${run[@]}" "$tool" acceleration 20 4
check "a UTF-8 argument" "" "${run[@]}" "$tool" café 1
[ "$(cat err)" = "Unknown formula: caféType 'help' for available formulas" ] ||
  { echo "FAIL a UTF-8 argument: stderr was: $(cat err)"; failures=$((failures + 1)); }
# At the Windows prompt Ctrl-Z then Enter leaves (Ctrl-D is a character there), and --help says so.
"${run[@]}" "$tool" --help </dev/null >out 2>err
grep -qF "quit or exit (or Ctrl-Z then Enter)." out && ! grep -qF "Ctrl-D" out ||
  { echo "FAIL --help does not say that Ctrl-Z then Enter leaves the prompt"; cat out; failures=$((failures + 1)); }

# At a console (wine makes one on a pseudo-terminal) the answer goes through
# the console's wide call: UTF-8 bytes written plainly would show as the
# console code page's characters ("m/s┬▓"). The terminal's own line ends and
# cursor sequences are taken out.
if command -v script >/dev/null; then
  printf -v console_command '%q ' "${run[@]}" "$tool" acceleration 20 4
  script -qec "$console_command" /dev/null </dev/null | tr -d '\r' | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' >out
  [ "$(cat out)" = $'Acceleration = 5.000000 m/s\u00b2' ] ||
    { echo "FAIL at a console: printed $(od -c out | head -5)"; failures=$((failures + 1)); }
else
  echo "note: no script(1), the console is not tried"
fi

# Batch from a pipe and from a file: CRLF lines read as lines, a Ctrl-Z byte is
# data (a text-mode stream would end there), nothing written as CRLF.
batch=$'ohms_v 2 50\r\n\x1a\r\nvelocity 100 5\n'
answers=$'Voltage = 100.000000 V\nUnknown formula: ?Type \'help\' for available formulas\nVelocity = 20.000000 m/s\n'
printf '%s' "$batch" >input
check "batch from a pipe" "$answers" "${run[@]}" "$tool"
printf '%s' "$batch" >commands.txt
check "batch from a file" "$answers" "${run[@]}" "$tool" -f commands.txt
printf '%s' "$batch" >input
check "batch from -f -" "$answers" "${run[@]}" "$tool" -f -

# Windows text files: a Ctrl-Z that ends one is dropped; UTF-16 with a
# byte-order mark, as Notepad's "Unicode" and Windows PowerShell 5.1's `>`
# save it, is read as text, either byte order.
printf 'ohms_v 2 50\r\nvelocity 100 5\r\n\x1a' >commands.txt
two_answers=$'Voltage = 100.000000 V\nVelocity = 20.000000 m/s\n'
check "batch file ending in Ctrl-Z" "$two_answers" "${run[@]}" "$tool" -f commands.txt
for order in LE BE; do
  printf '\ufeffohms_v 2 50\r\nvelocity 100 5\r\n' | iconv -f UTF-8 -t "UTF-16$order" >commands.txt
  check "UTF-16$order batch file" "$two_answers" "${run[@]}" "$tool" -f commands.txt
done

# Several workers write what one writes.
awk 'BEGIN { for (i = 0; i < 100000; i++) print "ohms_v " i " 1" (i % 7 ? "" : "0") }' >big.txt
"${run[@]}" "$tool" -j 1 -f big.txt >one.txt 2>/dev/null
"${run[@]}" "$tool" -j 4 -f big.txt >four.txt 2>/dev/null
if [ "$(wc -l <one.txt)" -ne 100000 ] || ! cmp -s one.txt four.txt; then
  echo "FAIL -j 4: $(wc -l <four.txt) lines against $(wc -l <one.txt) with -j 1, or they differ"; failures=$((failures + 1))
fi

# A reader that goes away early (head): the tool ends quietly, with success,
# as on Linux; Windows' C runtime reports the closed pipe as EINVAL.
for ((i = 0; i < 20000; ++i)); do printf 'ohms_v 2 50\nvelocity 100 5\n'; done >many.txt
first=$("${run[@]}" "$tool" -f many.txt 2>err | head -n 1; echo "statuses ${PIPESTATUS[*]}")
[ "$first" = $'Voltage = 100.000000 V\nstatuses 0 0' ] && [ ! -s err ] ||
  { echo "FAIL a closed pipe: printed $first; stderr: $(head -c 500 err)"; failures=$((failures + 1)); }

# The listing: its lines as on Linux, with ½ and ² in UTF-8.
"${run[@]}" "$tool" --list >listing 2>err
for line in "MECHANICS:" $'  kinetic_energy mass velocity             - Kinetic Energy (KE = \u00bdmv\u00b2)'; do
  grep -qxF -- "$line" listing || { echo "FAIL listing lacks: $line"; failures=$((failures + 1)); }
done
if grep -q $'\r' listing || [ "$(wc -l <listing)" -lt 60 ]; then
  echo "FAIL listing: $(wc -l <listing) lines, or CRLF line ends"; failures=$((failures + 1))
fi

# The reference file, written into a folder given and replaced when written again.
mkdir folder
created=$'Help file \'physics_formulas_help.txt\' created successfully!\n\n'
check "reference file" "$created" "${run[@]}" "$tool" --write-reference folder
reference=folder/physics_formulas_help.txt
if ! head -n 1 "$reference" 2>/dev/null | grep -q "Complete Formula Reference" || grep -q $'\r' "$reference"; then
  echo "FAIL reference file: missing, or not its text"; failures=$((failures + 1))
fi
echo "an older reference" >"$reference"
check "reference file again" "$created" "${run[@]}" "$tool" --write-reference folder
grep -q "Complete Formula Reference" "$reference" || { echo "FAIL reference file not replaced"; failures=$((failures + 1)); }
[ "$(ls folder)" = "physics_formulas_help.txt" ] || { echo "FAIL left beside it: $(ls folder)"; failures=$((failures + 1)); }
check "reference file into a missing folder" "Error: Could not create help file"$'\n' \
  "${run[@]}" "$tool" --write-reference no-such-folder

# The sample host: LoadLibraryW, GetProcAddress, one call; the DLL beside it.
check "example host" $'Voltage = 100.000000 V\n' "${run[@]}" "$host" ohms_v 2 50
check "example host, a squared unit" $'Acceleration = 5.000000 m/s\u00b2\n' "${run[@]}" "$host" acceleration 20 4

# A host linked through the import library, four threads calling at once.
check "linked host, several threads" $'Voltage = 100.000000 V\nAcceleration = 5.000000 m/s\u00b2\nCarnot Efficiency = 0.400000 (40.00%)\nUsage: ohms_v current resistance\nthreads agree\n' \
  "${run[@]}" "$linked_host"

# The version resources.
for file in "$dll" "$tool"; do
  check "version resource of ${file##*/}" "fixed FileVersion=$version
fixed ProductVersion=$version
FileVersion=$version
ProductVersion=$version
ProductName=Kestrum Calculator Physics
OriginalFilename=${file##*/}
" "${run[@]}" "$version_info" "$file"
done

exit $((failures > 0))
