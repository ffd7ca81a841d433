#!/usr/bin/env bash
# Installs what is missing, builds both Windows targets and the native core, and runs every
# test: the core's unit tests (ASan/UBSan), its fuzzers (FUZZ_SECONDS each, 30 by default) and
# both Windows builds under Wine. Ends with one line: N passed, M failed, K skipped (the 32-bit
# tests, where this machine cannot run 32-bit Wine).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh || { echo "build failed"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }
# The release package is built and checked (icon, version, manifest) on every run.
bash scripts/package.sh || { echo "packaging failed"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }

cmake -S . -B build/native -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTAILSWAP_FUZZ=ON \
  -DFUZZ_SECONDS="${FUZZ_SECONDS:-30}" >/dev/null &&
  cmake --build build/native -j"$(nproc)" || { echo "native build failed"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }

passed=0
failed=0
skipped=0
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure 2>&1) | tee "$log"
  # "100% tests passed, 0 tests failed out of 23"; ctest counts a skipped test as passed and
  # lists it under "The following tests did not run:" as "(Skipped)".
  local line total fails skips
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
  else
    fails=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log")
    passed=$((passed + total - fails - skips))
    failed=$((failed + fails))
    skipped=$((skipped + skips))
  fi
  rm -f "$log"
}

run_ctest build/native
run_ctest build/x64
run_ctest build/x86

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
