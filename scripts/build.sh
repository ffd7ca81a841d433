#!/usr/bin/env bash
# Installs what is missing and builds build/x64/Tailswap.exe (what the tests run under wine64)
# and build/x86/Tailswap.exe (the 32-bit release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/x64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=ON --no-warn-unused-cli >/dev/null
cmake --build build/x64 -j"$jobs"

cmake -S . -B build/x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF --no-warn-unused-cli >/dev/null
cmake --build build/x86 -j"$jobs" --target Tailswap
