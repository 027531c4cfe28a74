#!/usr/bin/env bash
# Runs every fuzz target of a ZK_FUZZ build for a bounded time, side by side.
# New inputs go to a scratch folder of the build, never into the committed
# corpus; crashes are written to BUILD/fuzz-artifacts/<target>/ and fail the run.
# Usage: fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
set -uo pipefail
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
targets=(scene_reader replay remote_records date_text)

pids=()
for t in "${targets[@]}"; do
  work="$build/fuzz-work/$t"
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$work" "$artifacts"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" "$work" "$here/corpus/$t" \
    >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=clean; else status="CRASHED (see $build/fuzz-$t.log)"; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' | tail -1)
  crashes=$(find "$build/fuzz-artifacts/$t" -type f | wc -l)
  echo "fuzz $t: ${runs:-?} inputs in ${seconds} s, $crashes crash files in $build/fuzz-artifacts/$t: $status"
done
exit $failed
