#!/usr/bin/env bash
# The Python package as its users get it: the wheel built offline from this
# source, installed with pip into fresh virtual environments, and its pytest
# suite run against the answers that the library built here gives.
# usage: package_test.sh CORPUS_WRITER
set -euo pipefail
source "$(dirname "$0")/../install/checks.sh"
corpus_writer=$1

work=$KESTRUM_WORK_DIR
rm -rf "$work"  # so that nothing depends on what an earlier run left

# Debian's own Python, which the wheel is built for; another only if it is missing.
python=${KESTRUM_PYTHON:-/usr/bin/python3}
[[ -x "$python" ]] || python=$(command -v python3 || echo python3)
# Each module by something only the real one has: an uninstalled package can
# leave its folder behind, which imports as an empty namespace.
declare -A probes=([build]="import build.__main__; build.__main__.main" [pytest]="import pytest; pytest.main"
                   [venv]="import venv; venv.EnvBuilder" [ensurepip]="import ensurepip; ensurepip.version()")
missing=()
for module in build pytest venv ensurepip; do
  "$python" -c "${probes[$module]}" 2>/dev/null || missing+=("$module")
done
if ((${#missing[@]})); then
  echo "SKIPPED: $python lacks ${missing[*]} (Debian's python3-build, python3-pytest and python3-venv)"
  exit 77
fi

fresh_work_dir "$work"

# The wheel, with the native library from the project's own CMake build.
KESTRUM_PYTHON_BUILD_DIR=$work/native quietly "$python" -m build --no-isolation --wheel --outdir "$work/dist" \
  "$KESTRUM_SOURCE_DIR/python"
wheels=("$work"/dist/*.whl)
expect_match "the wheel's name" '/kestrum_physics-1\.0\.0\.1-py3-none-linux_[a-z0-9_]+\.whl$' "${wheels[*]}"

# A bare environment: the wheel needs nothing else, and does without NumPy.
quietly "$python" -m venv "$work/bare"
quietly "$work/bare/bin/pip" install --no-index "${wheels[0]}"
expect_equal "the wheel in a bare environment" "$work/bare
Voltage = 100.000000 V
(0.4, 40.0)
list [50.0, 100.0]
['velocity']" "$(cd "$work" && "$work/bare/bin/python" -c '
import sys, kestrum_physics as k
print(k.__file__[:len(sys.prefix)])
print(k.calc("ohms_v 2 50"))
print(k.evaluate("carnot_eff", 500, 300))
r = k.evaluate_many("ohms_v", [1, 2], [50, 50])
print(type(r).__name__, r)
print(k.suggest("velocty"))
')"

# The tests, in an environment that also sees the system's pytest and NumPy.
quietly "$python" -m venv --system-site-packages "$work/site"
quietly "$work/site/bin/pip" install --no-index "${wheels[0]}"
"$corpus_writer" >"$work/corpus.bin"
cp -r "$KESTRUM_SOURCE_DIR/python/tests" "$work/tests"  # away from the package's source
status=0
output=$(cd "$work" && KESTRUM_PYTHON_CORPUS="$work/corpus.bin" \
  "$work/site/bin/python" -m pytest -p no:cacheprovider -q -rs "$work/tests" 2>&1) || status=$?
printf '%s\n' "$output"
expect_equal "pytest's exit status" 0 "$status"
expect_match "pytest's summary" '[0-9]+ passed' "$output"
if ! "$work/site/bin/python" -c "import numpy" 2>/dev/null; then
  echo "note: NumPy is not installed, so its tests were skipped (Debian's python3-numpy)"
fi
