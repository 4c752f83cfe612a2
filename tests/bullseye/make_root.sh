#!/bin/sh
# Makes a Debian 11 (bullseye, glibc 2.31) system with debootstrap, once per
# build tree: the oldest system the shipped Linux binaries promise to run on.
# It serves both as the sysroot those binaries are built against and as the
# system their tests run them in (chroot for amd64, qemu-user's -L for ARM).
#
#   make_root.sh ARCH ROOT      ARCH: amd64, arm64 or armhf
#
# ROOT is made whole or not at all (built beside it, then renamed) and only
# once, however many callers start at the same time; later calls return at
# once. The root holds the C library's development files (libc6-dev) and, for
# the machine's own architecture, python3, for the Python package's tests.
# A foreign architecture is unpacked only (debootstrap's first stage), which is
# all that qemu-user and a cross linker need of it.
#
# Exit status 77 (a test's "skipped") when debootstrap is missing or this is
# not root; KESTRUM_DEBIAN_MIRROR names another mirror.
set -eu
if [ $# -ne 2 ]; then
  echo "usage: make_root.sh ARCH ROOT" >&2
  exit 2
fi
arch=$1 root=$2
mirror=${KESTRUM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
made=$root/.made-by-make_root
[ -f "$made" ] && exit 0
if ! command -v debootstrap >/dev/null 2>&1 && [ ! -x /usr/sbin/debootstrap ]; then
  echo "skipped: debootstrap is not installed (apt-get install debootstrap)"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: debootstrap needs root to make $root"
  exit 77
fi
PATH=$PATH:/usr/sbin:/sbin

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
[ -f "$made" ] && exit 0
work=$root.partial
rm -rf "$work"
log=$root.log
echo "make_root.sh: debootstrap bullseye ($arch) into $root, log in $log"
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
  debootstrap --variant=minbase --include=libc6-dev,python3 bullseye "$work" "$mirror" >"$log" 2>&1 ||
    { tail -20 "$log" >&2; exit 1; }
else
  debootstrap --foreign --arch="$arch" --variant=minbase --include=libc6-dev bullseye "$work" "$mirror" \
    >"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
  # The first stage unpacks the essential packages; the rest (libc6-dev and
  # what it needs) waits in the cache for a second stage that cannot run here.
  for package in "$work"/var/cache/apt/archives/*.deb; do
    dpkg-deb -x "$package" "$work"
  done
  # qemu-user looks a path up in the root first: device nodes there would be
  # taken for this machine's (a pseudo-terminal's /dev/ptmx opened from the
  # root finds its /dev/pts/N missing), so the root has none.
  rm -rf "${work:?}/dev" && mkdir "$work/dev"
fi
# Debian's links to libraries are absolute (/lib/x86_64-linux-gnu/...): made
# relative, they point inside the root when it is a sysroot too.
find "$work" -xdev -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$work$(readlink "$link")")" "$link"
done
: >"$work/$(basename "$made")"
mv "$work" "$root"
