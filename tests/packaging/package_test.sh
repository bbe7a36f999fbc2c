#!/usr/bin/env bash
# The Debian packages: scripts/package makes them (lintian must report no error), their
# contents and dependencies are checked, then they are installed on this machine, used and
# purged again (dpkg -i, so that a missing dependency fails rather than downloads), also
# when a check fails. The ODBC driver entries are kept in a temporary
# odbcinst.ini (ODBCSYSINI), so the machine's own registration is not touched.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "package_test: installing packages needs root; skipped"
  exit 77
fi
for p in tessel libingesta-dev; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q ' installed$'; then
    echo "package_test: $p is installed on this machine; skipped rather than purge it"
    exit 77
  fi
done
tmp=$(mktemp -d /tmp/tessel-package-XXXXXX)
export DEBIAN_FRONTEND=noninteractive ODBCSYSINI=$tmp/odbc
mkdir -p "$ODBCSYSINI"
: >"$ODBCSYSINI/odbcinst.ini"
installed=()
cleanup() {
  if [ ${#installed[@]} -gt 0 ]; then
    dpkg --purge "${installed[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

mapfile -t debs < <("$source/scripts/package" "$build" "$tmp/debs")
runtime=$(printf '%s\n' "${debs[@]}" | grep '/tessel_')
dev=$(printf '%s\n' "${debs[@]}" | grep '/libingesta-dev_')

echo "== contents"
dpkg-deb -c "$runtime" | awk '{print $6}' >"$tmp/runtime.list"
dpkg-deb -c "$dev" | awk '{print $6}' >"$tmp/dev.list"
for f in ./usr/bin/ingesta ./usr/bin/pictor ./usr/bin/tallyshift ./usr/libexec/tessel/zip \
         ./usr/share/man/man1/ingesta.1.gz ./usr/share/tessel/etc/articulos.dat.fia; do
  grep -qx "$f" "$tmp/runtime.list" || fail "tessel lacks $f"
done
grep -q '^./usr/lib/.*/libingesta\.so\.1\.' "$tmp/runtime.list" || fail "tessel lacks the library"
for f in ./usr/include/ingesta/ingesta_abi.h ./usr/share/man/man3/ingesta.3.gz; do
  grep -qx "$f" "$tmp/dev.list" || fail "libingesta-dev lacks $f"
done
grep -q '/pkgconfig/ingesta\.pc$' "$tmp/dev.list" || fail "libingesta-dev lacks ingesta.pc"
! grep -q '^./usr/bin/zip$' "$tmp/runtime.list" || fail "zip is on the search path"

echo "== every library a binary links comes from a package tessel depends on"
depends=$(dpkg-deb -f "$runtime" Depends | sed 's/ ([^)]*)//g; s/, /\n/g')
dpkg-deb -x "$runtime" "$tmp/x"
for binary in "$tmp"/x/usr/bin/* "$tmp"/x/usr/libexec/tessel/zip "$tmp"/x/usr/lib/*/libingesta.so.1; do
  for lib in $(objdump -p "$binary" | awk '/NEEDED/ {print $2}'); do
    case "$lib" in ld-linux*) lib=libc.so.6 ;; esac  # the dynamic linker comes with libc6
    path=$(ldd "$binary" | awk -v l="$lib" '$1 == l {print $3}')
    [ -n "$path" ] || fail "$binary: $lib not found"
    package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) ||
      package=$(dpkg -S "$path" | head -n 1 | cut -d: -f1)
    grep -qxF "$package" <<<"$depends" || fail "$(basename "$binary") links $lib of $package, not a dependency"
  done
done

echo "== install, use, purge"
installed=(tessel libingesta-dev)
dpkg -i "$runtime" "$dev" >/dev/null
[ "$(/usr/bin/ingesta version)" = 1.0.1 ] || fail "ingesta version"
for page in /usr/share/man/man1/ingesta.1.gz /usr/share/man/man1/pictor.1.gz \
            /usr/share/man/man1/tallyshift.1.gz /usr/share/man/man3/ingesta.3.gz; do
  out=$(MANWIDTH=80 man -l "$page" 2>"$tmp/man.err")
  [ -n "$out" ] && [ ! -s "$tmp/man.err" ] || fail "man -l $page: $(cat "$tmp/man.err")"
done
count() { odbcinst -q -d -n "MySQL ODBC 5.1 Driver" 2>/dev/null | sed -n 's/^UsageCount=//p'; }
[ "$(count)" = 1 ] || fail "the ODBC alias is not registered once (count '$(count)')"
# A second configuration (reinstalling the same version) registers nothing more.
dpkg -i "$runtime" >/dev/null
[ "$(count)" = 1 ] || fail "reinstalling registered the ODBC alias again (count '$(count)')"
dpkg --purge tessel libingesta-dev >/dev/null
installed=()
[ -z "$(count)" ] || fail "the purge left the ODBC alias"
[ ! -e /usr/bin/ingesta ] || fail "the purge left /usr/bin/ingesta"
echo "package_test: ok"
