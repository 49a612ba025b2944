#!/usr/bin/env bash
# Fuzzes every target for SECONDS (default 20) at once, each from a copy of its corpus in
# fuzz/corpus/, with libFuzzer, the address and the undefined-behaviour sanitizers (clang).
# Builds build-fuzz first. A crash leaves its input in build-fuzz/findings/<target>/ and
# makes the script exit 1.
#   tools/fuzz.sh 600        # ten minutes each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DHOLDLINE_FUZZ=ON -DHOLDLINE_TESTS=OFF \
  -DHOLDLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs"

status=0
pids=()
names=()
for dir in fuzz/corpus/*/; do
  name=$(basename "$dir")
  work=build-fuzz/findings/$name
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp "$dir"* "$work/corpus/"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" >"$work/log.txt" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/${names[$i]}/log.txt" | grep -o '[0-9]*$' || true)
    echo "fuzz ${names[$i]}: ${seconds} s, ${runs:-?} runs, no crash"
  else
    echo "fuzz ${names[$i]}: CRASH, see build-fuzz/findings/${names[$i]}/" >&2
    tail -40 "build-fuzz/findings/${names[$i]}/log.txt" >&2
    status=1
  fi
done
exit $status
