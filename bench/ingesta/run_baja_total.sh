#!/usr/bin/env bash
# The total withdrawal benchmark (release build in build-bench/): BajaTotal on a management
# database of N articles and N/5 keys, beside sqlite3's own "delete from articulo; delete from
# teclas" on a copy of the same file (statement times by .timer, with the same synchronous
# setting as the import's connection).
#   bench/ingesta/run_baja_total.sh [articles]      (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
articles=${1:-100000}
keys=$((articles / 5))
command -v sqlite3 >/dev/null || { echo "run_baja_total.sh: sqlite3 is needed (scripts/setup)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_BENCH=ON \
  -DTESSEL_WITH_QT=OFF >/dev/null
cmake --build "$build" --target ingesta_app ingesta_baja_total_bench >/dev/null

work=$(mktemp -d /tmp/ingesta-baja-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
db=$work/gestion.db
"$build/bin/ingesta" initdb "$db"
sqlite3 "$db" <<SQL
with recursive n(i) as (select 1 union all select i + 1 from n where i < $articles)
insert into articulo (codigo, plu, codi_ident, secc_maqui, codi_sub, codi_Fam, borrado, balenv,
  precio, Euros, PRC3, Caducidad, tara, etq, tipo_iva, codi_pes, imagen, art_cb, art_cbtipo,
  des_plu1, des_plu2, des_plu3, tip_let1, tran_en, tran_el, tran_plu, tran_pluSC10, tran_texto,
  tran_textoel, tran_ep)
select i, i % 9999 + 1, i % 4 + 1, i % 4 + 1, i % 20, i % 50 + 1, 0, 1, 1, (i % 5000) / 100.0,
  2612071530, i % 30, i % 50, 1, 1, 'W', printf('art%06d.jpg', i), printf('84%011d', i), 2,
  printf('ARTICULO %d', i), 'LINEA 2', 'LINEA 3', 1, '', '', '', '', '', '*', '' from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < $keys)
insert into teclas (codi_tec, codi_ident, Tabla, secc_eqp, codigo, plu, secc_maqui, desc_plu,
  prog_tec, borrado, tran_tec, tran_tecSC10)
select i % 200 + 1, i % 4 + 1, i / 200, 0, i * 5, (i * 5) % 9999 + 1, i % 4 + 1,
  printf('ARTICULO %d', i * 5), 'TOUCH', 0, '', '1' from n;
SQL
cp "$db" "$work/ref.db"
cp "$db" "$work/run.db"

# Each run on a file fresh from the page cache's point of view alike: both copies were just written.
ref=$(printf '.timer on\npragma synchronous=normal;\ndelete from articulo;\ndelete from teclas;\n' |
  sqlite3 "$work/ref.db" 2>&1 | awk '/Run Time/ { s += $4 } END { printf "%.1f", s * 1000 }')
read -r ms arts tecs listed left < <("$build/bin/ingesta_baja_total_bench" "$work/run.db")

echo "total withdrawal benchmark: $arts articles, $tecs keys ($listed listed, $left rows left)"
printf "  BajaTotal %8s ms   sqlite3 delete %8s ms   ratio %s   (target: at most 3)\n" \
  "$ms" "$ref" "$(awk -v a="$ms" -v b="$ref" 'BEGIN { printf "%.2f", a / b }')"
