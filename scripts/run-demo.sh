#!/usr/bin/env bash
# Runs the launcher on the demo data that the build drew and packed into
# build/demo-data. With a display, the window opens there: click a button
# (or close the window). Without one, the demo runs under Xvfb instead: a few
# screenshots of the introduction and of a button animation are saved into
# build/demo-shots, a button is clicked, and the launcher ends on its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data="$top/build/demo-data"
brino="$top/build/bin/brino"
[ -x "$brino" ] && [ -f "$data/FILES/DEMO.PAK" ] || { echo "build first: make build" >&2; exit 2; }

"$top/build/bin/brino-check" "$data" >/dev/null || {
  echo "the demo data has problems:" >&2
  "$top/build/bin/brino-check" "$data" >&2
  exit 1
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the launcher on the demo data; click a button or close the window."
  cd "$data" && exec "$brino"
fi

echo "No display: running the demo under Xvfb and saving screenshots."
shots="$top/build/demo-shots"
mkdir -p "$shots"
rm -f "$shots"/*.png
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r num <&3
export DISPLAY=":$num" SDL_AUDIODRIVER=dummy
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
(cd "$data" && "$brino") &
brino_pid=$!
# The window is 640 x 480, centred in the 1024 x 768 screen; the picture
# starts inside the view's 2-pixel edge.
x0=$(( (1024 - 640) / 2 + 2 )); y0=$(( (768 - 480) / 2 + 2 ))
shot() { import -window root -crop 644x484+$((x0 - 2))+$((y0 - 2)) "$shots/$1.png"; echo "  $shots/$1.png"; }
sleep 0.6; shot 1-intro-start
sleep 0.7; shot 2-intro-title
sleep 1.2; shot 3-intro-end
xdotool mousemove $((x0 + 320)) $((y0 + 405)) click 1   # the ABOUT button
sleep 0.15; shot 4-button-pressed
sleep 0.15; shot 5-button-later
wait "$brino_pid"
echo "The launcher started PROGRAMS/ABOUT.SH (its output is above) and closed."
