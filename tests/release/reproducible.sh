#!/usr/bin/env bash
# The release package of the commit checked out in SOURCE_TREE must come out as the same bytes
# (program, debug information, zip, checksums) wherever it is built: made in a fresh clone, it
# is compared with the tree's own package when scripts/test.sh has just made that one from this
# very commit with nothing tracked changed (TAILSWAP_PACKAGED_COMMIT), otherwise with a second
# fresh clone. The folders compared differ in name and in depth. Uncommitted changes are not
# part of it.
# Usage: reproducible.sh SOURCE_TREE WORK_DIR; leaves the clone's package at WORK_DIR/package.
set -euo pipefail
src=$(cd "$1" && pwd) work=$2
commit=$(git -C "$src" rev-parse HEAD)
clean=0
[ -n "$(git -C "$src" status --porcelain --untracked-files=no)" ] || clean=1
[ "$clean" = 1 ] || echo "note: uncommitted changes in $src are not checked, only commit $commit"
unset SOURCE_DATE_EPOCH  # each package takes the commit's own time

depth() { local p; p=$(realpath -m -- "$1"); p=${p//[^\/]/}; echo ${#p}; }

rm -rf "$work"
mkdir -p "$work"
first="$work/a/Tailswap"
[ "$(basename "$src")" != Tailswap ] || first="$work/a/tailswap-a"
if [ "$clean" = 1 ] && [ "${TAILSWAP_PACKAGED_COMMIT:-}" = "$commit" ]; then
  trees=("$first" "$src")
else
  trees=("$first" "$work/second/clone/tailswap-b")
fi
[ "$(basename "${trees[0]}")" != "$(basename "${trees[1]}")" ] || { echo "FAIL: both folders are named $(basename "$first")"; exit 1; }
[ "$(depth "${trees[0]}")" != "$(depth "${trees[1]}")" ] || { echo "FAIL: both folders are at depth $(depth "$first")"; exit 1; }

for tree in "${trees[@]}"; do
  if [ "$tree" = "$src" ]; then
    echo "compared with the package scripts/test.sh made in $src"
    continue
  fi
  mkdir -p "$(dirname "$tree")"
  git clone -q --no-checkout "$src" "$tree"
  git -C "$tree" checkout -q --detach "$commit"
  start=$SECONDS
  bash "$tree/scripts/package.sh" >/dev/null
  echo "packaged $tree in $((SECONDS - start)) s"
done
ln -sfn "$first" "$work/package"

version=$(cat "$first/build/x86/package/version.txt")
status=0
for file in build/x86/Tailswap.exe build/x86/Tailswap.debug "build/Tailswap-$version.zip" build/SHA256SUMS; do
  sums=()
  for tree in "${trees[@]}"; do
    sums+=("$(sha256sum "$tree/$file" | cut -d' ' -f1)")
  done
  if [ "${sums[0]}" = "${sums[1]}" ]; then
    echo "same      ${sums[0]}  $file"
  else
    echo "DIFFERENT ${sums[0]} ${sums[1]}  $file"
    status=1
  fi
done
exit $status
