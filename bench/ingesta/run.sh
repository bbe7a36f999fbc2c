#!/usr/bin/env bash
# The article import benchmark (release build in build-bench/): imports N new articles into a
# fresh SQLite management database, then the same file again (every article unchanged), and
# times each run beside sqlite3's own .import of the same rows (a CSV of the same 60 columns).
# Then the peak memory of an import of N/2 and N lines, to show it does not grow with the file.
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

now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# A fresh installation for `n` lines in $work/$n: database with four sections, layout, data, CSV.
prepare() {
  local n=$1 d=$work/$1
  mkdir -p "$d"/{control,ntq/etc,files}
  "$ingesta" initdb "$d/gestion.db"
  for s in 1 2 3 4; do
    sqlite3 "$d/gestion.db" "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
  done
  "$build/bin/ingesta_generar" "$n" "$d/files/fart.dat" "$d/ntq/etc/fart.dat.fia" "$d/rows.csv"
}

# Imports fart.dat of $work/$1; prints "seconds peak-rss-kb status".
import() {
  local d=$work/$1 t0 t1 status
  t0=$(now)
  set +e
  INGESTA_CONTROL_DIR="$d/control" /usr/bin/time -f "%M" -o "$d/rss" "$ingesta" import fart.dat \
    --ntq "$d/ntq" --files "$d/files" --base "$d/gestion.db" --quiet >/dev/null 2>&1
  status=$?
  set -e
  t1=$(now)
  echo "$(secs "$t0" "$t1") $(cat "$d/rss") $status"
}

# sqlite3's .import of the same rows into a new table of 60 columns.
sqlite_import() {
  local d=$work/$1 t0 t1
  rm -f "$d/csv.db"
  t0=$(now)
  sqlite3 "$d/csv.db" -cmd ".mode csv" ".import $d/rows.csv articulo" >/dev/null
  t1=$(now)
  secs "$t0" "$t1"
}

prepare "$lines"
ref=$(sqlite_import "$lines")
read -r first rss_full st1 <<<"$(import "$lines")"
ref2=$(sqlite_import "$lines")
read -r second _ st2 <<<"$(import "$lines")"
rows=$(sqlite3 "$work/$lines/gestion.db" 'select count(*) from articulo')
unchanged=$(grep -c -- '--> 4 ' "$work/$lines/control/fart.log" || true)

half=$((lines / 2))
prepare "$half"
read -r _ rss_half _ <<<"$(import "$half")"

echo "article import benchmark, $lines lines of 60 fields"
printf "  sqlite3 .import (reference)     %6ss\n" "$ref"
printf "  import 1, all new     status %s  %6ss  ratio %s  (%s rows)\n" "$st1" "$first" \
  "$(ratio "$first" "$ref")" "$rows"
printf "  sqlite3 .import (reference)     %6ss\n" "$ref2"
printf "  import 2, unchanged   status %s  %6ss  ratio %s  (%s lines unchanged)\n" "$st2" \
  "$second" "$(ratio "$second" "$ref2")" "$unchanged"
printf "  peak RSS: %s lines %s KiB, %s lines %s KiB\n" "$half" "$rss_half" "$lines" "$rss_full"
echo "  target: each ratio at most 5"
