#!/usr/bin/env bash
# The generated bash completion, driven as bash drives it: the function that
# `complete` registered for kestrum-physics, called with COMP_WORDS/COMP_CWORD.
# usage: bash_completion_test.sh COMPLETION_SCRIPT FORMULA_WORDS_PROGRAM
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$1"

function=$(complete -p kestrum-physics | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
expect_equal "registered function" "_kestrum_physics" "$function"

complete_line() {  # complete_line WORD... : completes the last word
  COMP_WORDS=(kestrum-physics "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  "$function" kestrum-physics "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

# The formula words in catalogue order, from a program that prints them from the rows.
formula_words=$("$2" | tr '\n' ' ' | sed 's/ $//')
[[ $formula_words == velocity\ * ]] || { echo "no formula words from $2: '$formula_words'"; exit 1; }
starting_with() { printf '%s\n' $formula_words | grep "^$1" | tr '\n' ' ' | sed 's/ $//'; }

expect_equal "first word" "help $formula_words" "$(complete_line '' | tr '\n' ' ' | sed 's/ $//')"

while IFS='|' read -r line expected; do
  read -r -a words <<<"$line"
  [[ $line == *' ' ]] && words+=('')
  expected=${expected//@all/$formula_words}
  expected=${expected//@categories/mechanics thermodynamics waves optics electricity modern physics fluid astronomy}
  [[ $expected == @* ]] && expected=$(starting_with "${expected#@}")
  expect_equal "complete '$line'" "$expected" "$(complete_line "${words[@]}" | tr '\n' ' ' | sed 's/ $//')"
done <<'CASES'
ohm|ohms_v ohms_i ohms_r
p|@p
--|--file --help --jobs --json --line-buffered --list --value --version --write-reference
-|-f --file -h --help -j --jobs --json -u --line-buffered --list --value --version --write-reference
--w|--write-reference
--li|--line-buffered --list
--j|--jobs --json
-u oh|ohms_v ohms_i ohms_r
-u --line-buffered -|-f --file -h --help -j --jobs --json -u --line-buffered --list --value --version --write-reference
-j 4 --json oh|ohms_v ohms_i ohms_r
-j4 --value oh|ohms_v ohms_i ohms_r
-j |
--list |@categories
--list m|mechanics modern
--list=o|--list=optics
-u --list op|optics
--list optics |
--list optics -|-f --file -h --help -j --jobs --json -u --line-buffered --list --value --version --write-reference
-f x |
-uf x oh|
--file=x oh|
-u help ma|@ma
-u ohms_v |
help ma|magnification magnetic_force mass_energy
help |@all
-- oh|ohms_v ohms_i ohms_r
ohms_v |
ohms_v 2 |
ohms_v -f |
velocity|velocity
xyz|
CASES

# Files after -f, folders after --write-reference, names with spaces kept whole.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/out dir"
touch "$scratch/my commands.txt" "$scratch/more.txt"
cd "$scratch"
expect_equal "complete -f my" "my commands.txt" "$(complete_line -f my)"
expect_equal "complete -u -f my" "my commands.txt" "$(complete_line -u -f my)"
expect_equal "complete -f ''" "more.txt
my commands.txt
out dir" "$(complete_line -f '' | LC_ALL=C sort)"
expect_equal "complete --write-reference ''" "out dir" "$(complete_line --write-reference '')"
expect_equal "complete --file=my" "--file=my commands.txt" "$(complete_line --file=my)"
expect_equal "complete -f x -f my" "my commands.txt" "$(complete_line -f x -f my)"
