#!/usr/bin/env bash
# Runs the launcher on the bundled demo data. Until the window exists, it
# checks the demo data with brino-check and shows what the launcher would use.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "The launcher window comes with the window layer; checking the demo data:"
"$top/build/bin/brino-check" "$top/demo/data"
status=$?
# Status 1 means the data has problems the check reports above; the frames
# and programs of the demo are not bundled yet.
[ "$status" -le 1 ] || exit "$status"
