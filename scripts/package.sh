#!/usr/bin/env bash
# Builds the programs and the Debian package build/zozizeroza_<version>_<arch>.deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh" --programs
cmake --build "$build" --target packaging_files
cd "$build"
cpack -G DEB >/dev/null
ls "$build"/zozizeroza_*.deb
