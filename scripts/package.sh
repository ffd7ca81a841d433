#!/usr/bin/env bash
# Makes build/Tailswap-1.01.zip: the 32-bit release program and a short readme for Windows users.
# Refuses a release that lacks its icon, version resource or manifest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh >/dev/null
exe=build/x86/Tailswap.exe

file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "package: $exe is not a 32-bit GUI program" >&2; exit 1; }
resources=$(wrestool -l "$exe")
for type in 14 16 24; do  # group icon, version, manifest
  grep -q -- "--type=$type " <<<"$resources" || { echo "package: $exe lacks resource type $type" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/Tailswap"
cp "$exe" "$stage/Tailswap/"
cp packaging/readme.txt "$stage/Tailswap/readme.txt"
rm -f build/Tailswap-1.01.zip
(cd "$stage" && zip -q -X -r "$root/build/Tailswap-1.01.zip" Tailswap)
echo "build/Tailswap-1.01.zip"
