#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks what it holds.
# Usage: tools/package.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/qiro_*.deb | head -n 1)
list=$(dpkg-deb -c "$deb")
for exe in QIRO QIRO-3.01 QIRO-3.03 QIRO-1.05 Kelm; do
  grep -q "/bin/$exe\$" <<<"$list" || { echo "package lacks bin/$exe"; exit 1; }
done
# The fonts the Thai, Greek and Cyrillic texts need, and Qt's own translations.
recommends=$(dpkg-deb -f "$deb" Recommends)
for pkg in fonts-dejavu-core fonts-tlwg-loma-otf qt6-translations-l10n; do
  grep -qw -- "$pkg" <<<"$recommends" || { echo "package does not recommend $pkg"; exit 1; }
done
# Stripped programs, unless the tree was configured to keep their symbols.
if ! grep -q '^QIRO_STRIP:BOOL=OFF' "$build/CMakeCache.txt"; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  for exe in QIRO QIRO-3.01 QIRO-3.03 QIRO-1.05 Kelm; do
    if readelf -S --wide "$unpacked/usr/bin/$exe" | grep -qE '\.(symtab|debug_info)( |$)'; then
      echo "package holds an unstripped bin/$exe"; exit 1
    fi
  done
fi
echo "package: $deb ($(du -h "$deb" | cut -f1))"
