#!/usr/bin/env bash
# Builds the Debian package from the build tree, in a folder of its own so
# that tests running beside it are not disturbed, checks that it holds the
# three commands with their manual pages, the manual, the layouts and the
# menu entry, that its dependencies come from dpkg-shlibdeps, and that lintian
# finds no error in it.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/*.deb)"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/Quorvix ./usr/bin/Stampa ./usr/bin/quorvix-db ./usr/share/quorvix/manuale/index.html \
            ./usr/share/quorvix/layouts/ ./usr/share/applications/quorvix.desktop \
            ./usr/share/man/man1/Quorvix.1.gz ./usr/share/man/man1/Stampa.1.gz ./usr/share/man/man1/quorvix-db.1.gz \
            ./usr/share/doc/quorvix/changelog.Debian.gz ./usr/share/doc/quorvix/copyright; do
  grep -qF " $path" <<<"$contents" || { echo "manca nel pacchetto: $path"; exit 1; }
done
dpkg-deb -f "$deb" Package | grep -qx quorvix
# The client library of the server archive comes from the binaries' own needs.
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libpq5 libsqlite3-0 libqt6widgets6 qt6-translations-l10n; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || { echo "manca la dipendenza $dep: $depends"; exit 1; }
done
# Binaries without their debugging symbols.
dpkg-deb -x "$deb" "$out/root"
for program in Quorvix Stampa quorvix-db; do
  file "$out/root/usr/bin/$program" | grep -q ', stripped' || { echo "non ridotto: $program"; exit 1; }
done
# A description beyond its first line.
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || { echo "descrizione vuota"; exit 1; }

status=0
lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
if grep -q '^E: ' "$out/lintian.log"; then
  echo "lintian riporta errori"
  exit 1
fi
[ "$status" -eq 0 ] || { echo "lintian non è riuscito (uscita $status)"; exit 1; }
