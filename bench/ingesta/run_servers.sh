#!/usr/bin/env bash
# The article import benchmark on servers (release build in build-bench/): imports N new
# articles into a management database on a MariaDB and on a PostgreSQL server of its own
# (loopback, started and stopped here), and times each beside the server's own bulk load of the
# same rows over the same loopback connection: LOAD DATA LOCAL INFILE for MariaDB, \copy for
# PostgreSQL (a CSV of the same 60 columns into a table of 60 texts).
#   bench/ingesta/run_servers.sh [lines]      (default 100000)
# PG_OPTIONS, when set, is appended to the PostgreSQL connection string (";Protocol=7.4-1" shows
# what psqlODBC's statement-level rollback costs).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
lines=${1:-100000}
for p in mariadb psql /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "run_servers.sh: $p is needed (scripts/setup)" >&2; exit 1; }
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app ingesta_generar ingesta_servidores_bench >/dev/null

work=$(mktemp -d /tmp/ingesta-bench-servers-XXXXXX)
chmod 755 "$work"
# The servers live as long as this coprocess' standard input stays open.
coproc servers { "$build/bin/ingesta_servidores_bench" "$work/env"; }
trap 'exec {servers[1]}>&-; wait "$servers_PID" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r ready <&"${servers[0]}"
[ "$ready" = ready ] || { echo "run_servers.sh: the servers did not start" >&2; exit 1; }
# shellcheck source=/dev/null
. "$work/env"
ingesta=$build/bin/ingesta
PG_TARGET="$PG_TARGET${PG_OPTIONS:-}"

measure() {
  local out=$work/time status
  set +e
  /usr/bin/time -f "%e %U %S" -o "$out" "$@" >/dev/null 2>"$work/err"
  status=$?
  set -e
  [ "$status" -eq 0 ] || { echo "run_servers.sh: $* failed:" >&2; cat "$work/err" >&2; }
  awk -v st="$status" '{ printf "%.2f %.2f %d\n", $1, $2 + $3, st }' "$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
maria=(mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$MARIA_PORT" -u tessel -ptessel-pw
  --local-infile=1 gestion)
pg=(env "PGPASSWORD=$PG_PASSWORD" psql -h 127.0.0.1 -p "$PG_PORT" -U postgres -d gestion -q
  -v ON_ERROR_STOP=1)
maria() { "${maria[@]}" "$@"; }
pg() { "${pg[@]}" "$@"; }

mkdir -p "$work"/{control,ntq/etc,files}
"$build/bin/ingesta_generar" "$lines" "$work/files/fart.dat" "$work/ntq/etc/fart.dat.fia" \
  "$work/rows.csv"
columns=$(for i in $(seq 1 60); do printf 'c%d varchar(255)%s' "$i" "$([ "$i" -lt 60 ] && echo ,)"; done)

"$ingesta" initdb "$MARIA_TARGET"
"$ingesta" initdb "$PG_TARGET"
for s in 1 2 3 4; do
  maria -e "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
  pg -c "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
done
maria -e "create table carga ($columns) default charset=utf8mb4"
pg -c "create table carga ($columns)"

import() {
  INGESTA_CONTROL_DIR="$work/control" measure "$ingesta" import fart.dat \
    --ntq "$work/ntq" --files "$work/files" --base "$1" --quiet
}

ref_maria=$(measure "${maria[@]}" -e "load data local infile '$work/rows.csv' into table carga \
  fields terminated by ',' optionally enclosed by '\"' lines terminated by '\n' ignore 1 lines")
run_maria=$(import "$MARIA_TARGET")
ref_pg=$(measure "${pg[@]}" -c "\\copy carga from '$work/rows.csv' with (format csv, header true)")
run_pg=$(import "$PG_TARGET")
rows_maria=$(maria -N -e "select count(*) from articulo")
rows_pg=$(pg -t -A -c "select count(*) from articulo")

report() {
  local name=$1 run=$2 ref=$3 refname=$4 w c s rw rc
  read -r w c s <<<"$run"
  read -r rw rc _ <<<"$ref"
  printf "  %-10s status %s  wall %7ss (%s %ss) ratio %s   cpu of ingesta %ss\n" \
    "$name" "$s" "$w" "$refname" "$rw" "$(ratio "$w" "$rw")" "$c"
}
echo "article import on servers, $lines lines of 60 fields (rows: MariaDB $rows_maria, PostgreSQL $rows_pg)"
report MariaDB "$run_maria" "$ref_maria" "LOAD DATA LOCAL INFILE"
report PostgreSQL "$run_pg" "$ref_pg" "\\copy"
echo "  target: each ratio at most 5"
