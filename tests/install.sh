#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts each program from there.
set -eu
build=$1 src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
strip=1
grep -q '^QIRO_STRIP:BOOL=OFF' "$build/CMakeCache.txt" && strip=0
for exe in Kelm QIRO QIRO-3.01 QIRO-3.03 QIRO-1.05; do
  [ -x "$prefix/bin/$exe" ] || { echo "missing: bin/$exe"; exit 1; }
  if [ $strip = 1 ] && readelf -S --wide "$prefix/bin/$exe" | grep -qE '\.(symtab|debug_info)( |$)'; then
    echo "not stripped: bin/$exe"; exit 1
  fi
  [ "$exe" = Kelm ] && continue
  [ -f "$prefix/share/applications/$exe.desktop" ] || { echo "missing: $exe.desktop"; exit 1; }
  bash "$src/tests/smoke.sh" "$prefix/bin/$exe"
done
