#!/usr/bin/env bash
# The dialog relay as a person at a terminal sees it: Tailswap's Recycle Bin confirmation relayed
# to a pseudo-terminal (tmux) must read as Japanese on the screen, the typed number presses the
# button, and the same text written to a file is UTF-8.
#
#   RelayOnTerminal.sh SANDBOX_SCRIPT SANDBOX_DIR RELAY_EXE TAILSWAP_EXE
set -euo pipefail
sandbox_sh=$1 sandbox=$2 relay=$3 program=$4
command -v tmux >/dev/null || { echo "FAIL: tmux is missing (scripts/deps.sh installs it)"; exit 1; }
# shellcheck disable=SC1091
. "$sandbox/env"
. "$(dirname "$sandbox_sh")/../../scripts/wine-prefix.sh"

work="$sandbox/relay-on-terminal"
rm -rf "$work"; mkdir -p "$work"
cp "$program" "$work/Tailswap.exe"
socket="$work/tmux.sock"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen() { tmux -S "$socket" capture-pane -p -t relay; }
wait_screen() {
  local pattern=$1
  for _ in $(seq 1 300); do
    screen | grep -qF -- "$pattern" && return 0
    sleep 0.2
  done
  return 1
}

# On a terminal: the confirmation is read out, "2" answers No, the source stays.
printf 'alpha' >"$work/a.txt"
tmux -S "$socket" -f /dev/null new-session -d -s relay -x 120 -y 30 \
  "bash '$sandbox_sh' exec '$sandbox' '$relay' '$(wine_path "$work/Tailswap.exe")' '$(wine_path "$work/a.txt")'; echo relay-ended; sleep 600"
if wait_screen "button number>"; then
  for line in "--- dialog: ファイルの削除の確認" "  1) はい(Y)" "  2) いいえ(N)"; do
    screen | grep -qxF -- "$line" || fail "the screen lacks the line '$line'"
  done
  tmux -S "$socket" send-keys -t relay 2 Enter
  wait_screen "relay-ended" || fail "the relay did not end after the answer"
  [ -f "$work/a.txt" ] || fail "a.txt was recycled although No was typed"
  [ "$(cat "$work/a.Bak" 2>/dev/null)" = alpha ] || fail "a.Bak was not written"
else
  fail "no prompt on the screen"
fi
echo "--- screen on the terminal:"
screen | sed '/^$/d'

# Into a file: UTF-8, and nobody to ask, so No.
rm -f "$work/a.Bak"
"$WINE64" "$relay" --no-terminal "$(wine_path "$work/Tailswap.exe")" "$(wine_path "$work/a.txt")" \
  >"$work/out.txt" </dev/null 2>/dev/null || true
grep -qxF -- "--- dialog: ファイルの削除の確認" "$work/out.txt" || fail "the file lacks the caption in UTF-8"
grep -qF -- "no terminal to ask: answered いいえ(N)" "$work/out.txt" || fail "the file lacks the safe answer"
[ -f "$work/a.txt" ] || fail "a.txt was recycled without a terminal to ask"
echo "--- written to a file:"
cat "$work/out.txt"

[ "$failures" -eq 0 ]
