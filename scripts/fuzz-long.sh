#!/usr/bin/env bash
# Runs one fuzz target for a long time and prints its final statistics.
#   scripts/fuzz-long.sh fuzz_lz 600       (target, seconds; needs the asan build)
# The corpus grows in build-asan/fuzz-corpus/TARGET and is reused next time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target, e.g. fuzz_lz}
seconds=${2:-600}
bin="$top/build-asan/bin/$target"
[ -x "$bin" ] || { echo "build first: cmake --preset asan && cmake --build --preset asan" >&2; exit 2; }
corpus="$top/build-asan/fuzz-corpus/$target"
mkdir -p "$corpus"
seeds="$top/tests/fuzz/seeds/${target#fuzz_}"
extra=()
[ -d "$seeds" ] && extra+=("$seeds")
exec "$bin" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${extra[@]}"
