#!/usr/bin/env bash
# Runs Tailswap on FILE... under Wine with the Japanese ANSI code page, installing and building
# what is missing. Without FILE it opens the window and waits until it is closed.
# Where no display is set it runs on its own Xvfb and relays every dialog to this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# deps.sh may make the ja_JP.UTF-8 locale just now, and a process that looked for locales before
# they existed (this shell, at its start) does not see them later: the rest runs in a new shell
# started in that locale.
if [ "${TAILSWAP_RUN_PREPARED:-}" != 1 ]; then
  bash "$root/scripts/deps.sh" >&2
  # Only what runs here: the program and the dialog relay, not the test programs.
  bash "$root/scripts/configure.sh" x64 --if-new --build Tailswap DialogRelay >&2
  exec env TAILSWAP_RUN_PREPARED=1 LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash "$0" "$@"
fi
# shellcheck source=wine-prefix.sh
. "$root/scripts/wine-prefix.sh"
wine_tools

export WINEPREFIX=${WINEPREFIX:-$HOME/.local/share/tailswap/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
# Without this folder Wine deletes for good instead of moving to the Recycle Bin.
mkdir -p "$HOME/.local/share/Trash/files" "$HOME/.local/share/Trash/info"

# The program takes only arguments containing "\": hand it Windows paths.
args=()
for f in "$@"; do args+=("$(wine_path "$f")"); done

xvfb_pid=""
cleanup() {
  # Wine's helpers of this prefix were started on our display: end them with it.
  if [ -n "$xvfb_pid" ]; then
    "$WINESERVER" -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 num <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$num"
  headless=1
else
  headless=0
fi

wine_prepare_prefix "$WINEPREFIX.log"
exe=$(wine_path "$root/build/x64/Tailswap.exe")
if [ "$headless" = 1 ]; then
  relay_opts=()
  [ -t 0 ] || relay_opts+=(--no-terminal)
  echo "no display: Tailswap runs on its own Xvfb ($DISPLAY); its dialogs are shown here" >&2
  [ $# -eq 0 ] && echo "it waits until it is closed: end it with Ctrl+C" >&2
  "$WINE64" "$root/build/x64/DialogRelay.exe" "${relay_opts[@]}" "$exe" "${args[@]}"
else
  "$WINE64" "$exe" "${args[@]}"
fi
