#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
exec "$build/bin/Zozizeroza" "$@"
