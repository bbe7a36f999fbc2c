#!/usr/bin/env bash
# The article import benchmark (release build in build-bench/): imports N new articles into a
# fresh SQLite management database, then the same file again (every article unchanged), and
# times each run beside sqlite3's own .import of the same rows (a CSV of the same 60 columns).
# The same again with a narrow layout of 14 fields, where the cost every record pays whatever
# its width shows. Then the peak memory of an import of N/2 and N lines, to show it does not
# grow with the file.
# Wall time and CPU time (user + system) are both reported: on a busy machine the CPU ratio is
# the fair one.
#   bench/ingesta/run.sh [lines]      (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
lines=${1:-100000}
for p in sqlite3 /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "run.sh: $p is needed (scripts/setup)" >&2; exit 1; }
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app ingesta_generar >/dev/null

work=$(mktemp -d /tmp/ingesta-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
ingesta=$build/bin/ingesta

# Runs a command; prints "wall cpu peak-rss-kb status".
measure() {
  local out=$work/time status
  set +e
  /usr/bin/time -f "%e %U %S %M" -o "$out" "$@" >/dev/null 2>&1
  status=$?
  set -e
  awk -v st="$status" '{ printf "%.2f %.2f %d %d\n", $1, $2 + $3, $4, st }' "$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# A fresh installation for `n` lines in $work/$n (layout `wide` or `narrow`): database with four
# sections, layout, data, CSV.
prepare() {
  local n=$1 layout=${2:-wide} d=$work/$1
  rm -rf "$d"
  mkdir -p "$d"/{control,ntq/etc,files}
  "$ingesta" initdb "$d/gestion.db"
  for s in 1 2 3 4; do
    sqlite3 "$d/gestion.db" "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
  done
  local opt=()
  [ "$layout" = narrow ] && opt=(--narrow)
  "$build/bin/ingesta_generar" "$n" "$d/files/fart.dat" "$d/ntq/etc/fart.dat.fia" "$d/rows.csv" \
    "${opt[@]}"
}

import() {
  local d=$work/$1
  INGESTA_CONTROL_DIR="$d/control" measure "$ingesta" import fart.dat \
    --ntq "$d/ntq" --files "$d/files" --base "$d/gestion.db" --quiet
}

# sqlite3's .import of the same rows into a new table of as many columns.
sqlite_import() {
  local d=$work/$1
  rm -f "$d/csv.db"
  measure sqlite3 "$d/csv.db" -cmd ".mode csv" ".import $d/rows.csv articulo"
}

report() {
  local name=$1 run=$2 ref=$3 w c r s rw rc
  read -r w c r s <<<"$run"
  read -r rw rc _ _ <<<"$ref"
  printf "  %-22s status %s  wall %6ss (sqlite3 %ss) ratio %s   cpu %6ss (sqlite3 %ss) ratio %s\n" \
    "$name" "$s" "$w" "$rw" "$(ratio "$w" "$rw")" "$c" "$rc" "$(ratio "$c" "$rc")"
}

# Both imports of one layout beside sqlite3; prints its lines of the report.
layout_case() {
  local layout=$1 fields=$2 ref1 run1 ref2 run2 rows unchanged
  prepare "$lines" "$layout"
  ref1=$(sqlite_import "$lines")
  run1=$(import "$lines")
  ref2=$(sqlite_import "$lines")
  run2=$(import "$lines")
  rows=$(sqlite3 "$work/$lines/gestion.db" 'select count(*) from articulo')
  unchanged=$(grep -c -- '--> 4 ' "$work/$lines/control/fart.log" || true)
  echo "article import benchmark, $lines lines of $fields fields ($rows rows; re-import: $unchanged unchanged)"
  report "import 1, all new" "$run1" "$ref1"
  report "import 2, unchanged" "$run2" "$ref2"
  [ "$layout" = wide ] && peak_full=$(cut -d' ' -f3 <<<"$run1")
  return 0
}

layout_case wide 60
echo "  target: ratios at most 2.0 (new) and 2.5 (unchanged)"
wide_peak=$peak_full
layout_case narrow 14
echo "  target: ratios at most 4.0 (new) and 4.5 (unchanged)"

half=$((lines / 2))
prepare "$half"
run_half=$(import "$half")
printf "peak RSS (60 fields): %s lines %s KiB, %s lines %s KiB\n" "$half" \
  "$(cut -d' ' -f3 <<<"$run_half")" "$lines" "$wide_peak"
