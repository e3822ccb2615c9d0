#!/usr/bin/env bash
# The Debian package as a fresh Debian 12 builds it: in a copy of a clean chroot holding only
# build-essential, the Build-Depends are installed, then dpkg-buildpackage -us -uc makes the
# source and binary packages as an ordinary user under umask 077; the source package, unpacked
# with dpkg-source -x elsewhere, is built again under umask 022, and the two .deb files must be
# the same bytes; lintian must find no error or warning in either. The package is then
# installed there; tav, started by another ordinary user in tmux, must show the title screen
# and main menu, and the package's own test (debian/tests) must pass.
#
# Run as root; it takes minutes and the network's Debian mirror, so it is not part of make
# test. Argument: a folder for the chroot (a clean one is made there by debootstrap once and
# copied for every run).
set -euo pipefail
[ "$#" -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
top=$(cd "$(dirname "$0")/../.." && pwd)
base=$(mkdir -p "$1" && cd "$1" && pwd)
clean=$base/clean
root=$base/work
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
tree=tav-${version%-*}
deb=tav_${version}_$(dpkg --print-architecture).deb

say() { printf '\n=== %s\n' "$*"; }

if [ ! -x "$clean/usr/bin/dpkg-buildpackage" ]; then
    say "debootstrap: Debian 12 with build-essential"
    rm -rf "$clean"
    debootstrap --variant=buildd bookworm "$clean"
fi

mounted=()
unmount_all() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
}
trap unmount_all EXIT

say "a fresh copy of the clean chroot"
rm -rf "$root"
cp -a "$clean" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mkdir -p "$root/dev/pts"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts" && mounted+=("$root/dev/pts")
rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs tmpfs "$root/dev/shm" 2>/dev/null && mounted+=("$root/dev/shm") || true

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
as_user() {
    local user=$1 mask=$2
    shift 2
    in_root su -s /bin/sh "$user" -c "umask $mask; cd /build/$tree && $*"
}

say "the source tree"
mkdir -p "$root/build/$tree"
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$root/build/$tree"

say "Build-Depends"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq "/build/$tree" </dev/null
in_root useradd -m builder
in_root chown -R builder: /build

jobs=$(nproc)
say "dpkg-buildpackage (source and binary) under umask 077"
as_user builder 077 "DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc"
ls -l "$root/build"
say "the source package unpacked elsewhere and built again, under umask 022"
in_root su -s /bin/sh builder -c "mkdir -p /build/again && cd /build/again &&
    dpkg-source -x ../tav_$version.dsc $tree"
in_root su -s /bin/sh builder -c "umask 022; cd /build/again/$tree &&
    DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc -b"
cmp "$root/build/$deb" "$root/build/again/$deb"
echo "the two builds are the same bytes: $(sha256sum <"$root/build/$deb" | cut -c1-64)"
listing=$(dpkg-deb -c "$root/build/$deb")
printf '%s\n' "$listing" | awk '{print $1, $2, $6}'
if printf '%s\n' "$listing" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/ || $2 != "root/root"' | grep .; then
    echo "members above have a mode or owner other than Debian's"
    exit 1
fi

say "lintian"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian </dev/null
in_root su -s /bin/sh builder -c \
    "lintian --fail-on error,warning -I -E --pedantic /build/tav_${version}_$(dpkg --print-architecture).changes"
echo "lintian: no error, no warning"

say "installed, and started by an ordinary user in tmux"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends tmux python3 "/build/$deb" </dev/null
in_root useradd -m examiner
cp "$top/tests/e2e/golden/start_screen.txt" "$root/tmp/start_screen.txt"
as_examiner() { in_root su -s /bin/sh examiner -c "cd && $*"; }
as_examiner "tmux -f /dev/null new-session -d -s tav -x 80 -y 25 'LANG=C.UTF-8 TERM=tmux-256color tav; sleep 600'"
screen=
for _ in $(seq 1 300); do
    screen=$(as_examiner "tmux capture-pane -p -t tav" | sed 's/[[:space:]]*$//')
    [ "$screen" = "$(sed 's/[[:space:]]*$//' "$root/tmp/start_screen.txt")" ] && break
    sleep 0.2
done
as_examiner "tmux kill-server" || true
printf '%s\n' "$screen"
if [ "$screen" != "$(sed 's/[[:space:]]*$//' "$root/tmp/start_screen.txt")" ]; then
    echo "tav did not reach the main menu as the golden screen shows it"
    exit 1
fi
as_examiner "ls ~/.local/share/tav | tr '\n' ' '"
echo

say "the package's own test, as autopkgtest runs it"
in_root su -s /bin/sh examiner -c "mkdir -p /tmp/autopkgtest && cd /build/$tree &&
    AUTOPKGTEST_TMP=/tmp/autopkgtest HOME=/tmp/autopkgtest debian/tests/installed"
say "passed: source package rebuilt alike, lintian clean, installed, started and tested"
