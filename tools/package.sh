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
echo "package: $deb"
