#!/usr/bin/env bash
# Runs every fuzz target for a while and prints the executions of each.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
# Targets: state preset settings news_json news_cache (all by default). Builds build/fuzz first
# (scripts/build.sh --fuzz). The seed corpora in tests/fuzz/corpus/ are read, never written: new
# inputs go to build/fuzz/corpus/<target>/, crashing inputs (and any taking over 10 s) to
# build/fuzz/crashes/. A crash found
# becomes a fixed bug and a seed; the test suite replays the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(state preset settings news_json news_cache)
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2; exit 2; }

bash scripts/build.sh --fuzz >/dev/null

out=build/fuzz
mkdir -p "$out/crashes"
brimlow_fresh_home
export ASAN_OPTIONS="abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

dictionary_for() {
  case "$1" in
    news_json) echo tests/fuzz/json.dict ;;
    *) echo tests/fuzz/xml.dict ;;
  esac
}

total=0
failed=0
printf '%-12s %14s %10s %8s\n' target executions exec/s result
for target in "${targets[@]}"; do
  program="$out/tests/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "no fuzz target $target" >&2; exit 2; }
  mkdir -p "$out/corpus/$target"
  log="$out/fuzz-$target.log"
  status=ok
  "$program" "$out/corpus/$target" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -dict="$(dictionary_for "$target")" -max_len=8192 \
    -artifact_prefix="$out/crashes/$target-" -print_final_stats=1 >"$log" 2>&1 || status=CRASH
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  printf '%-12s %14s %10s %8s\n' "$target" "$runs" "$((runs / (seconds > 0 ? seconds : 1)))" "$status"
  if [ "$status" != ok ]; then
    failed=1
    grep -E "ERROR|check failed|Test unit written" "$log" | head -5 >&2 || true
  fi
done
printf '%-12s %14s\n' total "$total"
exit "$failed"
