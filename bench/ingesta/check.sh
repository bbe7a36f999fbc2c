#!/usr/bin/env bash
# The layout check on a large case (release build in build-bench/): a layout of 10,000 entries
# and a data file of 1,000,000 lines, checked with the default preview of five lines. The check
# reads the layout, measures the longest data line in one pass and shows only the lines it
# previews, so its CPU time stays well under a second. Prints wall and CPU time.
#   bench/ingesta/check.sh [entries] [lines]      (defaults 10000 and 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
entries=${1:-10000}
lines=${2:-1000000}
command -v /usr/bin/time >/dev/null || { echo "check.sh: /usr/bin/time is needed" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app >/dev/null

work=$(mktemp -d /tmp/ingesta-check-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Entries of ten columns each, side by side: TXT lines 0-121 and then TARIF. and TLT in turn,
# so the layout is long but every entry is read and checked in full.
awk -v n="$entries" 'BEGIN {
  printf "1\r\n"
  for (i = 0; i < n; i++) {
    code = (i % 3 == 0) ? "TXT" : (i % 3 == 1) ? "TARIF." : "TLT"
    max = (code == "TXT") ? 122 : (code == "TARIF.") ? 11 : 12
    printf "\"%s\",\"Campo %d\",%d,%d,%d\r\n", code, i, i * 10 + 1, i * 10 + 10, i % max
  }
}' >"$work/big.fia"
awk -v n="$lines" 'BEGIN {
  for (i = 1; i <= n; i++) printf "%06d%04d01%07d%-80s\r\n", i % 1000000, i % 10000, i, "ARTICULO " i
}' >"$work/big.dat"
echo "layout: $entries entries; data: $lines lines, $(du -h "$work/big.dat" | cut -f1)"

/usr/bin/time -f "%e %U %S %M" -o "$work/time" "$build/bin/ingesta" check "$work/big.fia" \
  "$work/big.dat" >"$work/out" || true
read -r wall user sys rss < <(tail -n 1 "$work/time")
echo "problems reported: $(grep -c '^entry ' "$work/out")"
awk -v w="$wall" -v u="$user" -v s="$sys" -v m="$rss" \
  'BEGIN { printf "ingesta check: wall %.2f s, CPU %.2f s, peak %d KiB\n", w, u + s, m }'
