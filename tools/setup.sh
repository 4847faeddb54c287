#!/usr/bin/env bash
# Installs what the build needs (Debian) and configures the build directory.
# Usage: tools/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true

packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-charts-dev
          libgtest-dev libbenchmark-dev fonts-dejavu-core fonts-tlwg-loma-otf locales dpkg-dev
          qt6-translations-l10n clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
