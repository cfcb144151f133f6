#!/usr/bin/env bash
# Configures (once) and builds into build/: the targets named as arguments, or everything.
# The job count is bounded by the cores and by the memory free now (a compiler of this
# program can take over a gigabyte).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
jobs=$(nproc)
free_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
if [ -n "$free_kb" ]; then
  by_memory=$((free_kb / (1536 * 1024)))
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
[ "$jobs" -lt 1 ] && jobs=1
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$jobs" "${targets[@]}"
