#!/usr/bin/env bash
# The wheel that the package test built for glibc 2.31, used by Debian 11's own
# python3 (3.9) inside the Debian 11 root it was built against: extracted as pip
# would install it, and the calls the other environments make give the same
# results there.
set -euo pipefail
source "$(dirname "$0")/../install/checks.sh"
package=$KESTRUM_PACKAGE_DIR

if [[ ! -f "$package/built-against" ]]; then
  echo "SKIPPED: the wheel was not built against a Debian 11 root (that needs tests/bullseye/make_root.sh," \
       "debootstrap and root; the package test says which was missing)"
  exit 77
fi
root=$(cat "$package/built-against")
if [[ ! -x "$root/usr/bin/python3" ]]; then
  echo "FAIL: the Debian 11 root $root has no python3" >&2
  exit 1
fi

# A folder inside the root for the package, removed again however the test ends.
inside=$(mktemp -d "$root/tmp/kestrum-python.XXXXXX")
trap 'rm -rf "$inside"' EXIT
cp -r "$package/unpacked/kestrum_physics" "$inside/"
cp "$KESTRUM_SOURCE_DIR/tests/python/same_everywhere.py" "$inside/"
there=/tmp/$(basename "$inside")

expect_match "Debian 11's python3" '^Python 3\.9\.' "$(chroot "$root" /usr/bin/python3 --version 2>&1)"
expect_equal "the calls by Debian 11's python3" "$(cat "$KESTRUM_SOURCE_DIR/tests/python/same_everywhere.expected")" \
  "$(cd / && PYTHONPATH=$there chroot "$root" /usr/bin/python3 "$there/same_everywhere.py" 2>&1)"
expect_equal "the package's answers in Debian 11" "Voltage = 100.000000 V
Velocity = 20.000000 m/s" "$(PYTHONPATH=$there chroot "$root" /usr/bin/python3 -c '
import kestrum_physics as k
print(k.calc_text("ohms_v 2 50\nvelocity 100 5\n"), end="")' 2>&1)"
echo "$(chroot "$root" /usr/bin/python3 --version 2>&1) in Debian 11 ($(chroot "$root" /usr/bin/ldd --version | head -1))" \
  "imports and uses $(basename "$package"/dist/*.whl)"
