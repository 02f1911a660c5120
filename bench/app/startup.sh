#!/usr/bin/env bash
# Start-up and memory of `ricochet` beside the minimal SDL program, same build,
# same run. Usage: bench/app/startup.sh [BUILD_DIR] (default build/release).
# With DISPLAY set both open a window; without one the game runs headless and
# the minimal program draws into a software picture. Prints each figure and
# the ratios against the targets (start-up at most 1.35x and under 200 ms,
# peak memory at most 1.2x), the ratios taken pair by pair (the two programs
# run in turn) so a machine whose speed drifts moves both alike.
set -euo pipefail
build="${1:-build/release}"
game="$build/ricochet"
small="$build/minimal_sdl"
[ -x "$game" ] && [ -x "$small" ] || { echo "build $build first (ricochet, minimal_sdl)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -n "${DISPLAY:-}" ]; then
  mode=window
  game_cmd=("$game" --frames 1 --data-dir "$scratch/data" --config "$scratch/config")
  small_cmd=("$small")
else
  mode=headless
  game_cmd=("$game" --headless --frames 1 --data-dir "$scratch/data" --config "$scratch/config")
  small_cmd=("$small" --surface)
fi
echo "mode: $mode"

# Peak resident memory (kB) as /usr/bin/time -v reports it, best of 5.
peak() {
  local best=0 kb
  for _ in 1 2 3 4 5; do
    kb=$(/usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
    [ "$best" -eq 0 ] || [ "$kb" -lt "$best" ] && best=$kb
  done
  echo "$best"
}

if [ -x /usr/bin/time ]; then
  small_kb=$(peak "${small_cmd[@]}")
  game_kb=$(peak "${game_cmd[@]}")
  echo "peak memory: minimal_sdl ${small_kb} kB, ricochet ${game_kb} kB, ratio $(awk "BEGIN {printf \"%.2f\", $game_kb / $small_kb}") (best of 5 each)"
else
  echo "peak memory: /usr/bin/time not installed (apt-get install time); see peak_rss_kb below"
fi

# Time to the first presented frame: the benchmark program spawns each one.
"$build/bench_app" --benchmark_format=console 2>/dev/null | tee "$scratch/out.txt"
small_ms=$(awk '/ColdStart\/minimal_sdl/ {print $2}' "$scratch/out.txt")
game_ms=$(awk '/ColdStart\/ricochet/ {print $2}' "$scratch/out.txt")
echo "first frame: minimal_sdl ${small_ms} ms, ricochet ${game_ms} ms (target < 200 ms)"
paired=$(grep 'ColdStartPaired' "$scratch/out.txt")
start_ratio=$(sed -n 's/.*start_ratio=\([0-9.]*\).*/\1/p' <<< "$paired")
memory_ratio=$(sed -n 's/.*memory_ratio=\([0-9.]*\).*/\1/p' <<< "$paired")
echo "paired: start-up ratio ${start_ratio} (target <= 1.35), peak memory ratio ${memory_ratio} (target <= 1.2)"
