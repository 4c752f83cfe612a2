#!/usr/bin/env bash
# The generated zsh or fish completion, in the real shell: fish answers
# `complete -C LINE`; zsh is driven at a pseudo-terminal (zsh/zpty), Tab typed
# after the line, and what the completion system offers is caught where it is
# added (compadd). Each case's matches are compared as a sorted set.
# usage: shell_completion_test.sh zsh|fish COMPLETION_FILE FORMULA_WORDS_PROGRAM
# Exits 77 (skipped) when the shell is not installed.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
shell=$1 completion=$2
if ! command -v "$shell" >/dev/null; then
  echo "$shell is not installed: its completion is not tested"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $shell in
  zsh)
    mkdir "$scratch/functions"
    cp "$completion" "$scratch/functions/"
    cat >"$scratch/complete.zsh" <<'ZSH'
# usage: zsh -f complete.zsh FUNCTIONS_FOLDER LINE OUTPUT
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PS1=''; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() { local -a m; builtin compadd -O m "$@"; print -lr -- $m >>'"$3"'; builtin compadd "$@" }'
zpty -w shell 'finished() { print -r -- "<finished>" >>'"$3"' }; zstyle ":completion:*" menu no'
zpty -w shell 'zle-line-init() { comppostfuncs=(finished) }; zle -N zle-line-init'
zpty -w shell $'\n'"$2"$'\t'
for i in {1..600}; do grep -qx '<finished>' $3 2>/dev/null && break; sleep 0.05; done
zpty -d shell
ZSH
    matches() {
      local output; output=$(mktemp "$scratch/matches.XXXXXX")
      zsh -f "$scratch/complete.zsh" "$scratch/functions" "$1" "$output"
      grep -qx '<finished>' "$output" || { echo "FAIL: zsh never finished completing '$1'" >&2; exit 1; }
      grep -vx -e '<finished>' -e '' "$output" || true
    }
    ;;
  fish)
    matches() { fish --no-config -c "source $(printf '%q' "$completion"); complete -C $(printf '%q' "$1")" | cut -f1; }
    ;;
esac

# One line each, sorted; a match after --list= without the prefix, as zsh shows it.
set_of() { sed 's/^--list=//' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'; }
formula_words=$("$3" | tr '\n' ' ' | sed 's/ $//')
[[ $formula_words == velocity\ * ]] || { echo "no formula words from $3: '$formula_words'"; exit 1; }
starting_with() { printf '%s\n' $formula_words | grep "^$1" | set_of; }

expect_equal "first word" "$(printf '%s\n' help $formula_words | set_of)" "$(matches 'kestrum-physics ' | set_of)"
while IFS='|' read -r line expected; do
  [[ $expected == @* ]] && expected=$(starting_with "${expected#@}")
  expect_equal "$shell: complete '$line'" "$expected" "$(matches "kestrum-physics $line" | set_of)"
done <<'CASES'
ohm|ohms_i ohms_r ohms_v
p|@p
velocity|velocity
-u o|@o
-j 4 --json oh|ohms_i ohms_r ohms_v
-- oh|ohms_i ohms_r ohms_v
help ma|magnetic_force magnification mass_energy
help |@
--li|--line-buffered --list
--j|--jobs --json
--list |astronomy electricity fluid mechanics modern optics physics thermodynamics waves
--list=m|mechanics modern
-u --list o|optics
ohms_v |
ohms_v 2 |
ohms_v -|
help ohms_v |
-f x |
-f x --js|--json
CASES
