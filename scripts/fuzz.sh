#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS: runs each fuzzer of the core for SECONDS. A crash leaves its input in
# build/native/tests/fuzz/work_NAME/; keep it in tests/fuzz/corpus/NAME/ once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
bash scripts/deps.sh
cmake -S . -B build/native -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTAILSWAP_FUZZ=ON \
  -DFUZZ_SECONDS="$seconds" >/dev/null
cmake --build build/native -j"$(nproc)"
cd build/native
ctest -R '^fuzz\.' --output-on-failure
