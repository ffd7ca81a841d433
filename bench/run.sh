#!/usr/bin/env bash
# Benchmarks of the Windows build under Wine; prints figures, checks nothing.
#
# Batches: command-line runs of 10, 100 and 1000 small files (copy mode). Printed per batch: the
# wall time of the whole run; the time per file above the fixed 200 ms pacing, taken from what
# the run leaves on disk (the spacing of the copies' birth times, so the start, the 500 ms timer,
# the 2 x 1000 ms waits and the close of the program, all noisy under Wine, stay out of it); and
# the peak resident memory of the program's process. The 1000 files run once in one folder and
# once spread over folders of 10: Wine looks a new name up by scanning its folder
# (case-insensitive names on a case-sensitive file system), a cost of the folder, not the batch.
#
# Copy: one 512 MiB file copied by Tailswap, by a program that only calls CopyFileW, and by cp;
# each copy's time is its target's birth-to-last-change span. A copy started within a second of
# the previous copy's sync runs about four times faster than one started later (the page
# cache's writeback state), and Tailswap's copy starts about 1.7 s after its launch (start,
# 500 ms timer, 200 ms wait); so the other two also start theirs 1.7 s after the sync. Each
# tool copies five times, taking turns; the best and the median are printed.
#
# Per file: Tailswap against BareRun, a window that does for each file only what a run must
# (look at the file, show its name, wait 200 ms, CopyFileW, repaint), on 100 and on 1000 files
# in one folder, taking turns (each starts every other turn); each turn's time per file above
# the pacing as above; printed: every turn, the medians and the ratio of the medians.
#
# Start-up: Tailswap without files against BareWindow, a program with Tailswap's manifest that
# makes one window and shows it, nothing else, and BareButton, the same window with one push
# button (what loading the themed controls' library alone costs a start). Each is started by
# ShowTime, which prints the milliseconds from its CreateProcess to a visible top-level window of
# the started process, then closes that window and waits for the program's end. Seven turns by
# default, each turn in another order; printed: every turn, the medians and the ratios of the
# medians to BareWindow's.
#
# Window hide (--hide only): WindowHide.exe shows and hides a window five times, in the sandbox
# (with its window manager) and in a second sandbox without one, taking turns three times;
# printed: each hide in ms, whether the window stayed where it was put, the medians.
#
# Hand-over flood (--hand-over only): a Tailswap started without files is sent, by HandOverFlood,
# the parts of eight hand-overs that never send their last part, each part as full of
# one-character arguments as a message may be; printed per turn: the parts it kept of each, and
# its resident memory before and after, and its peak. With OTHER (another build of Tailswap.exe), the two take
# turns, each starting first in every other turn.
#
# Undo (--undo only): bench/undo.sh, the undo against a bare undo at each size, mode and bin.
#
# Usage: bench/run.sh [--quick | --copy | --per-file [TURNS] | --start [TURNS] | --hide |
#                      --hand-over [TURNS [OTHER]] | --undo]
#   --quick: 10 and 100 files, a 64 MiB file, 3 turns of 100 files per file
#   --copy: only the 512 MiB copy; --per-file: only the turns against BareRun (3 by default)
#   --start: only the start-up turns against BareWindow (7 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The undo against a bare undo: a script of its own (bench/undo.sh tells what it measures).
[ "${1:-}" = "--undo" ] && exec bash bench/undo.sh
bash scripts/build.sh >/dev/null
quick=0; [ "${1:-}" = "--quick" ] && quick=1
copy_only=0; [ "${1:-}" = "--copy" ] && copy_only=1
per_file_only=0; [ "${1:-}" = "--per-file" ] && per_file_only=1
turns=3; [ "$per_file_only" = 1 ] && turns=${2:-3}
hide_only=0; [ "${1:-}" = "--hide" ] && hide_only=1
start_only=0; start_turns=7
[ "${1:-}" = "--start" ] && start_only=1 && start_turns=${2:-7}
flood_only=0; flood_turns=3; other=""
[ "${1:-}" = "--hand-over" ] && flood_only=1 && flood_turns=${2:-3} && other=${3:-}
sandbox="$root/build/bench-sandbox"
work=$(mktemp -d /tmp/tXXX)   # short: 1000 paths must fit one command line (32767 characters)
no_wm="$root/build/bench-sandbox-no-wm"
trap 'bash tests/wine/sandbox.sh down "$sandbox"; bash tests/wine/sandbox.sh down "$no_wm"; rm -rf "$work"' EXIT
bash tests/wine/sandbox.sh up "$sandbox" >/dev/null
# shellcheck disable=SC1091
. "$sandbox/env"
. scripts/wine-prefix.sh

cp build/x64/Tailswap.exe build/x64/BareCopy.exe build/x64/BareRun.exe build/x64/WindowHide.exe \
  build/x64/BareWindow.exe build/x64/BareButton.exe build/x64/ShowTime.exe build/x64/HandOverFlood.exe "$work/"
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

# files N PER_FOLDER: N small files in a new folder, PER_FOLDER to a subfolder; sets BASE and
# ARGS (their Windows paths).
files() {
  local n=$1 per=$2 i dir
  BASE=$(mktemp -d "$work/bXXX")
  ARGS=()
  for i in $(seq -w 1 "$n"); do
    dir="$BASE/$(( 10#$i / per ))"
    mkdir -p "$dir"
    printf 'small file %s\n' "$i" >"$dir/$i.t"
    ARGS+=("$(wine_path "$dir/$i.t")")
  done
}

# The time per file above the pacing, from the birth times of the copies under BASE in the order
# they were made; sets SPACING and MADE.
spacing() {
  MADE=$(find "$BASE" -name '*.Bak' | wc -l)
  SPACING=$(find "$BASE" -name '*.Bak' -exec stat -c '%.9W' {} + | sort -n |
    awk 'NR == 1 { first = $1 } { last = $1; n = NR } END { if (n > 1) printf "%.2f", (last - first) * 1000 / (n - 1) - 200; else print "-" }')
}

# batch LABEL N PER_FOLDER
batch() {
  local label=$1 n=$2 per=$3
  files "$n" "$per"
  measure "$exe" "${ARGS[@]}"
  spacing
  printf '%-24s %9s %10s %18s %10s\n' "$label" "$WALL_MS" "$(( n * 200 ))" "$SPACING" "$PEAK_KB"
  [ "$MADE" -eq "$n" ] || echo "  (only $MADE of $n files were converted)"
  rm -rf "$BASE"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# per_file N TURNS: Tailswap and BareRun on N files each turn, taking turns at starting first.
per_file() {
  local n=$1 turns=$2 turn who t_tail=() t_bare=()
  for turn in $(seq 1 "$turns"); do
    for who in $( ((turn % 2)) && echo tail bare || echo bare tail); do
      files "$n" "$n"
      if [ "$who" = tail ]; then measure "$exe" "${ARGS[@]}"; else measure "$(wine_path "$work/BareRun.exe")" "${ARGS[@]}"; fi
      spacing
      [ "$MADE" -eq "$n" ] || echo "  ($who: only $MADE of $n files were converted)"
      if [ "$who" = tail ]; then t_tail+=("$SPACING"); else t_bare+=("$SPACING"); fi
      rm -rf "$BASE"
    done
  done
  local m_tail m_bare
  m_tail=$(printf '%s\n' "${t_tail[@]}" | median)
  m_bare=$(printf '%s\n' "${t_bare[@]}" | median)
  echo "$n files, ms per file above the pacing: Tailswap ${t_tail[*]} / BareRun ${t_bare[*]}"
  awk -v n="$n" -v t="$m_tail" -v b="$m_bare" -v k="$turns" 'BEGIN {
    printf "%d files, median of %d: Tailswap %.2f ms, BareRun %.2f ms, ratio %.2f\n", n, k, t, b, (b > 0 ? t / b : 0) }'
}

# start_up TURNS: Tailswap, BareWindow and BareButton from their start to their window on the
# screen, each turn in another order (each starts first, second and last in turn).
start_up() {
  local turns=$1 turn who ms order
  local -A times=()
  local orders=("Tailswap BareWindow BareButton" "BareWindow BareButton Tailswap" "BareButton Tailswap BareWindow")
  for turn in $(seq 1 "$turns"); do
    order=${orders[$(( (turn - 1) % 3 ))]}
    for who in $order; do
      ms=$("$WINE64" "$(wine_path "$work/ShowTime.exe")" "$(wine_path "$work/$who.exe")" | tr -d '\r')
      [[ $ms =~ ^[0-9]+$ ]] || { echo "  ($who: $ms)"; continue; }
      times[$who]="${times[$who]:-} $ms"
    done
  done
  local m_tail m_bare m_button
  m_tail=$(printf '%s\n' ${times[Tailswap]} | median)
  m_bare=$(printf '%s\n' ${times[BareWindow]} | median)
  m_button=$(printf '%s\n' ${times[BareButton]} | median)
  echo "start-up, ms to the window on the screen: Tailswap${times[Tailswap]} / BareWindow${times[BareWindow]} / BareButton${times[BareButton]}"
  awk -v t="$m_tail" -v b="$m_bare" -v u="$m_button" -v k="$turns" 'BEGIN {
    printf "start-up, median of %d: Tailswap %d ms, BareWindow %d ms, ratio %.2f; BareButton %d ms, ratio to BareWindow %.2f\n",
      k, t, b, (b > 0 ? t / b : 0), u, (b > 0 ? u / b : 0) }'
}

if [ "$start_only" = 1 ]; then
  start_up "$start_turns"
  exit 0
fi

# rss PID [FIELD]: the resident memory of a process (VmRSS, or FIELD: VmHWM its peak), in MiB;
# wine64 becomes the Windows process.
rss() { awk -v f="${2:-VmRSS}:" '$1 == f { printf "%.0f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }

# flood EXE LABEL: one instance of EXE, flooded, its memory read while the flood waits, then
# closed by the flood.
flood() {
  "$WINE64" "$1" &
  local pid=$! out="$work/flood.out" before after peak
  rm -f "$out"
  sleep 2
  before=$(rss "$pid")
  "$WINE64" "$(wine_path "$work/HandOverFlood.exe")" 8 >"$out" &
  local flooder=$!
  while kill -0 "$flooder" 2>/dev/null && ! grep -qs kept "$out"; do sleep 0.1; done
  after=$(rss "$pid")
  peak=$(rss "$pid" VmHWM)
  wait "$flooder" || true
  wait "$pid" || true
  printf '%-6s %s; resident %s MiB before, %s MiB after, %s MiB at the most\n' "$2" "$(tr -d '\r\n' <"$out")" \
    "$before" "$after" "$peak"
}

if [ "$flood_only" = 1 ]; then
  if [ -n "$other" ]; then
    mkdir -p "$work/other"
    cp "$other" "$work/other/Tailswap.exe"
    cp "$work/Tailswap.INI" "$work/other/"
  fi
  for turn in $(seq 1 "$flood_turns"); do
    if [ -z "$other" ]; then flood "$exe" this
    elif ((turn % 2)); then flood "$exe" this; flood "$(wine_path "$work/other/Tailswap.exe")" other
    else flood "$(wine_path "$work/other/Tailswap.exe")" other; flood "$exe" this
    fi
  done
  exit 0
fi

if [ "$hide_only" = 1 ]; then
  TAILSWAP_SANDBOX_WM=none bash tests/wine/sandbox.sh up "$no_wm" >/dev/null
  with=() without=()
  for turn in 1 2 3; do
    with+=("$(bash tests/wine/sandbox.sh exec "$sandbox" "$(wine_path "$work/WindowHide.exe")")")
    without+=("$(bash tests/wine/sandbox.sh exec "$no_wm" "$(wine_path "$work/WindowHide.exe")")")
  done
  echo "window hide, ms (five a turn): with twm: ${with[*]} / without a window manager: ${without[*]}"
  echo "median hide: with twm $(printf '%s\n' "${with[@]}" | tr ' ' '\n' | grep -E '^[0-9]+$' | median) ms," \
    "without $(printf '%s\n' "${without[@]}" | tr ' ' '\n' | grep -E '^[0-9]+$' | median) ms"
  exit 0
fi

if [ "$copy_only" = 0 ]; then
  start_up 7
  per_file 100 "$turns"
  [ "$quick" = 1 ] || per_file 1000 "$turns"
fi
[ "$per_file_only" = 0 ] || exit 0

if [ "$copy_only" = 0 ]; then
  printf '%-24s %9s %10s %18s %10s\n' batch wall_ms pacing_ms above_pacing_ms/file peak_KiB
  batch "10 files" 10 10000
  batch "100 files" 100 10000
  if [ "$quick" = 0 ]; then
    batch "1000 files, 1 folder" 1000 10000
    batch "1000 files, 10 a folder" 1000 10
  fi
fi

mib=512; [ "$quick" = 1 ] && mib=64
big="$work/big.dat"
head -c $((mib * 1024 * 1024)) /dev/urandom >"$big"
cat "$big" >/dev/null
span_ms() { stat -c '%.9W %.9Z' "$1" | awk '{ printf "%d", ($2 - $1) * 1000 }'; }
best() { sort -n | head -n 1; }
t_tail=(); t_bare=(); t_cp=()
# Each copy starts with no dirty pages left by the one before.
fresh() { rm -f "$work/big.Bak" "$work/bare.Bak" "$work/cp.Bak"; sync; sleep 1; }
copy_tailswap() { fresh; measure "$exe" "$(wine_path "$big")"; t_tail+=("$(span_ms "$work/big.Bak")"); }
# Started as late after the sync as Tailswap's own copy starts after its launch.
catch_up() { sleep 1.7; }
copy_bare() {
  fresh; catch_up; measure "$(wine_path "$work/BareCopy.exe")" "$(wine_path "$big")" "$(wine_path "$work/bare.Bak")"
  t_bare+=("$(span_ms "$work/bare.Bak")")
}
copy_cp() { fresh; catch_up; cp "$big" "$work/cp.Bak"; t_cp+=("$(span_ms "$work/cp.Bak")"); }
for round in 1 2 3 4 5; do
  case $((round % 3)) in
    1) copy_tailswap; copy_bare; copy_cp ;;
    2) copy_bare; copy_cp; copy_tailswap ;;
    0) copy_cp; copy_tailswap; copy_bare ;;
  esac
done
echo "copies (ms): Tailswap ${t_tail[*]} / CopyFileW ${t_bare[*]} / cp ${t_cp[*]}"
echo "median of 5: Tailswap $(printf '%s\n' "${t_tail[@]}" | median) ms, CopyFileW $(printf '%s\n' "${t_bare[@]}" | median) ms, cp $(printf '%s\n' "${t_cp[@]}" | median) ms"
tail_ms=$(printf '%s\n' "${t_tail[@]}" | best)
bare_ms=$(printf '%s\n' "${t_bare[@]}" | best)
cp_ms=$(printf '%s\n' "${t_cp[@]}" | best)
echo "copy of ${mib} MiB (best of 5): Tailswap ${tail_ms} ms, bare CopyFileW ${bare_ms} ms, cp ${cp_ms} ms"
awk -v t="$tail_ms" -v b="$bare_ms" -v c="$cp_ms" 'BEGIN {
  if (b > 0) printf "ratio Tailswap / CopyFileW: %.3f\n", t / b;
  if (c > 0) printf "ratio CopyFileW / cp: %.3f\n", b / c }'
