# Helpers shared by the install and package tests. Each check prints what it
# expected and what it found, and ends the test at the first difference.

expect_equal() {  # expect_equal WHAT EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    printf 'FAIL: %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3" >&2
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") >&2 || true
    exit 1
  fi
}

expect_match() {  # expect_match WHAT EXTENDED_REGEX ACTUAL
  if ! [[ "$3" =~ $2 ]]; then
    printf 'FAIL: %s\n--- expected to match\n%s\n--- actual\n%s\n' "$1" "$2" "$3" >&2
    exit 1
  fi
}

# Runs a build step with its output kept in $log, shown only when it fails.
quietly() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
  fi
}

# Configures and builds in $1 a Release tree of the project, without sanitizers,
# with the generator and compilers of the enclosing build; further arguments go
# to the configure step. Only what is installed is built.
build_release_tree() {
  local tree=$1
  shift
  quietly cmake -S "$KESTRUM_SOURCE_DIR" -B "$tree" -G "$KESTRUM_GENERATOR" \
    -DCMAKE_MAKE_PROGRAM="$KESTRUM_MAKE_PROGRAM" \
    -DCMAKE_C_COMPILER="$KESTRUM_C_COMPILER" -DCMAKE_CXX_COMPILER="$KESTRUM_CXX_COMPILER" \
    -DCMAKE_BUILD_TYPE=Release -DKESTRUM_WERROR=ON "$@"
  quietly cmake --build "$tree" --target KestrumCalculatorPhysics kestrum-physics kestrum_completions
}

# A fresh work folder for one test, inside the build tree.
fresh_work_dir() {
  rm -rf "$1"
  mkdir -p "$1"
  log=$1/build.log
}
