#!/usr/bin/env bash
# Times the archiver moving ticket lines spread over the twelve months of 2025 out of a working
# database, and the sqlite3 command-line tool doing the same with ATTACH + INSERT ... SELECT +
# DELETE, one transaction per month. Prints rows/s of both and their ratio.
#   bench/tallyshift/run_bench.sh [build folder (default build)] [rows (default 1000000)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rows=${2:-1000000}
gen=$build/bin/tallyshift_bench_gen
prog=$build/bin/tallyshift
for tool in "$gen" "$prog"; do
  [[ -x $tool ]] || { echo "missing $tool: build the targets tallyshift and tallyshift_bench_gen" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "missing the sqlite3 command-line tool" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog/datos" "$work/cli/S"

echo "generating $rows ticket lines..."
"$gen" "$work/prog/datos/ventas.mdb" "$rows"
cp "$work/prog/datos/ventas.mdb" "$work/cli/ventas.mdb"

# The settings file: value 5 (cattle switch) False, value 76 (days to keep) empty.
settings=$work/prog/tesseltouch.ini
for i in $(seq 0 99); do
  case $i in 5) printf 'False\r\n' ;; 76) printf '\r\n' ;; *) printf '"v%d"\r\n' "$i" ;; esac
done > "$settings"
printf '%s\r\n%s\r\nprocsiosi\r\n\r\nY\r\nbench\r\n9\r\n' "$work/prog/datos/ventas.mdb" "$settings" \
  > "$work/prog/fifo"

# "wall user+sys" of a command, in seconds. The CPU time tells more on a busy machine.
TIMEFORMAT='%R %U %S'
timed() { { time "$@" 2>/dev/null >/dev/null; } 2>&1 | awk '{ print $1, $2 + $3 }'; }

read -r ours ours_cpu < <(timed env -u DISPLAY -u WAYLAND_DISPLAY TALLYSHIFT_HOME="$work/prog" "$prog")

script=$work/cli/move.sql
: > "$script"
for m in $(seq 1 12); do
  from=$(printf '2025-%02d-01' "$m")
  if (( m == 12 )); then to=2026-01-01; else to=$(printf '2025-%02d-01' $((m + 1))); fi
  cat >> "$script" <<SQL
ATTACH '$work/cli/S/2025$(printf %02d "$m").mdb' AS a;
BEGIN;
CREATE TABLE a.tickets AS SELECT * FROM tickets WHERE 0;
INSERT INTO a.tickets SELECT * FROM tickets WHERE d_fecha >= '$from' AND d_fecha < '$to';
DELETE FROM tickets WHERE d_fecha >= '$from' AND d_fecha < '$to';
COMMIT;
DETACH a;
SQL
done
read -r cli cli_cpu < <(timed sqlite3 -init "$script" "$work/cli/ventas.mdb" .quit)

archived=0
for f in "$work"/prog/datos/S/*.mdb; do
  archived=$((archived + $(sqlite3 "$f" 'select count(*) from tickets')))
done
left=$(sqlite3 "$work/prog/datos/ventas.mdb" 'select count(*) from tickets')
echo "tallyshift: archived $archived rows, $left left in the working database"
[[ $archived == "$rows" && $left == 0 ]] || { echo "tallyshift did not move every row" >&2; exit 1; }

awk -v n="$rows" -v ours="$ours" -v cli="$cli" -v ocpu="$ours_cpu" -v ccpu="$cli_cpu" 'BEGIN {
  printf "             %8s %12s %10s %12s\n", "wall s", "rows/s", "CPU s", "rows/CPU s"
  printf "tallyshift   %8.2f %12.0f %10.2f %12.0f\n", ours, n / ours, ocpu, n / ocpu
  printf "sqlite3 CLI  %8.2f %12.0f %10.2f %12.0f\n", cli, n / cli, ccpu, n / ccpu
  printf "ratio        %8.2f %12s %10.2f\n", ours / cli, "", ocpu / ccpu
}'
