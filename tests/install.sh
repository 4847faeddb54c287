#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts each program from there.
set -eu
build=$1 src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/Kelm" ] || { echo "missing: bin/Kelm"; exit 1; }
for exe in QIRO QIRO-3.01 QIRO-3.03 QIRO-1.05; do
  [ -x "$prefix/bin/$exe" ] || { echo "missing: bin/$exe"; exit 1; }
  [ -f "$prefix/share/applications/$exe.desktop" ] || { echo "missing: $exe.desktop"; exit 1; }
  bash "$src/tests/smoke.sh" "$prefix/bin/$exe"
done
