#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SECONDS SEED_CORPUS WORK_DIR
# New inputs go to WORK_DIR, never into the kept corpus; a crash leaves its input there.
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=$3 work=$4
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus" "$seeds"
