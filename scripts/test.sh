#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
cd "$build"
# Most tests spend their time waiting on serial time-outs, not on a core.
exec ctest --output-on-failure --no-tests=error -j "$(( $(nproc) * 2 ))" "$@"
