#!/usr/bin/env bash
# A throw-away Windows world for running Tailswap under Wine: its own Xvfb display with a window
# manager, Wine prefix, HOME (with an XDG trash, so the shell's Recycle Bin is real and undoable)
# and a persistent wineserver, so that each program start costs a fraction of a second instead
# of several.
#
#   sandbox.sh up DIR        create and start everything under DIR, write DIR/env
#   sandbox.sh exec DIR CMD  run CMD (a Windows program and its arguments) inside it (or inside
#                            $TAILSWAP_SANDBOX_DIR where that is set); with TAILSWAP_NEEDS_WINE32
#                            set, exit 77 (skipped) where this Wine cannot run 32-bit programs
#   sandbox.sh shell DIR CMD run a Unix command with the sandbox's environment
#   sandbox.sh down DIR      stop what 'up' started (by pid) and remove DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wine-prefix.sh
. "$here/../../scripts/wine-prefix.sh"
wine_tools

cmd=${1:?usage: sandbox.sh up|exec|shell|down DIR ...}
dir=${2:?sandbox folder missing}
shift 2

start_xvfb() {
  # -displayfd picks a free display number and tells us which one.
  local fifo="$dir/displayfd"
  rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  local num
  read -r -t 30 num <"$fifo"
  rm -f "$fifo"
  echo ":$num"
}

# Wine waits for the window manager to mark a hidden window withdrawn, up to 2 s on every hide
# when there is none. twm marks it at once; told to keep the positions that programs ask for and
# to draw no title and no border (twmrc), it changes nothing else that a test sees. It runs in
# the C locale, where its fonts exist. TAILSWAP_SANDBOX_WM=none leaves it out (for measuring).
start_wm() {
  [ "${TAILSWAP_SANDBOX_WM:-twm}" != none ] || return 0
  DISPLAY=$1 LANG=C LC_ALL=C twm -f "$here/twmrc" >"$dir/wm.log" 2>&1 </dev/null &
  echo $! >"$dir/wm.pid"
}

write_env() {
  cat >"$dir/env" <<EOT
export HOME='$dir/home'
export WINEPREFIX='$dir/prefix'
export DISPLAY='$1'
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
export WINE64='$WINE64' WINESERVER='$WINESERVER'
export XDG_RUNTIME_DIR='$dir/run'
export TAILSWAP_SANDBOX='$dir'
export TAILSWAP_WINE32_PROBLEM='$2'
EOT
}

# A test that was killed may leave a mount of its own (a read-only bind, a small tmpfs) inside the
# sandbox: released, deepest first, before the sandbox is removed, so that the removal neither
# fails on it nor reaches through it.
release_mounts() {
  awk -v top="$dir/" 'index($2, top) == 1 { print $2 }' /proc/mounts | sort -r | while read -r point; do
    umount -l "$point" 2>/dev/null || true
  done
}

case "$cmd" in
  up)
    release_mounts; rm -rf "$dir"; mkdir -p "$dir/home/.local/share/Trash/files" "$dir/home/.local/share/Trash/info" "$dir/run"
    chmod 700 "$dir/run"
    display=$(start_xvfb)
    start_wm "$display"
    # A prefix made while 32-bit Wine runs holds the 32-bit system (syswow64) through which wine64
    # starts 32-bit programs; where it cannot run, 'exec' skips the tests that need it.
    write_env "$display" "$(wine32_problem)"
    # shellcheck disable=SC1091
    . "$dir/env"
    wine_prepare_prefix "$dir/wineboot.log"
    "$WINESERVER" -p >/dev/null 2>&1 </dev/null
    # Wine's services and the desktop process start with the first program that needs them and
    # keep its standard handles: start them here, or they hold a test's output pipe open and
    # ctest waits for it until the timeout.
    "$WINE64" wineboot >/dev/null 2>&1 </dev/null || true
    "$WINE64" rundll32.exe user32.dll,MessageBeep >/dev/null 2>&1 </dev/null || true
    echo "sandbox up: $dir display $display"
    [ -z "$TAILSWAP_WINE32_PROBLEM" ] || echo "sandbox: 32-bit Wine unavailable: $TAILSWAP_WINE32_PROBLEM"
    ;;
  exec)
    # A test of a tree with two sandboxes names the one it runs in.
    dir=${TAILSWAP_SANDBOX_DIR:-$dir}
    # shellcheck disable=SC1091
    . "$dir/env"
    if [ -n "${TAILSWAP_NEEDS_WINE32:-}" ] && [ -n "$TAILSWAP_WINE32_PROBLEM" ]; then
      echo "skipped: 32-bit Wine unavailable: $TAILSWAP_WINE32_PROBLEM" >&2
      exit 77
    fi
    # A test may run on another ANSI code page, which Wine takes from the locale.
    if [ -n "${TAILSWAP_WINE_LANG:-}" ]; then export LANG=$TAILSWAP_WINE_LANG LC_ALL=$TAILSWAP_WINE_LANG; fi
    # ... or at another DPI, which a Wine process reads from the prefix once, when it starts. The
    # value goes again afterwards (96, the default), so that the next program starts as usual.
    if [ -n "${TAILSWAP_LOGPIXELS:-}" ]; then
      set_logpixels() {
        "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 </dev/null
      }
      set_logpixels "$TAILSWAP_LOGPIXELS" || { echo "sandbox: cannot set LogPixels" >&2; exit 1; }
      trap 'set_logpixels 96' EXIT
    fi
    # Under load a Windows program has, rarely, ended within a fraction of a second without
    # writing a line (seen once in about 460 runs: status and output gone, the test never ran).
    # Such a start is tried once more, and says so; a program that ran and failed is never
    # run again.
    # On a terminal (the dialog relay's test) the program keeps it.
    if [ -t 1 ] && [ -z "${TAILSWAP_LOGPIXELS:-}" ]; then exec "$WINE64" "$@"; fi
    out="$dir/exec.$$.out"
    for attempt in 1 2; do
      started=$SECONDS
      set +e
      "$WINE64" "$@" 2>&1 | tee "$out"
      status=${PIPESTATUS[0]}
      set -e
      if [ "$status" -eq 0 ] || [ -s "$out" ] || [ $((SECONDS - started)) -gt 2 ] || [ "$attempt" = 2 ]; then
        break
      fi
      echo "sandbox: the program ended at once (status $status) without writing anything; starting it once more"
    done
    rm -f "$out"
    exit "$status"
    ;;
  shell)
    # shellcheck disable=SC1091
    . "$dir/env"
    exec "$@"
    ;;
  down)
    if [ -f "$dir/env" ]; then
      # shellcheck disable=SC1091
      . "$dir/env"
      "$WINESERVER" -k 2>/dev/null || true
    fi
    if [ -f "$dir/wm.pid" ]; then kill "$(cat "$dir/wm.pid")" 2>/dev/null || true; fi
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
    release_mounts; rm -rf "$dir"
    ;;
  *) echo "sandbox.sh: unknown command $cmd" >&2; exit 2 ;;
esac
