#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when missing: the build's and the
# programs' own for every target, and what the target needs besides (the tests, the Windows
# build, the analysis ...). With no target named, the packages of every target.
# Usage: scripts/install-deps.sh [run|test|bench|lint|fuzz|package|windows|pictures]
set -euo pipefail

# The build and the programs: every target needs these.
common=(
    build-essential cmake ninja-build pkg-config git
    libncurses-dev libsdl2-dev libpng-dev libstb-dev zlib1g-dev libcli11-dev
    libcairo2-dev libpango1.0-dev fonts-dejavu-core console-data gettext python3 cups-client
    libcpp-httplib-dev libqrencode-dev libxlsxwriter-dev libzip-dev libexpat1-dev
)
# What a target needs besides (a list may run over several lines).
declare -A extra=(
    [run]=""
    [test]="libgtest-dev libgmock-dev googletest tmux xvfb xdotool x11-apps x11-utils netpbm
            python3-pil imagemagick dpkg-dev man-db desktop-file-utils appstream xterm dialog
            faketime cups-daemon ghostscript poppler-utils clang libclang-rt-dev debhelper
            lintian g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis
            chromium chromium-driver python3-selenium qrencode bindfs fuse3 util-linux
            python3-openpyxl libreoffice-calc-nogui"
    [bench]="libbenchmark-dev dialog chromium chromium-driver python3-selenium"
    [lint]="libgtest-dev libgmock-dev libbenchmark-dev clang clang-tidy cppcheck
            libz-mingw-w64-dev"
    [fuzz]="clang libclang-rt-dev"
    [package]="dpkg-dev debhelper man-db lintian desktop-file-utils appstream"
    [windows]="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nsis"
    [pictures]="python3-pil poppler-utils"
)

target=${1:-all}
packages=("${common[@]}")
if [ "$target" = all ]; then
    for name in "${!extra[@]}"; do
        read -r -d '' -a more <<<"${extra[$name]}" || true
        packages+=("${more[@]}")
    done
elif [ -n "${extra[$target]+set}" ]; then
    read -r -d '' -a more <<<"${extra[$target]}" || true
    packages+=("${more[@]}")
else
    echo "install-deps.sh: no target $target" >&2
    exit 2
fi

missing=()
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! grep -qx "$package install ok installed" <<<"$installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Root runs apt-get itself; anyone else through sudo, keeping the non-interactive setting.
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo DEBIAN_FRONTEND=noninteractive)
echo "make $target needs ${#missing[@]} Debian packages that are missing; installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
