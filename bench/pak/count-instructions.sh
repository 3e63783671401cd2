#!/usr/bin/env bash
# Instructions per decoded byte inside each decoder, counted by callgrind on
# the binaries of the default build (the flags the project ships): the LZ
# decoder (PakLzDecode) and the DEFLATE decoder (PakInflate, whatever it calls) on
# both frame sets. Instruction counts do not depend on the machine's load.
#   bench/pak/count-instructions.sh [FRAMES] [BIN_DIR]   (defaults: 8, build/bin)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
frames=${1:-8}
bin=${2:-$top/build/bin}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%-8s %-6s %14s %14s %10s\n' method set instructions bytes "per byte"
for method in lz deflate; do
    case $method in
    lz) fn="PakLzDecode(" ;;
    deflate) fn="PakInflate(" ;;
    esac
    for set in flat photo; do
        out=$tmp/$method-$set
        line=$(valgrind --tool=callgrind --callgrind-out-file="$out" "--toggle-collect=$fn*" \
            "$bin/bench_decode_once" "$method" "$set" "$frames" 2>/dev/null)
        bytes=$(echo "$line" | sed -n 's/.* \([0-9]*\) decoded bytes/\1/p')
        ir=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
        awk -v m="$method" -v s="$set" -v ir="$ir" -v b="$bytes" \
            'BEGIN { printf "%-8s %-6s %14d %14d %10.3f\n", m, s, ir, b, ir / b }'
    done
done
