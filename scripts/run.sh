#!/usr/bin/env bash
# Installs what is missing, builds, then starts a simulated unit on a
# pseudo-terminal and the main program connected to it as port Com1.
# The demonstration keeps its own settings, data folder and unit under
# build/demo/ (XDG_CONFIG_HOME points there), so the user's own settings are
# never touched. Arguments go to the main program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display is available (DISPLAY and WAYLAND_DISPLAY are unset): the programs need a desktop session." >&2
  echo "Run this from a desktop terminal, or under a virtual display: xvfb-run scripts/run.sh" >&2
  exit 1
fi
# Only the three programs: the tests and benchmarks are built by scripts/test.sh.
"$root/scripts/setup.sh" --programs

demo="$build/demo"
mkdir -p "$demo/config" "$demo/data"
export XDG_CONFIG_HOME="$demo/config"

# ini_set FILE SECTION KEY VALUE [keep]: sets KEY in [SECTION] and keeps every
# other line of the file; with "keep" a value already there stays.
ini_set() {
  local file=$1 section=$2 key=$3 value=$4 keep=${5:-}
  touch "$file"
  awk -v section="[$section]" -v key="$key" -v line="$key=\"$value\"" -v keep="$keep" '
    /^$/ { blanks = blanks "\n"; next }
    /^\[/ { if (inside && !done) { print line; done = 1 } printf "%s", blanks; blanks = ""
             inside = ($0 == section); print; next }
    { printf "%s", blanks; blanks = "" }
    inside && index($0, key "=") == 1 { if (!done) print (keep ? $0 : line); done = 1; next }
    { print }
    END { if (!done) { if (!inside) print section; print line } printf "%s", blanks }
  ' "$file" > "$file.new"
  mv "$file.new" "$file"
}

rm -f "$demo/unitsim.out"
"$build/bin/unitsim" --paced --state "$demo/unit.ini" --link "$demo/unit-port" > "$demo/unitsim.out" &
unit=$!
trap 'kill "$unit" 2>/dev/null || true; wait "$unit" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s "$demo/unitsim.out" ] && break
  sleep 0.1
done
if [ ! -s "$demo/unitsim.out" ]; then
  echo "The simulated unit did not start." >&2
  exit 1
fi

settings="$XDG_CONFIG_HOME/ZedadaviriDI.conf"
ini_set "$settings" Ports Com1 "$demo/unit-port"
ini_set "$settings" Data Port Com1
ini_set "$settings" Data Path "$demo/data/" keep
ini_set "$settings" Data Utility "Demonstration" keep
echo "Simulated unit on $(head -n 1 "$demo/unitsim.out") as Com1; settings in $settings; data in $demo/data/"
"$build/bin/Zozizeroza" "$@"
