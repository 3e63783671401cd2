#!/usr/bin/env bash
# The packages as people get them (`make test-package`, run by CI after the
# other tests; root or sudo):
#   - the Debian package installs with dpkg -i; from the installed files
#     every program prints the project's version, brino-check passes the
#     demo, the launcher runs the demo with --dry-run and a key press under
#     Xvfb (--version alone where there is no Xvfb), and `man` finds every
#     program's page; lintian reports no error; dpkg -r leaves nothing;
#   - the Windows zip, unpacked in a fresh folder, runs its demo\brino.exe
#     under Wine in the same way (skipped where Wine is not set up).
# The package is always removed again, so that no other test meets an
# installed brino in place of the one it built. What cannot be checked here
# is said on a line "skipped: WHY" (CI fails on those: .ci/run).
#
#   tests/package/test-package.sh BUILD_DIR WIN32_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
build_win32=${2:-$top/build-win32}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt: build first" >&2; exit 2; }
deb="$build/brino_${version}_amd64.deb"
zip="$build_win32/brino-${version}-win32.zip"
[ -f "$deb" ] || { echo "$deb is missing: make package" >&2; exit 2; }

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
passes=0 failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; passes=$((passes + 1)); }

work=$(mktemp -d)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && $SUDO dpkg -r brino >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# --- the Debian package --------------------------------------------------
if dpkg-query -W -f='${Status}' brino 2>/dev/null | grep -q "install ok installed"; then
  echo "a brino package is installed already; it would be replaced and removed: dpkg -r brino first" >&2
  exit 2
fi
$SUDO dpkg -i "$deb" >/dev/null
installed=1
ok "dpkg -i $(basename "$deb")"

for program in brino brino-pak brino-check brino-make; do
  if [ ! -x "/usr/bin/$program" ]; then
    [ "$program" = brino-make ] && { echo "skipped: no brino-make in this build, so its package files were not checked"; continue; }
    fail "/usr/bin/$program is not installed"
    continue
  fi
  got=$("/usr/bin/$program" --version 2>&1 </dev/null) || true
  [ "$got" = "$program $version" ] && ok "$program --version" ||
    fail "$program --version printed '$got', expected '$program $version'"
  page=$(man -w "$program" 2>/dev/null) || page=""
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] && ok "man -w $program" ||
    fail "man does not find the page of $program (got '$page')"
done
# The page renders, and it is ours.
if man -P cat brino 2>/dev/null | grep -q "FILES.BRINO.INI"; then ok "man brino"; else fail "man brino shows no page"; fi

out=$(/usr/bin/brino-check /usr/share/brino/demo 2>&1) && ok "brino-check /usr/share/brino/demo" ||
  fail "brino-check on the installed demo: $out"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  python3 "$top/tests/e2e/brino_e2e.py" --bin /usr/bin --data /usr/share/brino/demo \
      --shots "$build/package-shots" shipped_demo &&
    ok "brino --dry-run /usr/share/brino/demo with a key press" ||
    fail "the installed launcher on the installed demo"
else
  echo "skipped: no Xvfb or xdotool, so the installed launcher was checked with --version only"
fi

# lintian exits non-zero on errors only; its warnings are shown.
lintian --fail-on error "$deb" 2>/dev/null && ok "lintian" || fail "lintian reports errors"

files=$(dpkg-query -L brino)
$SUDO dpkg -r brino >/dev/null
installed=0
left=""
while IFS= read -r f; do
  case "$f" in /. | /usr | /usr/bin | /usr/share | /usr/share/doc | /usr/share/man | /usr/share/man/man1) continue ;; esac
  [ -e "$f" ] && left="$left $f"
done <<<"$files"
status=$(dpkg-query -W -f='${Status}' brino 2>/dev/null || true)
if [ -z "$left" ] && ! echo "$status" | grep -q installed; then ok "dpkg -r leaves nothing"
else fail "left after dpkg -r:$left (status: $status)"; fi

# --- the Windows zip ---------------------------------------------------------
if [ ! -f "$zip" ]; then
  fail "$zip is missing: make package"
elif ! command -v wine >/dev/null; then
  echo "skipped: no Wine here (scripts/setup-win32.sh), so the Windows zip was not run"
else
  mkdir "$work/unzipped"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
      "$zip" "$work/unzipped"
  root="$work/unzipped/brino-${version}-win32"
  for f in brino.exe brino-pak.exe brino-check.exe README.txt LICENSE.txt demo/brino.exe \
           demo/FILES/BRINO.INI; do
    [ -f "$root/$f" ] || fail "the zip holds no $f"
  done
  export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/brino/wine32} WINEARCH=win32
  python3 "$top/tests/e2e/brino_e2e.py" --wine "$(command -v wine)" --bin "$root/demo" \
      --recorder "$build_win32/bin/wine_recorder.exe" --data "$root/demo" \
      --shots "$build_win32/package-shots" shipped_demo &&
    ok "demo\\brino.exe from the unpacked zip under Wine" ||
    fail "the unpacked zip's brino.exe on its demo under Wine"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
