#!/usr/bin/env bash
# The Dask sweep example as the Python page tells it: its commands run exactly
# as written (a virtual environment that sees Debian's Dask, the package
# installed into it from the source offline, a LocalCluster started from it) on
# a million lines, among them NUL, blank and comment lines, and then on a
# scheduler and a worker started as the page says; the answers equal the tool's
# batch output byte for byte. Bad options are refused with a message, and a
# sweep ended part way leaves the answers file as it was and nothing beside it.
# usage: dask_sweep_test.sh TOOL
set -euo pipefail
source "$(dirname "$0")/../install/checks.sh"
tool=$1
python=${KESTRUM_PYTHON:-/usr/bin/python3}
lines=1000000

if ! "$python" -c "import dask.distributed; dask.distributed.LocalCluster" 2>/dev/null; then
  echo "SKIPPED: $python lacks Dask's distributed scheduler (Debian's python3-dask and python3-distributed)"
  exit 77
fi
if [[ ! -x "$KESTRUM_PACKAGE_DIR/site/bin/python" ]]; then
  echo "SKIPPED: the package test, which builds the native library this reuses, was skipped"
  exit 77
fi

work=$KESTRUM_WORK_DIR
fresh_work_dir "$work"
# The page's commands run in a tree like the source's, from a home of their own;
# the native build is the package test's, so that it is not made again.
mkdir -p "$work/tree" "$work/home"
ln -s "$KESTRUM_SOURCE_DIR/python" "$KESTRUM_SOURCE_DIR/examples" "$work/tree/"
export KESTRUM_PYTHON_BUILD_DIR=$KESTRUM_PACKAGE_DIR/native
run_page_block() {  # run_page_block MARKER: the shell block after <!-- MARKER --> in doc/python.md, line by line
  local block
  block=$(awk -v marker="<!-- $1 -->" '$0 == marker {found = 1; next} found && /^```/ {if (open) exit; open = 1; next}
                                         open {print}' "$KESTRUM_SOURCE_DIR/doc/python.md")
  [[ -n "$block" ]] || { echo "FAIL: doc/python.md has no block after <!-- $1 -->" >&2; exit 1; }
  (cd "$work/tree" && HOME=$work/home PATH=/usr/bin:/bin bash -euo pipefail -c "$block") >>"$log" 2>&1 ||
    { cat "$log" >&2; echo "FAIL: the page's block after <!-- $1 -->:" >&2; echo "$block" >&2; exit 1; }
}

"$KESTRUM_PACKAGE_DIR/site/bin/python" "$(dirname "$0")/sweep_input.py" "$lines" "$work/tree/commands.txt"
# The tool answers a usage or unknown line with status 1, and every input here has some.
status=0
"$tool" -f "$work/tree/commands.txt" >"$work/expected.txt" 2>/dev/null || status=$?
expect_equal "the tool's exit status" 1 "$status"
expect_match "the tool's answers" '^9[0-9]{5}$' "$(wc -l <"$work/expected.txt")"

start=$(date +%s%N)
run_page_block "dask sweep: a LocalCluster"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
expect_match "the sweep's report" '(^|'$'\n'')answered [0-9]+ partitions'$'\n''?$' "$(tail -1 "$log")"
if ! cmp "$work/expected.txt" "$work/tree/answers.txt"; then
  diff "$work/expected.txt" "$work/tree/answers.txt" | head -20 >&2
  exit 1
fi
echo "the page's sweep: $(wc -l <"$work/expected.txt") answers to $lines lines equal the tool's byte for byte," \
  "in ${elapsed} ms (the environment and the package's install included)"

# A scheduler and a worker started as the page says, on this machine.
sweeper=$work/home/physics/bin/python
rm "$work/tree/answers.txt"
"$sweeper" -m dask scheduler --host 127.0.0.1 --port 0 --no-dashboard --scheduler-file "$work/scheduler.json" \
  >"$work/scheduler.log" 2>&1 &
scheduler=$!
trap 'kill $scheduler ${worker:-} 2>/dev/null || true' EXIT
for _ in $(seq 600); do [[ -s "$work/scheduler.json" ]] && break; sleep 0.1; done
address=$("$sweeper" -c 'import json, sys; print(json.load(open(sys.argv[1]))["address"])' "$work/scheduler.json")
block=$(awk '$0 == "<!-- dask sweep: a real cluster -->" {found = 1; next} found && /^```/ {if (open) exit; open = 1; next}
             open {print}' "$KESTRUM_SOURCE_DIR/doc/python.md")
worker_line=$(grep -m1 ' -m dask worker ' <<<"$block")
worker_line=${worker_line%%#*}
sweep_line=$(grep -m1 'dask_sweep.py .*--scheduler' <<<"$block")
(cd "$work/tree" && HOME=$work/home eval "${worker_line//tcp:\/\/scheduler:8786/$address} --nworkers 1 --no-dashboard" \
  >"$work/worker.log" 2>&1) &
worker=$!
(cd "$work/tree" && HOME=$work/home eval "${sweep_line//tcp:\/\/scheduler:8786/$address}") >>"$log" 2>&1 ||
  { cat "$log" "$work/worker.log" >&2; exit 1; }
cmp "$work/expected.txt" "$work/tree/answers.txt"
echo "the page's real-cluster recipe: the same answers from a scheduler and a worker started as it says"
kill $worker $scheduler 2>/dev/null || true
trap - EXIT

# Options that make no sweep are refused before any is made.
cd "$work/tree"
for options in "--partition-bytes 0" "--partition-bytes -5" "--workers 0" "--workers two" \
               "--workers 2 --scheduler tcp://127.0.0.1:1"; do
  status=0
  message=$("$sweeper" examples/dask_sweep.py commands.txt refused.txt $options 2>&1) || status=$?
  expect_equal "the status for $options" 2 "$status"
  expect_match "the message for $options" 'dask_sweep.py: error: .*(at least 1|not allowed with)' "$message"
  [[ ! -e refused.txt ]] || { echo "FAIL: $options made refused.txt" >&2; exit 1; }
done
status=0
message=$("$sweeper" examples/dask_sweep.py no-such-file.txt refused.txt 2>&1) || status=$?
expect_match "the message for a missing file" 'cannot read no-such-file.txt' "$message"

# A sweep ended part way leaves the answers that were there, and no partial file.
printf 'the answers of an earlier sweep\n' >answers.txt
"$sweeper" examples/dask_sweep.py commands.txt answers.txt --workers 1 --partition-bytes 20000 \
  >"$work/ended.log" 2>&1 &
sweep=$!
for _ in $(seq 600); do compgen -G ".answers.txt.*.partial" >/dev/null && break; sleep 0.1; done
compgen -G ".answers.txt.*.partial" >/dev/null || { cat "$work/ended.log" >&2; echo "FAIL: no partial file" >&2; exit 1; }
sleep 0.5
kill -TERM $sweep
status=0
wait $sweep || status=$?
[[ $status == 143 ]] || { cat "$work/ended.log" >&2; grep '^Sig' /proc/$$/status >&2; }
expect_equal "the ended sweep's status" 143 "$status"
expect_equal "the answers after a sweep ended part way" "the answers of an earlier sweep" "$(cat answers.txt)"
expect_equal "what the ended sweep left beside them" "" "$(compgen -G ".answers.txt.*" || true)"
echo "bad options refused; a sweep ended part way left the earlier answers and nothing else"
