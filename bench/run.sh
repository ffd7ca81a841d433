#!/usr/bin/env bash
# Benchmarks of the Windows build under Wine; prints figures, checks nothing.
#  - command-line batches of 10, 100 and 1000 small files (copy mode): wall time, the time per
#    file above the fixed pacing (200 ms a file; the 500 ms start, the 2 x 1000 ms waits and the
#    start and close of the program are taken out through a run on one missing path), and the
#    peak resident memory of the program's process;
#  - one 512 MiB file copied by Tailswap, by a program that only calls CopyFileA, and by cp.
# Usage: bench/run.sh [--quick]   (--quick: 10 and 100 files, a 64 MiB file)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh >/dev/null
quick=0; [ "${1:-}" = "--quick" ] && quick=1
sandbox="$root/build/bench-sandbox"
work=$(mktemp -d /tmp/tsb.XXXX)   # short: 1000 paths must fit one command line
trap 'bash tests/wine/sandbox.sh down "$sandbox"; rm -rf "$work"' EXIT
bash tests/wine/sandbox.sh up "$sandbox" >/dev/null
# shellcheck disable=SC1091
. "$sandbox/env"
. scripts/wine-prefix.sh

cp build/x64/Tailswap.exe build/x64/BareCopy.exe "$work/"
printf '[Option]\r\nCopyType=2\r\n' >"$work/Tailswap.INI"
exe=$(wine_path "$work/Tailswap.exe")

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Runs a Windows program to its end; sets WALL_MS and PEAK_KB (VmHWM of its process: wine64
# becomes the Windows process, so the pid stays the same).
measure() {
  local start peak=0 hwm
  start=$(now_ms)
  "$WINE64" "$@" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    sleep 0.05
  done
  wait "$pid" || true
  WALL_MS=$(( $(now_ms) - start ))
  PEAK_KB=$peak
}

# Start, 500 ms timer, the two 1000 ms waits and the close, without any file: best of 3.
base_ms=999999
for _ in 1 2 3; do
  measure "$exe" "$(wine_path "$work/missing.txt")"
  [ "$WALL_MS" -lt "$base_ms" ] && base_ms=$WALL_MS
done
echo "baseline (one missing path): ${base_ms} ms, peak ${PEAK_KB} KiB"

sizes="10 100 1000"; [ "$quick" = 1 ] && sizes="10 100"
printf '%-8s %10s %12s %16s %12s\n' files wall_ms pacing_ms overhead_ms/file peak_KiB
for n in $sizes; do
  dir="$work/b$n"; mkdir -p "$dir"
  args=()
  for i in $(seq -w 1 "$n"); do
    printf 'small file %s\n' "$i" >"$dir/$i.txt"
    args+=("$(wine_path "$dir/$i.txt")")
  done
  measure "$exe" "${args[@]}"
  pacing=$(( n * 200 ))
  overhead=$(awk -v w="$WALL_MS" -v b="$base_ms" -v p="$pacing" -v n="$n" 'BEGIN { printf "%.2f", (w - b - p) / n }')
  printf '%-8s %10s %12s %16s %12s\n' "$n" "$WALL_MS" "$pacing" "$overhead" "$PEAK_KB"
  [ "$(ls "$dir"/*.Bak | wc -l)" -eq "$n" ] || echo "  (not every file was converted)"
done

mib=512; [ "$quick" = 1 ] && mib=64
big="$work/big.dat"
head -c $((mib * 1024 * 1024)) /dev/urandom >"$big"
cat "$big" >/dev/null
best() { sort -n | head -n 1; }
t_tail=(); t_bare=(); t_cp=()
for _ in 1 2 3; do
  rm -f "$work/big.Bak"
  measure "$exe" "$(wine_path "$big")"; t_tail+=($(( WALL_MS - base_ms - 200 )))
  rm -f "$work/bare.Bak"
  bare_base=999999
  for _ in 1 2 3; do
    measure "$(wine_path "$work/BareCopy.exe")" "$(wine_path "$work/missing.txt")" "$(wine_path "$work/none.Bak")"
    [ "$WALL_MS" -lt "$bare_base" ] && bare_base=$WALL_MS
  done
  measure "$(wine_path "$work/BareCopy.exe")" "$(wine_path "$big")" "$(wine_path "$work/bare.Bak")"
  t_bare+=($(( WALL_MS - bare_base )))
  rm -f "$work/cp.Bak"
  s=$(now_ms); cp "$big" "$work/cp.Bak"; t_cp+=($(( $(now_ms) - s )))
done
tail_ms=$(printf '%s\n' "${t_tail[@]}" | best)
bare_ms=$(printf '%s\n' "${t_bare[@]}" | best)
cp_ms=$(printf '%s\n' "${t_cp[@]}" | best)
echo "copy of ${mib} MiB (best of 3): Tailswap ${tail_ms} ms above pacing, bare CopyFileA ${bare_ms} ms, cp ${cp_ms} ms"
awk -v t="$tail_ms" -v b="$bare_ms" -v c="$cp_ms" 'BEGIN {
  if (b > 0) printf "ratio Tailswap / CopyFileA: %.3f\n", t / b;
  if (c > 0) printf "ratio CopyFileA / cp: %.3f\n", b / c }'
