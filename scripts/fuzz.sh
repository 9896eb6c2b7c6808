#!/usr/bin/env bash
# Runs every libFuzzer harness built in BUILD for SECONDS each: the committed seeds in
# fuzz/corpus/<harness>/ with the harness's dictionary; new inputs collect in BUILD/corpus/<harness>/
# and anything found lands in BUILD/findings/ (a crash input to mend, then commit to the seeds).
# Extra arguments go to every harness (for example -jobs=8 -workers=8).
set -euo pipefail
build=${1:?usage: fuzz.sh BUILD SECONDS [libFuzzer flags...]}
seconds=${2:?usage: fuzz.sh BUILD SECONDS [libFuzzer flags...]}
shift 2
cd "$(dirname "$0")/.."
mkdir -p "$build/findings"
status=0
for seeds in fuzz/corpus/*/; do
  harness=$(basename "$seeds")
  mkdir -p "$build/corpus/$harness"
  echo "== fuzz_$harness for ${seconds}s"
  # Level files and sim outputs may be long; the rest are small.
  case "$harness" in
    level_loader) max_len=65536 ;;
    replay_reader) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  "$build/fuzz_$harness" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/$harness.dict" -artifact_prefix="$build/findings/$harness-" -print_final_stats=1 "$@" \
    "$build/corpus/$harness" "$seeds" || status=1
done
exit $status
