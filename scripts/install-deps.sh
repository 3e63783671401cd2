#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging
# Brino need.
# Only missing packages are installed, so a prepared machine pays nothing.
# Run as root, or as a user who may use sudo.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build make pkg-config
  zlib1g-dev libiso9660-dev libcdio-dev
  libcli11-dev nlohmann-json3-dev libtomlplusplus-dev libspng-dev libimagequant-dev
  scdoc dpkg-dev lintian man-db desktop-file-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick
  clang libclang-rt-14-dev
  libsdl2-dev libx11-dev
  libatk1.0-dev
  dbus at-spi2-core python3-pyatspi
  xvfb xdotool x11-utils xfonts-base python3
  valgrind
  xorriso
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
