#!/usr/bin/env bash
# The adicional.dat benchmark (release build in build-bench/): N articles are imported once;
# then the same N lines with new prices are imported on two copies of that database, once as
# the plain article file and once as adicional.dat (each code looked up first). Prints both
# times and their ratio, wall and CPU (user + system).
#   bench/ingesta/run_adicional.sh [lines]      (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
lines=${1:-100000}
[ -x /usr/bin/time ] || { echo "run_adicional.sh: /usr/bin/time is needed (scripts/setup)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app ingesta_generar >/dev/null

work=$(mktemp -d /tmp/ingesta-adicional-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
ingesta=$build/bin/ingesta
mkdir -p "$work"/{control,ntq/etc,files}
"$ingesta" initdb "$work/base.db"
for s in 1 2 3 4; do
  sqlite3 "$work/base.db" "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
done
"$build/bin/ingesta_generar" "$lines" "$work/files/fart.dat" "$work/ntq/etc/fart.dat.fia"

# Runs one import of `file` on database `db`; prints "wall cpu status".
import() {
  local file=$1 db=$2 status
  set +e
  INGESTA_CONTROL_DIR="$work/control" /usr/bin/time -f "%e %U %S" -o "$work/time" \
    "$ingesta" import "$file" --ntq "$work/ntq" --files "$work/files" --base "$db" --quiet \
    >/dev/null 2>&1
  status=$?
  set -e
  awk -v st="$status" '{ printf "%.2f %.2f %d\n", $1, $2 + $3, st }' "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

import fart.dat "$work/base.db" >/dev/null
# The price is columns 20 to 26 of the generated lines: every article gets 10 cents more.
awk '{ printf "%s%07d%s\n", substr($0, 1, 19), substr($0, 20, 7) + 10, substr($0, 27) }' \
  "$work/files/fart.dat" >"$work/precios.dat"
cp "$work/precios.dat" "$work/files/fart.dat"
cp "$work/precios.dat" "$work/files/adicional.dat"
cp "$work/ntq/etc/fart.dat.fia" "$work/ntq/etc/adicional.dat.fia"
cp "$work/base.db" "$work/plain.db"
cp "$work/base.db" "$work/adicional.db"

read -r pw pc ps < <(import fart.dat "$work/plain.db")
plain_changed=$(grep -c -- '--> 1 ' "$work/control/fart.log" || true)
read -r aw ac as < <(import adicional.dat "$work/adicional.db")
adicional_changed=$(grep -c -- '--> 1 ' "$work/control/adicional.log" || true)

echo "adicional.dat benchmark: $lines lines of new prices over $lines existing articles"
printf "  plain article file  status %s  wall %6ss  cpu %6ss  (%s changed)\n" "$ps" "$pw" "$pc" "$plain_changed"
printf "  adicional.dat       status %s  wall %6ss  cpu %6ss  (%s changed)\n" "$as" "$aw" "$ac" "$adicional_changed"
printf "  ratio adicional / plain: wall %s  cpu %s   (target: at most 1.5)\n" \
  "$(ratio "$aw" "$pw")" "$(ratio "$ac" "$pc")"
