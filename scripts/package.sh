#!/usr/bin/env bash
# Builds the 32-bit release program and makes build/Tailswap-<version>.zip from it, with the
# readme and the licence, and build/SHA256SUMS beside it. The same commit gives the same bytes
# wherever it is checked out: the zip's entries come in a fixed order, with fixed modes and the
# commit's time (SOURCE_DATE_EPOCH when set). Refuses a package whose parts disagree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# A tree that scripts/build.sh configured keeps its settings (its tests among them).
if [ ! -f build/x86/CMakeCache.txt ]; then
  cmake -S . -B build/x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF --no-warn-unused-cli >/dev/null
fi
cmake --build build/x86 -j"$(nproc)" --target Tailswap >/dev/null
exe=build/x86/Tailswap.exe
version=$(cat build/x86/package/version.txt)
zip=build/Tailswap-$version.zip
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/Tailswap"
cp "$exe" build/x86/package/readme.txt build/x86/package/LICENSE.txt "$stage/Tailswap/"
chmod 644 "$stage/Tailswap/"*
touch -d "@$epoch" "$stage/Tailswap/"*
rm -f "$zip"
# Zip keeps local time: UTC makes it the same everywhere.
(cd "$stage" && TZ=UTC zip -q -X -D "$root/$zip" Tailswap/Tailswap.exe Tailswap/readme.txt Tailswap/LICENSE.txt)
bash scripts/check-release.sh "$exe" "$zip"

(cd build && sha256sum "$(basename "$zip")" > SHA256SUMS)
echo "$zip  $(stat -c %s "$zip") bytes  sha256 $(cut -d' ' -f1 build/SHA256SUMS)"
echo "$exe  $(stat -c %s "$exe") bytes (at most 307,200)  sha256 $(sha256sum "$exe" | cut -d' ' -f1)"
