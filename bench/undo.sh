#!/usr/bin/env bash
# The undo's benchmark (bench/run.sh --undo runs it); prints figures, checks nothing.
#
# Each case: a batch of N small files in one folder, run by the program from its command line
# (its question answered Yes), with OTHER items in the Recycle Bin deleted from elsewhere and
# made as Wine's shell makes them (a file under $HOME/.local/share/Trash/files, its record
# under info/, the deletion time in local time); then its undo, timed from the Yes to its
# question until the last copy has left the folder (UndoTime.exe). Beside it, from the same
# state made anew by the same batch, BareUndo.exe of the same bitness: one listing of the bin,
# each source restored by its item's restore command, the copies sent to the bin in one
# operation; its own figures split the listing, the restores and the recycling, so that what
# Wine's shell costs per item of the bin shows beside the undo (Windows' shell lists and restores
# without reading the whole bin). The two take turns at going first. Printed per case: every
# turn's figures, the medians with their spread (min-max) and the ratio of the medians. The
# batches are timed too, from the program's start to its end (N x 200 ms of it is the pacing):
# the replace-mode batch of 1,000 files with 0 and 5,000 items is the batch's own figure.
#
# Usage: bench/undo.sh, or with any of (the defaults shown; all of them take hours, mostly the
# batches' pacing):
#   PROGRAMS="x64 x86" FILES="200 1000" OTHERS="0 5000" MODES="replace copy" TURNS=3 bench/undo.sh
#   BATCH_ONLY=1 runs only the batches (no undo), for the batch's figure alone.
#   TAILSWAP_X64=PATH, TAILSWAP_X86=PATH time another build of the program (an older one, side by
#   side); BENCH_TAG=NAME gives the run a sandbox of its own, so that two runs can go at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
programs=${PROGRAMS:-x64 x86}
sizes=${FILES:-200 1000}
others_list=${OTHERS:-0 5000}
modes=${MODES:-replace copy}
turns=${TURNS:-3}
batch_only=${BATCH_ONLY:-0}
if [ -z "${SKIP_BUILD:-}" ]; then
  bash scripts/build.sh >/dev/null
  bash scripts/configure.sh x86 --build BareUndo >/dev/null
fi
sandbox="$root/build/bench-sandbox-undo${BENCH_TAG:-}"
work=$(mktemp -d /tmp/uXXX)   # short: 1000 paths must fit one command line (32767 characters)
trap 'bash tests/wine/sandbox.sh down "$sandbox"; rm -rf "$work"' EXIT
bash tests/wine/sandbox.sh up "$sandbox" >/dev/null
# shellcheck disable=SC1091
. "$sandbox/env"
. scripts/wine-prefix.sh
trash="$HOME/.local/share/Trash"
mkdir -p "$trash/files" "$trash/info"
for p in $programs; do
  mkdir -p "$work/$p"
  other=TAILSWAP_${p^^}
  cp "${!other:-build/$p/Tailswap.exe}" "$work/$p/Tailswap.exe"
  cp "build/$p/BareUndo.exe" "$work/$p/"
done
cp build/x64/UndoTime.exe "$work/"
timer=$(wine_path "$work/UndoTime.exe")

run() { { "$WINE64" "$@" 2>"$work/stderr" || true; } | tr -d '\r'; }

# fresh_bin OTHER: an emptied bin holding OTHER items deleted from another folder.
fresh_bin() {
  local n=$1 i now
  rm -rf "${trash:?}/files" "${trash:?}/info"
  mkdir -p "$trash/files" "$trash/info"
  now=$(date +%Y-%m-%dT%H:%M:%S)
  for ((i = 1; i <= n; i++)); do
    echo other >"$trash/files/other$i.txt"
    printf '[Trash Info]\nPath=/srv/elsewhere/other%d.txt\nDeletionDate=%s\n' "$i" "$now" >"$trash/info/other$i.txt.trashinfo"
  done
}

# prepare PROGRAM MODE N OTHER: N files converted by PROGRAM with OTHER items in the bin; sets
# BATCH_MS, and the lists $work/sources (empty in copy mode) and $work/copies.
prepare() {
  local p=$1 mode=$2 n=$3 other=$4 i dir="$work/f"
  rm -rf "$dir" && mkdir -p "$dir"
  : >"$work/all"
  : >"$work/copies"
  for i in $(seq -w 1 "$n"); do
    printf 'small file %s\n' "$i" >"$dir/$i.t"
    echo "$(wine_path "$dir/$i.t")" >>"$work/all"
    echo "$(wine_path "$dir/$i.Bak")" >>"$work/copies"
  done
  if [ "$mode" = copy ]; then printf '[Option]\r\nCopyType=2\r\n' >"$work/$p/Tailswap.INI"; : >"$work/sources"
  else printf '[Option]\r\nCopyType=1\r\n' >"$work/$p/Tailswap.INI"; cp "$work/all" "$work/sources"; fi
  rm -f "$work/$p/Tailswap.UNDO"
  fresh_bin "$other"
  BATCH_MS=$(run "$timer" batch "$(wine_path "$work/$p/Tailswap.exe")" "$(wine_path "$work/all")")
  local made
  made=$(find "$dir" -name '*.Bak' | wc -l)
  [ "$made" -eq "$n" ] || echo "  ($p $mode $n files, $other others: only $made copies made)"
}

# stats VALUES...: "median (min-max)"
stats() {
  printf '%s\n' "$@" | grep -E '^[0-9]+$' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit } printf "%d (%d-%d)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
median() { printf '%s\n' "$@" | grep -E '^[0-9]+$' | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'; }

echo "times in ms; each figure: median (min-max) of $turns turns"
for p in $programs; do
  for mode in $modes; do
    for n in $sizes; do
      for other in $others_list; do
        tail=() bare=() list=() restore=() recycle=() batches=()
        for turn in $(seq 1 "$turns"); do
          for who in $( ((turn % 2)) && echo tail bare || echo bare tail); do
            [ "$batch_only" = 1 ] && [ "$who" = bare ] && continue
            prepare "$p" "$mode" "$n" "$other"
            batches+=("$BATCH_MS")
            [ "$batch_only" = 1 ] && continue
            if [ "$who" = tail ]; then
              out=$(run "$timer" undo "$(wine_path "$work/$p/Tailswap.exe")" "$(wine_path "$work/copies")")
              [[ $out =~ ^[0-9]+$ ]] || echo "  (Tailswap $p $mode $n/$other: $out)"
              tail+=("$out")
            else
              out=$(run "$(wine_path "$work/$p/BareUndo.exe")" "$(wine_path "$work/sources")" "$(wine_path "$work/copies")")
              read -r total l r c <<<"$out" || true
              [[ $total =~ ^[0-9]+$ ]] || echo "  (BareUndo $p $mode $n/$other: $out)"
              bare+=("$total") list+=("${l:-}") restore+=("${r:-}") recycle+=("${c:-}")
            fi
          done
        done
        label="$p $mode $n files, $other others"
        echo "$label: batch $(stats "${batches[@]}") [${batches[*]}]"
        [ "$batch_only" = 1 ] && continue
        echo "$label: Tailswap undo $(stats "${tail[@]}") [${tail[*]}]; BareUndo $(stats "${bare[@]}") [${bare[*]}]" \
          "(list $(stats "${list[@]}"), restore $(stats "${restore[@]}"), recycle $(stats "${recycle[@]}"))"
        awk -v t="$(median "${tail[@]}")" -v b="$(median "${bare[@]}")" -v l="$label" 'BEGIN {
          printf "%s: ratio of the medians %.2f\n", l, (b > 0 ? t / b : 0) }'
      done
    done
  done
done
