#!/usr/bin/env bash
# Installs what is missing and builds build/x64/Tailswap.exe and build/x86/Tailswap.exe (the
# 32-bit release), each with its Wine tests. build/x64's end-to-end tests run both programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/x64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=ON -DTAILSWAP_X86_EXE="$root/build/x86/Tailswap.exe" --no-warn-unused-cli >/dev/null
cmake --build build/x64 -j"$jobs"

cmake -S . -B build/x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=ON --no-warn-unused-cli >/dev/null
cmake --build build/x86 -j"$jobs" --target Tailswap ui_tests ui_western_tests ui_cp65001_tests
