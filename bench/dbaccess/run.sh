#!/usr/bin/env bash
# Builds and runs the dbaccess benchmark (release build in build-bench/): 100,000 article rows
# added and then found, edited and updated, each timed against sqlite3's own .import.
#   bench/dbaccess/run.sh [rows]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
command -v sqlite3 >/dev/null || { echo "run.sh: the sqlite3 program is needed" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target dbaccess_bench
"$build/bin/dbaccess_bench" "${1:-100000}"
