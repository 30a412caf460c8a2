#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks that it holds the
# installed program, the report runner, the manual, the layouts and the menu entry.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb="$(ls "$out"/*.deb)"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/Quorvix ./usr/bin/Stampa ./usr/share/quorvix/manuale/index.html \
            ./usr/share/quorvix/layouts/ ./usr/share/applications/quorvix.desktop; do
  grep -qF " $path" <<<"$contents" || { echo "manca nel pacchetto: $path"; exit 1; }
done
dpkg-deb -f "$deb" Package | grep -qx quorvix
