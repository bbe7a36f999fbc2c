#!/usr/bin/env bash
# The installed tree: installs the built tree into a temporary folder (DESTDIR, prefix /usr),
# checks where every piece lands, builds the C example against the installed header and
# library through pkg-config, runs it and the Python example on a real import with the shipped
# layout, and runs the installed programs. Nothing is written outside the temporary folder.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d /tmp/tessel-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
libdir=$(cd "$usr" && ls -d lib/*/libingesta.so.1 | xargs dirname)

echo "== layout"
for f in bin/ingesta bin/pictor bin/tallyshift libexec/tessel/zip \
         "$libdir"/libingesta.so.1 include/ingesta/ingesta_abi.h include/ingesta/ingesta_dispid.h \
         "$libdir"/pkgconfig/ingesta.pc "$libdir"/cmake/ingesta/ingestaConfig.cmake \
         share/tessel/etc/articulos.dat.fia share/tessel/etc/fart.dat.fia share/tessel/pictor/cfgconvert.cfg \
         share/man/man1/ingesta.1.gz share/man/man1/pictor.1.gz share/man/man1/tallyshift.1.gz \
         share/man/man3/ingesta.3.gz; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
[ ! -e "$usr/bin/zip" ] || fail "zip is on the search path"
soname=$(objdump -p "$usr/$libdir/libingesta.so.1" | awk '/SONAME/ {print $2}')
[ "$soname" = libingesta.so.1 ] || fail "soname is '$soname'"
[ "$(readlink "$usr/$libdir/libingesta.so")" = libingesta.so.1 ] || fail "no development link"

echo "== the headers alone, the C one as C and as C++"
for compiler in "cc -x c -std=c99" "c++ -x c++ -std=c++17"; do
  echo '#include <ingesta/ingesta_abi.h>' |
    $compiler -Wall -Wextra -Werror -pedantic -fsyntax-only -I"$usr/include" - ||
    fail "the header does not compile with $compiler"
done
echo '#include <ingesta/control_import_qv.h>' |
  c++ -x c++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$usr/include" - ||
  fail "control_import_qv.h does not compile alone"

echo "== every function of the library is declared and documented in the header"
header=$(cat "$usr"/include/ingesta/ingesta_abi.h)
for symbol in $(nm -D --defined-only "$usr/$libdir/libingesta.so.1" | awk '$3 ~ /^ingesta_/ {print $3}'); do
  grep -q "INGESTA_EXPORT [^(]*\b$symbol(" <<<"$header" || fail "$symbol is not declared"
  # The declaration follows the end of its comment.
  awk -v s="$symbol(" 'index($0, s) && /INGESTA_EXPORT/ {exit !(prev ~ /\*\/ *$/)} {prev = $0}' \
    <<<"$header" || fail "$symbol has no comment"
  zcat "$usr/share/man/man3/ingesta.3.gz" | grep -q "$symbol" || fail "$symbol missing in ingesta(3)"
done
# Every member of the header in the table of ingesta(3), with the same identifier.
sed -n 's/^ *INGESTA_DISPID_\([A-Za-z0-9_]*\) = \(0x[0-9A-Fa-f]*\).*/\1 \2/p' \
  "$usr/include/ingesta/ingesta_dispid.h" >"$tmp/members"
[ "$(wc -l <"$tmp/members")" -ge 30 ] || fail "the header lists $(wc -l <"$tmp/members") members"
while read -r member id; do
  zcat "$usr/share/man/man3/ingesta.3.gz" | grep -q "^$member	$id	" ||
    fail "$member ($id) missing in ingesta(3)"
done <"$tmp/members"

echo "== the programs"
export LD_LIBRARY_PATH=$usr/$libdir
export XDG_DATA_HOME=$tmp/data HOME=$tmp/home
unset INGESTA_CONTROL_DIR PICTOR_HOME TALLYSHIFT_HOME DISPLAY WAYLAND_DISPLAY
[ "$("$usr/bin/ingesta" version)" = "$(sed -n 's/^Version: //p' "$usr/$libdir/pkgconfig/ingesta.pc")" ] ||
  fail "ingesta version"
"$usr/bin/pictor" --help | grep -q '^Usage: pictor' || fail "pictor --help"
"$usr/bin/tallyshift" --help | grep -q '^Usage: tallyshift' || fail "tallyshift --help"
# Installed, tallyshift works in the user's folder: there it finds no hand-off file.
set +e
"$usr/bin/tallyshift" 2>"$tmp/tallyshift.err"
status=$?
set -e
[ "$status" = 1 ] && grep -q "executed by TesselQV" "$tmp/tallyshift.err" || fail "tallyshift without fifo"
[ -d "$tmp/data/tessel/tallyshift" ] || fail "tallyshift's folder not in XDG_DATA_HOME"

echo "== the examples on a real import"
export PKG_CONFIG_PATH=$usr/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root
cc -std=c99 -Wall -Wextra -Werror "$source/examples/host.c" \
  $(pkg-config --cflags --libs ingesta) -o "$tmp/host"
run_import() {  # name, then the host command
  local name=$1 work=$tmp/$1
  shift
  mkdir -p "$work/ntq/etc" "$work/files"
  cp "$usr/share/tessel/etc/articulos.dat.fia" "$work/ntq/etc/"
  cp "$source/tests/install/articulos.dat" "$work/files/"
  "$usr/bin/ingesta" initdb "$work/gestion.db" >/dev/null
  for s in 1 2 3 4; do
    sqlite3 "$work/gestion.db" "insert into seccion (codi_ident, secc_maqui, borrado) values ($s, $s, 0)"
  done
  "$@" "$work/ntq" "$work/files" "$work/gestion.db" articulos.dat >"$work/out" ||
    { cat "$work/out" >&2; fail "$name: the import failed"; }
  grep -qx "status 0" "$work/out" || fail "$name: no status line"
  grep -q "^progress " "$work/out" || fail "$name: the yield callback never ran"
  [ "$(sqlite3 "$work/gestion.db" 'select count(*) from articulo')" -gt 0 ] ||
    fail "$name: no article imported"
  # The result file lands in the control folder of the installed library.
  ls "$tmp"/data/tessel/ingesta/*.log >/dev/null 2>&1 || fail "$name: no result file in the user's folder"
  rm -f "$tmp"/data/tessel/ingesta/*.log
}
run_import c "$tmp/host"
# The same host through the CMake package files.
cmake -S "$source/examples" -B "$tmp/example" -G Ninja -DCMAKE_PREFIX_PATH="$usr" >/dev/null
cmake --build "$tmp/example" >/dev/null
run_import cmake "$tmp/example/host"
run_import python python3 "$source/examples/host.py"
if find "$usr" -newer "$tmp/host" -type f | grep -q .; then
  fail "a program wrote into the installation: $(find "$usr" -newer "$tmp/host" -type f)"
fi
echo "install_test: ok"
