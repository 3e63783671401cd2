#!/usr/bin/env bash
# Prepares this machine for the 32-bit Windows build and its Wine tests:
#   - the i686 mingw-w64 cross compiler and its zlib, and the header-only
#     libraries the tools use (CLI11, nlohmann-json), taken from the host
#     (Debian packages); the Debian sources of libspng and libimagequant for
#     brino-make.exe;
#   - 32-bit Wine, which on a 64-bit-only kernel runs through qemu-user, so
#     the i386 architecture, qemu-user-static and a binfmt_misc entry for
#     32-bit x86 ELF files;
#   - a fresh win32 Wine prefix (WINEPREFIX, default ~/.cache/brino/wine32).
# Every step is skipped when already done, so a prepared machine pays a few
# dpkg queries. Run as root, or as a user who may use sudo.
#
#   scripts/setup-win32.sh          cross compiler, Wine and the prefix
#   scripts/setup-win32.sh --build  only the cross compiler
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# libcli11-dev, nlohmann-json3-dev: header-only; the cross build links to their
# headers alone (cmake/HeaderLibraries.cmake).
BUILD_PACKAGES=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 libz-mingw-w64-dev libcli11-dev
                nlohmann-json3-dev cmake ninja-build)
WINE_PACKAGES=(wine wine32:i386 wine32-preloader:i386 xvfb xdotool x11-utils imagemagick python3)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null
}

install_missing "${BUILD_PACKAGES[@]}"

# brino-make needs libspng and libimagequant, which Debian packages only for
# Linux: their Debian source packages (signed by the archive, checked by apt)
# are unpacked into ~/.cache/brino/win32-src, where the win32 preset compiles
# them as static libraries. Without them the Windows build leaves brino-make
# out and says so; a failed fetch does not stop the set-up.
fetch_win32_sources() {
  local dir="${BRINO_WIN32_SRC:-$HOME/.cache/brino/win32-src}" p missing=()
  for p in libspng libimagequant; do
    compgen -G "$dir/$p-*/" >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  install_missing dpkg-dev
  local list=/etc/apt/sources.list.d/brino-deb-src.sources
  if [ ! -f "$list" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # The source lines of the archive the binary packages come from.
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | $SUDO tee "$list" >/dev/null
    $SUDO apt-get update -qq
  fi
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq "${missing[@]}" >/dev/null) ||
    echo "Could not fetch the sources of ${missing[*]}: brino-make.exe will not be built" >&2
}
fetch_win32_sources

[ "${1:-}" = "--build" ] && exit 0

# Whether 32-bit x86 programs run here: a 93-byte i386 program that only
# exits (status 0) either runs or is refused.
runs_i386() {
  local probe rc=0
  probe=$(mktemp)
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || rc=$?
  rm -f "$probe"
  return $rc
}

# Where the kernel runs no 32-bit code, 32-bit ELF files (Wine's loader and
# server) run through qemu-i386. Set up before Wine is installed, so that
# its i386 packages configure normally. The F flag opens the interpreter
# now, so the entry works in containers too.
if ! runs_i386; then
  install_missing qemu-user-static
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/register" ]; then
    $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
  fi
  if [ -e "$binfmt/qemu-i386" ]; then
    echo 1 | $SUDO tee "$binfmt/qemu-i386" >/dev/null # registered, but switched off
  else
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::${magic}:${mask}:/usr/bin/qemu-i386-static:F" |
      $SUDO tee "$binfmt/register" >/dev/null
  fi
  runs_i386 || { echo "32-bit programs still do not run, even through qemu-i386" >&2; exit 1; }
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
install_missing "${WINE_PACKAGES[@]}"

# A win32 prefix, made once. No Mono or Gecko: nothing here needs them and
# their installers would ask for a download.
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/brino/wine32}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX (a few minutes under emulation)"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot did not make $WINEPREFIX" >&2; exit 1; }
fi
echo "Wine prefix ready: $WINEPREFIX"
