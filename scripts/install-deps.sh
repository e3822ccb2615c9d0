#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libncurses-dev libsdl2-dev libpng-dev libstb-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core
    tmux xvfb xdotool x11-apps x11-utils console-data netpbm python3 python3-pil imagemagick cups-client
    dpkg-dev debhelper man-db lintian desktop-file-utils appstream xterm
    dialog gettext faketime
    clang clang-tidy cppcheck libclang-rt-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest cups-daemon ghostscript poppler-utils nsis
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Root runs apt-get itself; anyone else through sudo, keeping the non-interactive setting.
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo DEBIAN_FRONTEND=noninteractive)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
