#!/usr/bin/env bash
# Reliability figures: the hostile-name tests, the truncation sweeps, the
# replay of every kept fuzz input, the unit tests built with AddressSanitizer
# and UBSan, and (when clang is installed) each fuzz target run for a while
# under both.
#
#   scripts/reliability.sh            20 seconds per fuzz target, two at a time
#   scripts/reliability.sh 3600       the long run: an hour per target
#   ZZ_FUZZ_RUNS=1000000 scripts/reliability.sh 3600
#                                     each target stops after a million
#                                     executions or the hour, whichever is first
#
# A fuzz finding is left in build-fuzz/findings/<target>/; once fixed, copy
# it to tests/fuzz/regressions/<target>/ so the ordinary tests replay it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZZ_BUILD_DIR:-$root/build}"
fuzzbuild="${ZZ_FUZZ_BUILD_DIR:-$root/build-fuzz}"
sanitizerbuild="${ZZ_SANITIZER_BUILD_DIR:-$root/build-sanitizers}"
seconds="${1:-20}"
jobs=2

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target reliability_names_test reliability_sweep_test reliability_transcript_test \
  fuzz_replay_test >/dev/null

export QT_QPA_PLATFORM=offscreen
# A section that fails is reported and the others still run; the exit status
# says whether any failed.
failed=0
echo "== Hostile names and record-named FIFOs"
"$build/tests/reliability/reliability_names_test" --gtest_brief=1 | grep -E "^names|PASSED|FAILED" || failed=1
echo "== Truncation sweeps"
"$build/tests/reliability/reliability_sweep_test" --gtest_brief=1 | grep -E "^sweep|PASSED|FAILED" || failed=1
"$build/tests/reliability/reliability_transcript_test" --gtest_brief=1 | grep -E "^sweep|PASSED|FAILED" || failed=1
# ZZ_KILL_POINTS=2000 for a long run; ZZ_KILL_SEED=<seed printed> repeats one run's kill moments.
echo "== Kills and a full disk during a download (${ZZ_KILL_POINTS:=100} kill points)"
cmake --build "$build" -j "$jobs" --target reliability_kill_test kill_download >/dev/null
ZZ_KILL_POINTS="$ZZ_KILL_POINTS" ZZ_KILL_SEED="${ZZ_KILL_SEED:-$((RANDOM + 1))}" \
  "$build/tests/reliability/reliability_kill_test" --gtest_brief=1 | grep -E "^kills|PASSED|FAILED" || failed=1
echo "== Serial fault matrix, ${ZZ_FAULT_SEEDS:-5} seeds a fault (ZZ_FAULT_SEEDS)"
cmake --build "$build" -j "$jobs" --target reliability_faultmatrix_test >/dev/null
ZZ_FAULT_SEEDS="${ZZ_FAULT_SEEDS:-5}" "$build/tests/reliability/reliability_faultmatrix_test" --gtest_brief=1 2>/dev/null |
  grep -E "^faultmatrix|FAILED" | awk '{print} /^faultmatrix/ {n+=$3; p+=$5; l+=substr($7,2); h+=$9; u+=$11; c+=$13}
    END {printf "faults: %d scenarios, %d passed (%d lost, %d hung, %d unreported, %d unchecked numbers)\n", n, p, l, h, u, c}' ||
  failed=1
echo "== Replay of seeds and kept fuzz inputs"
"$build/tests/fuzz/fuzz_replay_test" --gtest_brief=1 | grep -E "PASSED|FAILED" || failed=1
echo "== Unit tests under AddressSanitizer and UBSan"
if [ ! -f "$sanitizerbuild/build.ninja" ]; then
  # The sanitizers' instrumentation makes GCC warn where the plain build
  # does not (-Wrestrict in inlined string code): warnings stay warnings here.
  cmake -S "$root" -B "$sanitizerbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZZ_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$sanitizerbuild" -j "$jobs" --target $(grep -l 'LABEL unit' -r "$root/tests" --include=CMakeLists.txt |
  xargs sed -n 's/.*zz_test(NAME \([a-z_]*\) LABEL unit.*/\1/p') >/dev/null
# Qt's own allocations that live until the program ends are not the tests' leaks.
(cd "$sanitizerbuild" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -L unit -j "$jobs" --timeout 600 2>&1 | grep -E "tests passed|tests failed|\(Failed\)|\(Subprocess") || failed=1

if ! command -v clang++ >/dev/null; then
  echo "== Fuzz targets: skipped (clang++ is not installed; scripts/setup.sh --fuzz adds it)"
  exit "$failed"
fi
echo "== Fuzz targets, ${seconds} s each${ZZ_FUZZ_RUNS:+ or ${ZZ_FUZZ_RUNS} executions, whichever comes first}"
if [ ! -f "$fuzzbuild/build.ninja" ]; then
  # clang warns of things gcc does not: its warnings are not the build's errors.
  CXX=clang++ cmake -S "$root" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZZ_FUZZ=ON \
    -DZZ_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-sanitize=vptr" \
    >/dev/null
fi
cmake --build "$fuzzbuild" -j "$jobs" --target fuzz_targets >/dev/null

# One target for the time given; its executions and findings go to
# findings/<target>.result.
fuzz_one() {
  local exe="$1" target="${1##*/fuzz_}"
  local corpus="$fuzzbuild/corpus/$target" findings="$fuzzbuild/findings/$target"
  mkdir -p "$corpus" "$findings"
  for kept in "$root/tests/fuzz/seeds/$target" "$root/tests/fuzz/regressions/$target"; do
    [ -d "$kept" ] && cp -n "$kept"/* "$corpus"/ 2>/dev/null || true
  done
  [ "$target" = capture_file ] && cp -n "$root"/tests/main/harmonics/reference/*.hrm "$corpus"/
  local log="$fuzzbuild/findings/$target.log"
  "$exe" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    ${ZZ_FUZZ_RUNS:+-runs="$ZZ_FUZZ_RUNS"} -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 >"$log" 2>&1 || true
  local executions
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  echo "${executions:-?} $(find "$findings" -type f | wc -l)" >"$fuzzbuild/findings/$target.result"
}

# Some targets write and read back a file at every execution: in memory they
# run several times faster than on disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# The targets run side by side, as many at a time as there are jobs.
targets=()
for exe in "$fuzzbuild"/tests/fuzz/fuzz_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  targets+=("$exe")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$exe" &
done
wait

total_findings=0
printf '%-18s %12s %9s\n' target executions findings
for exe in "${targets[@]}"; do
  target="${exe##*/fuzz_}"
  read -r executions found <"$fuzzbuild/findings/$target.result"
  total_findings=$((total_findings + found))
  printf '%-18s %12s %9s\n' "$target" "$executions" "$found"
done
echo "findings in all: $total_findings"
[ "$total_findings" -eq 0 ] && [ "$failed" -eq 0 ]
