#!/usr/bin/env bash
# The price-range and cattle-record benchmark (release build in build-bench/): `ingesta tramos`
# over N existing articles, then `ingesta fichas` of N records (every line, field and checkpoint
# into the log), each timed beside sqlite3's own .import of the same rows, and the peak memory
# of each at N/2 and N lines, to show it does not grow with the file. Wall time and CPU time
# (user + system) are both reported: on a busy machine the CPU ratio is the fair one. The ranges
# are also set beside sqlite3 running the same writes as plain SQL (one update of the article and
# one insert of its range per line, in one transaction): the work the engine itself does.
#   bench/ingesta/run_tramos_fichas.sh [lines]      (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
lines=${1:-100000}
for p in sqlite3 /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "run_tramos_fichas.sh: $p is needed (scripts/setup)" >&2; exit 1; }
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app ingesta_generar_tramos_fichas >/dev/null

work=$(mktemp -d /tmp/ingesta-bench-tf-XXXXXX)
trap 'rm -rf "$work"' EXIT
ingesta=$build/bin/ingesta
generar=$build/bin/ingesta_generar_tramos_fichas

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

# A fresh installation for `n` lines in $work/$n: the database with n articles, both files.
prepare() {
  local n=$1 d=$work/$1
  mkdir -p "$d"/{control/etc,ntq/etc,files}
  "$ingesta" initdb "$d/gestion.db"
  sqlite3 "$d/gestion.db" "with recursive c(n) as (select 1 union all select n + 1 from c
    where n < $n) insert into articulo (codigo, borrado, usatramos, codi_pes) select n, 0, 0, 'W' from c"
  "$generar" tramos "$n" "$d/files/tramos.dat" "$d/control/etc/tramos.dat.fia" "$d/tramos.csv"
  "$generar" fichas "$n" "$d/files/fichas.dat" "$d/fichas.csv"
}

run() {
  local d=$work/$1
  INGESTA_CONTROL_DIR="$d/control" measure "$ingesta" "$2" \
    --ntq "$d/ntq" --files "$d/files" --base "$d/gestion.db" --quiet
}

# sqlite3's .import of the same rows into a new table.
sqlite_import() {
  local d=$work/$1
  rm -f "$d/csv.db"
  measure sqlite3 "$d/csv.db" -cmd ".mode csv" ".import $d/$2.csv t"
}

report() {
  local name=$1 run=$2 ref=$3 w c r s rw rc
  read -r w c r s <<<"$run"
  read -r rw rc _ _ <<<"$ref"
  printf "  %-22s status %s  wall %6ss (sqlite3 %ss) ratio %s   cpu %6ss (sqlite3 %ss) ratio %s\n" \
    "$name" "$s" "$w" "$rw" "$(ratio "$w" "$rw")" "$c" "$rc" "$(ratio "$c" "$rc")"
}

prepare "$lines"
ref_t=$(sqlite_import "$lines" tramos)
cp "$work/$lines/gestion.db" "$work/$lines/sql.db"
awk -v q="'" 'BEGIN { print "begin;" } { c = substr($0, 1, 6) + 0
  printf "update articulo set usatramos=1, tran_plu=%s%s, codi_pes=%sW%s where borrado=0 and codigo=%d;\n", q, q, q, q, c
  printf "insert into tramos (codigo, tramo1, euros1, precio1, tramo2, euros2, precio2, tran_tramo) values (%d, %f, %f, 1, %f, %f, 1, %s%s);\n", c, substr($0, 8, 9) / 1000, substr($0, 17, 9) / 100, substr($0, 26, 9) / 1000, substr($0, 35, 9) / 100, q, q
} END { print "commit;" }' "$work/$lines/files/tramos.dat" >"$work/$lines/tramos.sql"
sql_t=$(measure sh -c "sqlite3 '$work/$lines/sql.db' <'$work/$lines/tramos.sql'")
rm -f "$work/$lines/sql.db" "$work/$lines/tramos.sql"
run_t=$(run "$lines" tramos)
ref_f=$(sqlite_import "$lines" fichas)
run_f=$(run "$lines" fichas)
ranges=$(sqlite3 "$work/$lines/gestion.db" 'select count(*) from tramos')
records=$(sqlite3 "$work/$lines/gestion.db" 'select count(*) from fichavacuno')
log_mb=$(du -m "$work/$lines/ntq/logtessel.txt" | cut -f1)

half=$((lines / 2))
prepare "$half"
run_t_half=$(run "$half" tramos)
run_f_half=$(run "$half" fichas)

echo "price-range and cattle-record benchmark, $lines lines each"
echo "  tramos.dat over $lines articles: $ranges range rows"
report "ingesta tramos" "$run_t" "$ref_t"
report "  beside plain SQL" "$run_t" "$sql_t"
echo "  fichas.dat: $records records (codes repeat every 999 lines), log $log_mb MiB"
report "ingesta fichas" "$run_f" "$ref_f"
printf "  peak RSS tramos: %s lines %s KiB, %s lines %s KiB\n" "$half" \
  "$(cut -d' ' -f3 <<<"$run_t_half")" "$lines" "$(cut -d' ' -f3 <<<"$run_t")"
printf "  peak RSS fichas: %s lines %s KiB, %s lines %s KiB\n" "$half" \
  "$(cut -d' ' -f3 <<<"$run_f_half")" "$lines" "$(cut -d' ' -f3 <<<"$run_f")"
echo "  target: each ratio at most 5"
