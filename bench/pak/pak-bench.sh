#!/usr/bin/env bash
# `brino-pak bench` on both frame sets and every method: writes the flat and
# the photo set as 257-frame archives, stored (the control: its ratio reads
# 1.00 on a quiet machine), LZ and DEFLATE (once; they are kept in DIR), and
# benches each.
#   bench/pak/pak-bench.sh [ROUNDS] [DIR]     (defaults: 15 rounds, build/bench-paks)
# Needs the default build (cmake --preset default && cmake --build --preset default).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-15}
dir=${2:-$top/build/bench-paks}
bin=$top/build/bin
mkdir -p "$dir"
uptime
for set in flat photo; do
    for method in stored lz deflate; do
        pak=$dir/$set-$method.pak
        [ -f "$pak" ] || "$bin/bench_make_pak" "$pak" --set "$set" --method "$method"
        "$bin/brino-pak" bench "$pak" --repeat "$rounds"
    done
done
uptime
