#!/usr/bin/env bash
# Installs what the programs and their tests need on Debian 12, then builds.
# With --fuzz it also installs what the fuzz targets need; with --programs it
# builds only the three programs (what the demonstration runs), not the tests
# and benchmarks.
# Quiet and quick when everything is already there.
set -euo pipefail

fuzz=""
targets=()
for arg in "$@"; do
  case "$arg" in
    --fuzz) fuzz=1 ;;
    --programs) targets=(--target Zozizeroza Dezezerezi unitsim) ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
  libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  python3-openpyxl poppler-utils
  libqcustomplot-dev
  fonts-dejavu-core fonts-liberation
  librsvg2-bin lintian
  libpq-dev postgresql
)

# The fuzz targets of scripts/reliability.sh need clang and libFuzzer; the
# ordinary build does not.
if [ -n "$fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  echo "Configuring the build in $build; the first build takes a few minutes."
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
