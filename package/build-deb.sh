#!/bin/sh
# Builds the Debian source and binary packages from a copy of this source tree, so the build's
# own files (debian/tav, obj-*, the results dpkg-buildpackage puts beside the tree) stay out of
# it. Argument: an empty or missing folder; the tree is copied to FOLDER/tav-VERSION and the
# package files (tav_VERSION.dsc, tav_VERSION.tar.xz, the .deb) end up in FOLDER. Further
# arguments go to dpkg-buildpackage.
set -eu
[ "$#" -ge 1 ] || { echo "usage: $0 FOLDER [dpkg-buildpackage options]" >&2; exit 2; }
out=$1
shift
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
tree=$out/tav-${version%-*}
rm -rf "$tree"
mkdir -p "$tree"
# The files git knows of and the new ones it does not ignore; without git, the whole tree
# but the build folders.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
else
    (cd "$top" && tar --exclude=./build --exclude=./run --exclude=./.git -cf - .) | tar -xf - -C "$tree"
fi
cd "$tree"
dpkg-buildpackage -us -uc "$@"
