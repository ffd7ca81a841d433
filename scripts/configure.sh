#!/usr/bin/env bash
# Configures one build tree with its settings, kept here once for every script that makes one:
#   configure.sh x64|x86|native [--if-new] [-DNAME=VALUE...] [--build TARGET...]
# x64 and x86 are the Windows trees build/x64 and build/x86 (the release), native is the core's
# tree build/native (clang, sanitizers, fuzzers). --if-new leaves a tree that is already
# configured as it is (its settings, its tests among them); --build then builds the targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tree=${1:?usage: configure.sh x64|x86|native [--if-new] [-DNAME=VALUE...] [--build TARGET...]}
shift
case "$tree" in
  x64) args=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON) ;;
  x86) args=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON) ;;
  native) args=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTAILSWAP_FUZZ=ON
                -DFUZZ_SECONDS="${FUZZ_SECONDS:-30}") ;;
  *) echo "configure.sh: unknown tree $tree" >&2; exit 2 ;;
esac
if_new=0 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --if-new) if_new=1 ;;
    --build) shift; targets=("$@"); break ;;
    -D*) args+=("$1") ;;
    *) echo "configure.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
dir=build/$tree
if [ "$if_new" = 0 ] || [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${args[@]}" --no-warn-unused-cli >/dev/null
fi
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
fi
