#!/usr/bin/env bash
# Makes the README's pictures of the demo (`make screenshots`): the launcher
# runs on the demo data the build drew, on its own Xvfb display, and
# ImageMagick's import takes the window as people see it at three
# moments: during the introduction, at its end (the picture that waits for
# a click), and during the animation of a pressed button. Each is saved into
# docs/images as an 8-bit palette PNG without metadata: the frames have 256
# colours at most, so nothing is lost and the files stay small.
#
#   scripts/screenshots.sh [OUTDIR]     (default docs/images)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/images}
data="$top/build/demo-data"
brino="$top/build/bin/brino"
[ -x "$brino" ] && [ -f "$data/FILES/BRINO.INI" ] || { echo "build first: make build" >&2; exit 2; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 2; }
done
mkdir -p "$out"

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r num <&3
export DISPLAY=":$num" SDL_AUDIODRIVER=dummy
brino_pid=""
cleanup() {
  [ -n "$brino_pid" ] && kill "$brino_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

(cd "$data" && exec "$brino") >/dev/null &
brino_pid=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --pid "$brino_pid" 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no launcher window appeared" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
shot() {
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.tmp.png"
  convert "$out/$1.tmp.png" -strip -define png:exclude-chunks=date,time "PNG8:$out/$1.png"
  rm -f "$out/$1.tmp.png"
  echo "  $out/$1.png ($(stat -c %s "$out/$1.png") bytes)"
}
# The demo's introduction runs about two seconds, its buttons' animations
# under one.
sleep 1.0; shot demo-intro
sleep 1.6; shot demo-ready
# The middle button (ABOUT), in picture coordinates 240..400 x 380..430.
# The picture sits inside the view's 2-pixel sunken edge.
xdotool mousemove "$((X + 2 + 320))" "$((Y + 2 + 405))" click 1
sleep 0.35; shot demo-pressed
wait "$brino_pid" || true
brino_pid=""
