#!/usr/bin/env bash
# Makes the release package twice, from two fresh clones of the commit checked out in this tree,
# placed in folders of different names and depths, and fails unless the program, its debug
# information and the zip are the same bytes. Changes not yet committed are not part of it.
# Usage: reproducible.sh SOURCE_TREE WORK_DIR; leaves the first clone's package in WORK_DIR/a.
set -euo pipefail
src=$1 work=$2
commit=$(git -C "$src" rev-parse HEAD)
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
  echo "note: uncommitted changes in $src are not checked, only commit $commit"
unset SOURCE_DATE_EPOCH  # each clone takes the commit's own time

rm -rf "$work"
clones=("$work/a/Tailswap" "$work/second/clone/tailswap-b")
for clone in "${clones[@]}"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-checkout "$src" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  start=$SECONDS
  bash "$clone/scripts/package.sh" >/dev/null
  echo "packaged $clone in $((SECONDS - start)) s"
done

status=0
for file in build/x86/Tailswap.exe build/x86/Tailswap.debug build/Tailswap-*.zip build/SHA256SUMS; do
  sums=()
  for clone in "${clones[@]}"; do
    path=$(cd "$clone" && ls $file)
    sums+=("$(sha256sum "$clone/$path" | cut -d' ' -f1)")
  done
  if [ "${sums[0]}" = "${sums[1]}" ]; then
    echo "same      ${sums[0]}  $path"
  else
    echo "DIFFERENT ${sums[0]} ${sums[1]}  $path"
    status=1
  fi
done
exit $status
