#!/usr/bin/env bash
# The client import benchmark (release build in build-bench/): imports a clientes.dat of N
# lines into a fresh SQLite management database (every client new), then the same file again
# (every client found and rewritten), and times each run beside sqlite3's own .import of the
# same rows (a CSV of the ten columns the import writes). Then the peak memory of an import of
# N/2 and N lines, to show it does not grow with the file.
#   bench/ingesta/clientes.sh [lines]      (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
lines=${1:-100000}
[ "$lines" -le 100000 ] || { echo "clientes.sh: at most 100000 lines (five-digit codes)" >&2; exit 1; }
for p in sqlite3 /usr/bin/time awk; do
  command -v "$p" >/dev/null || { echo "clientes.sh: $p is needed (scripts/setup)" >&2; exit 1; }
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app >/dev/null

work=$(mktemp -d /tmp/ingesta-clientes-XXXXXX)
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

# A fresh installation for `n` lines in $work/$n: database, clientes.dat (CR LF, 285 characters
# a line, every fixed column filled) and the same rows as CSV.
prepare() {
  local n=$1 d=$work/$1
  mkdir -p "$d"/{control,ntq/etc,files}
  "$ingesta" initdb "$d/gestion.db"
  awk -v n="$n" -v dat="$d/files/clientes.dat" -v csv="$d/rows.csv" 'BEGIN {
    # Codes 00000 to 99999: five columns hold no more distinct clients.
    for (i = 0; i < n; i++) {
      nombre = sprintf("Cliente %06d", i); d3 = sprintf("Calle %d", i % 997)
      d1 = sprintf("Poblacion %d", i % 89); d4 = sprintf("%09d", i * 7); adc2 = sprintf("NIF%06d", i)
      dto = (i % 50) * 25
      printf "%05d%-100s%-25s%-100s%-25s%-25s%04d\r\n", i, nombre, d3, d1, d4, adc2, dto > dat
      printf "0,%d,%s,%s,%s,%s,%s,0,%.2f,\n", i, nombre, d3, d1, d4, adc2, dto / 100 > csv
    }
  }'
}

import() {
  local d=$work/$1
  INGESTA_CONTROL_DIR="$d/control" measure "$ingesta" import clientes.dat \
    --ntq "$d/ntq" --files "$d/files" --base "$d/gestion.db" --quiet
}

# sqlite3's .import of the same rows into a new table of ten columns.
sqlite_import() {
  local d=$work/$1
  rm -f "$d/csv.db"
  sqlite3 "$d/csv.db" "create table cliente (borrado, cod_cli, nom_cli, Data3, Data1, Data4,
    adc2, factura, discount, tran_cli)"
  measure sqlite3 "$d/csv.db" -cmd ".mode csv" ".import $d/rows.csv cliente"
}

report() {
  local name=$1 run=$2 ref=$3 w c r s rw rc
  read -r w c r s <<<"$run"
  read -r rw rc _ _ <<<"$ref"
  printf "  %-22s status %s  wall %6ss (sqlite3 %ss) ratio %s   cpu %6ss (sqlite3 %ss) ratio %s\n" \
    "$name" "$s" "$w" "$rw" "$(ratio "$w" "$rw")" "$c" "$rc" "$(ratio "$c" "$rc")"
}

prepare "$lines"
ref1=$(sqlite_import "$lines")
run1=$(import "$lines")
ref2=$(sqlite_import "$lines")
run2=$(import "$lines")
rows=$(sqlite3 "$work/$lines/gestion.db" 'select count(*) from cliente')

half=$((lines / 2))
prepare "$half"
run_half=$(import "$half")

echo "client import benchmark, $lines lines of clientes.dat ($rows rows)"
report "import 1, all new" "$run1" "$ref1"
report "import 2, all found" "$run2" "$ref2"
printf "  peak RSS: %s lines %s KiB, %s lines %s KiB\n" "$half" "$(cut -d' ' -f3 <<<"$run_half")" \
  "$lines" "$(cut -d' ' -f3 <<<"$run1")"
echo "  target: each ratio at most 5"
