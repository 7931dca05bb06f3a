#!/usr/bin/env bash
# CPU use of the main program connected to the simulated unit while its
# identity checks run (one "id" exchange every 5 seconds), as a share of one
# core over a measured interval.
#
#   bench/main_cpu.sh [seconds, default 60] [build folder, default build]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-$root/build}"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/unitsim" --paced >"$work/unitsim.out" 2>"$work/unitsim.err" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/unitsim.out" ] && break
  sleep 0.1
done
device="$(head -n 1 "$work/unitsim.out")"
[ -n "$device" ] || { echo "unitsim printed no device" >&2; exit 1; }

mkdir -p "$work/config" "$work/data/svdata"
cat >"$work/config/ZedadaviriDI.conf" <<CONF
[Data]
Utility=Bench
Path=$work/data/
Port=Com1

[Ports]
Com1=$device
CONF

XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$build/bin/Zozizeroza" &
main=$!
pids+=("$main")

# Time on a core of all the program's threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
sleep 3  # start-up and the first check
# The figure means something only while the port is open on the unit's device.
ls -l /proc/"$main"/fd | grep -q -- "-> $device\$" || { echo "the main program has not opened $device" >&2; exit 1; }
start="$(cpu_ns "$main")"
sleep "$seconds"
end="$(cpu_ns "$main")"
awk -v ns=$((end - start)) -v s="$seconds" \
  'BEGIN { printf "main program, %d s connected, identity checks running: cpu %.3f s = %.3f %% of one core\n", s, ns / 1e9, 100 * ns / 1e9 / s }'
