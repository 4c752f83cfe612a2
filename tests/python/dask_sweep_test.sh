#!/usr/bin/env bash
# The Dask sweep example on a million lines, on a LocalCluster of two worker
# processes: its answers equal the tool's batch output byte for byte. Runs in
# the environment that the package test installed the wheel into.
# usage: dask_sweep_test.sh TOOL
set -euo pipefail
source "$(dirname "$0")/../install/checks.sh"
tool=$1
python=$KESTRUM_PACKAGE_DIR/site/bin/python
lines=1000000

if [[ ! -x "$python" ]]; then
  echo "SKIPPED: no environment with the wheel (the package test was skipped)"
  exit 77
fi
if ! "$python" -c "import dask.distributed; dask.distributed.LocalCluster" 2>/dev/null; then
  echo "SKIPPED: Python lacks Dask's distributed scheduler (Debian's python3-dask and python3-distributed)"
  exit 77
fi

work=$KESTRUM_WORK_DIR
fresh_work_dir "$work"
"$python" "$(dirname "$0")/sweep_input.py" "$lines" "$work/commands.txt"

# The tool answers a usage or unknown line with status 1, and every input here has some.
status=0
"$tool" -f "$work/commands.txt" >"$work/expected.txt" 2>/dev/null || status=$?
expect_equal "the tool's exit status" 1 "$status"
expect_equal "the tool's answers" "$lines" "$(wc -l <"$work/expected.txt")"

start=$(date +%s%N)
output=$(cd "$work" && "$python" "$KESTRUM_SOURCE_DIR/examples/dask_sweep.py" commands.txt answers.txt \
  --workers 2 --partition-bytes 1000000 2>"$work/dask.log") || { cat "$work/dask.log" >&2; exit 1; }
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
expect_match "the sweep's report" '^answered [0-9]+ partitions$' "$output"
if ! cmp "$work/expected.txt" "$work/answers.txt"; then
  diff "$work/expected.txt" "$work/answers.txt" | head -20 >&2
  exit 1
fi
echo "$output; $lines answers equal the tool's batch output byte for byte, in ${elapsed} ms"
