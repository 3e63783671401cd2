#!/usr/bin/env bash
# Runs the launcher on the bundled demo data. Until the window exists, it
# checks the demo data with brino-check and prints what the launcher would use.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "Checking the demo data in demo/data (the launcher window comes later):"
"$top/build/bin/brino-check" "$top/demo/data"
