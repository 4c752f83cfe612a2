#!/usr/bin/env bash
# The Python package as its users get it: the wheel built offline from this
# source, checked (its platform tag against the glibc its library needs, its
# metadata and licence), installed with pip into fresh virtual environments,
# with and without NumPy, and its pytest suite run against the answers that
# the library built here gives and against the tool.
# usage: package_test.sh CORPUS_WRITER TOOL
set -euo pipefail
source "$(dirname "$0")/../install/checks.sh"
corpus_writer=$1
tool=$2

work=$KESTRUM_WORK_DIR
rm -rf "$work"  # so that nothing depends on what an earlier run left

# Debian's own Python, which the wheel is built for; another only if it is missing.
python=${KESTRUM_PYTHON:-/usr/bin/python3}
[[ -x "$python" ]] || python=$(command -v python3 || echo python3)
# Each module by something only the real one has: an uninstalled package can
# leave its folder behind, which imports as an empty namespace.
declare -A probes=([build]="import build.__main__; build.__main__.main" [pytest]="import pytest; pytest.main"
                   [venv]="import venv; venv.EnvBuilder" [ensurepip]="import ensurepip; ensurepip.version()"
                   [wheel]="import wheel.bdist_wheel; wheel.bdist_wheel.bdist_wheel")
missing=()
for module in build pytest venv ensurepip wheel; do
  "$python" -c "${probes[$module]}" 2>/dev/null || missing+=("$module")
done
if ((${#missing[@]})); then
  echo "SKIPPED: $python lacks ${missing[*]} (Debian's python3-build, python3-pytest, python3-venv and python3-wheel)"
  exit 77
fi

fresh_work_dir "$work"

# The wheel, with the native library from the project's own CMake build: against
# the Debian 11 root where it can be made, for glibc 2.31 and later (the root
# is made once for every build that names it), else against this machine's glibc.
floor=""
if [[ "$(uname -m)" == x86_64 && -n "${KESTRUM_BULLSEYE_ROOT:-}" &&
      -f "$KESTRUM_SOURCE_DIR/tests/bullseye/make_root.sh" ]]; then
  status=0
  sh "$KESTRUM_SOURCE_DIR/tests/bullseye/make_root.sh" amd64 "$KESTRUM_BULLSEYE_ROOT" >>"$log" 2>&1 || status=$?
  case $status in
    0) floor=2.31 ;;
    77) echo "note: no Debian 11 root ($(tail -1 "$log")), so the wheel is built for this machine's glibc" ;;
    *) cat "$log" >&2; echo "FAIL: tests/bullseye/make_root.sh amd64 $KESTRUM_BULLSEYE_ROOT" >&2; exit 1 ;;
  esac
fi
KESTRUM_GLIBC_SYSROOT=${floor:+$KESTRUM_BULLSEYE_ROOT} KESTRUM_PYTHON_BUILD_DIR=$work/native \
  quietly "$python" -m build --no-isolation --wheel --outdir "$work/dist" "$KESTRUM_SOURCE_DIR/python"
wheels=("$work"/dist/*.whl)
wheel=${wheels[0]}
"$python" -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$wheel" "$work/unpacked"
library=$work/unpacked/kestrum_physics/libs/libkestrum_physics.so

# The platform tag names the newest glibc symbol version the library needs, and
# it needs no library but the C library's own.
glibc=$(readelf -W --version-info "$library" | grep -o 'Name: GLIBC_[0-9.]*' | sed 's/.*GLIBC_//' | sort -V | tail -1)
arch=$(uname -m)
expect_equal "the wheel's name" "kestrum_physics-$KESTRUM_VERSION-py3-none-manylinux_${glibc//./_}_$arch.whl" \
  "$(basename "$wheel")"
if [[ -n "$floor" ]]; then
  expect_equal "the newest glibc the wheel's library needs, at most" "$floor" "$(printf '%s\n' "$glibc" "$floor" | sort -V | tail -1)"
  echo "$KESTRUM_BULLSEYE_ROOT" >"$work/built-against"
fi
# Only libraries every manylinux system has: glibc's own and GCC's libgcc_s.
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | xargs)
for name in $needed; do
  expect_match "a library the wheel's library needs" \
    '^(libc\.so\.6|libm\.so\.6|libpthread\.so\.0|libdl\.so\.2|librt\.so\.1|libgcc_s\.so\.1|ld-linux[-a-z0-9_]*\.so\.[0-9])$' \
    "$name"
done
expect_equal "the symbol table of the wheel's library (stripped)" "" \
  "$(readelf -W -S "$library" | grep -w -e '\.symtab' -e '\.debug_info' || true)"
metadata=$(cat "$work"/unpacked/kestrum_physics-*.dist-info/METADATA)
for field in "License: MIT" "Classifier: License :: OSI Approved :: MIT License" "Requires-Python: >=3.8" \
             "Description-Content-Type: text/markdown" "# kestrum_physics"; do
  grep -qxF "$field" <<<"$metadata" || expect_equal "a line of the wheel's metadata" "$field" "$metadata"
done
cmp "$KESTRUM_SOURCE_DIR/LICENSE" "$work"/unpacked/kestrum_physics-*.dist-info/LICENSE
echo "wheel: $(basename "$wheel"), its library needing glibc $glibc and $needed, stripped"

# No source distribution is made, and the refusal says why and what to build.
status=0
refusal=$("$python" -m build --no-isolation --sdist --outdir "$work/sdist" "$KESTRUM_SOURCE_DIR/python" 2>&1) || status=$?
expect_match "the refusal of a source distribution" 'no source distribution of its own.*build a wheel' "$refusal"
[[ $status -ne 0 && -z "$(ls -A "$work/sdist" 2>/dev/null)" ]] ||
  { echo "FAIL: python -m build --sdist made something, or said it did (status $status)" >&2; exit 1; }

# A bare environment: the wheel needs nothing else, and does without NumPy.
quietly "$python" -m venv "$work/bare"
quietly "$work/bare/bin/pip" install --no-index "$wheel"
# One that sees the system's packages (pytest, NumPy, mypy's stubs), the
# package installed from its source offline as the documentation says.
quietly "$python" -m venv --system-site-packages "$work/site"
(cd "$KESTRUM_SOURCE_DIR" && KESTRUM_PYTHON_BUILD_DIR=$work/native quietly "$work/site/bin/pip" install \
  --no-build-isolation ./python)
expect_equal "the package's version" "$KESTRUM_VERSION" \
  "$(cd "$work" && "$work/site/bin/python" -c 'import kestrum_physics as k; print(k.__version__)')"

# The same calls give the same results with NumPy and without.
expected=$(cat "$KESTRUM_SOURCE_DIR/tests/python/same_everywhere.expected")
for environment in bare site; do
  expect_equal "the calls in the $environment environment" "$expected" \
    "$(cd "$work" && "$work/$environment/bin/python" "$KESTRUM_SOURCE_DIR/tests/python/same_everywhere.py")"
done

# The tests, against the library's own answers and the tool's.
"$corpus_writer" >"$work/corpus.bin"
cp -r "$KESTRUM_SOURCE_DIR/python/tests" "$work/tests"  # away from the package's source
status=0
output=$(cd "$work" && KESTRUM_PYTHON_CORPUS="$work/corpus.bin" KESTRUM_TOOL="$tool" \
  "$work/site/bin/python" -m pytest -p no:cacheprovider -q -rs "$work/tests" 2>&1) || status=$?
printf '%s\n' "$output"
expect_equal "pytest's exit status" 0 "$status"
expect_match "pytest's summary" '[0-9]+ passed' "$output"
if ! "$work/site/bin/python" -c "import numpy" 2>/dev/null; then
  echo "note: NumPy is not installed, so its tests were skipped (Debian's python3-numpy)"
fi
