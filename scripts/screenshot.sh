#!/usr/bin/env bash
# Saves pictures of the main window, its three menus, the slot dialog and a run (on three files in
# a user's Documents folder) to docs/, taken
# in a Wine virtual desktop (so that Wine draws the window frames) on a private Xvfb; the main
# window once more as a Western system (ANSI code page 1252) shows it kept Japanese; the main
# window, its menus and the slot dialog in English (*-en.png); and the main window at 144 DPI and
# the slot dialog at 192 DPI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh >/dev/null
sandbox="$root/build/screenshot-sandbox"
trap 'bash tests/wine/sandbox.sh down "$sandbox"' EXIT
bash tests/wine/sandbox.sh up "$sandbox" >/dev/null
# shellcheck disable=SC1091
. "$sandbox/env"

# Seconds to let a window settle before a picture; a busy machine needs more (SETTLE=8).
settle=${SETTLE:-3}
app="$sandbox/app"
mkdir -p "$app" docs
cp build/x64/Tailswap.exe "$app/"
printf '[Main]\r\nLeft=20\r\nTop=20\r\n[Option]\r\nMaskType=1\r\nMaskName2=txt\r\nMaskName3=Old\r\nCopyType=1\r\n' \
  >"$app/Tailswap.INI"

# desktop NAME SIZE [PATH...]: starts the program on PATH... (Windows paths) in a Wine virtual
# desktop of that name and size and sets $desk.
desktop() {
  local name=$1 size=$2
  shift 2
  "$WINE64" explorer /desktop="$name,$size" "$(. scripts/wine-prefix.sh; wine_path "$app/Tailswap.exe")" \
    "$@" >/dev/null 2>&1 &
  desk=""
  for _ in $(seq 1 100); do
    desk=$(xdotool search --name "^$name - Wine desktop\$" 2>/dev/null | head -n 1) && [ -n "$desk" ] && break
    sleep 0.2
  done
  [ -n "$desk" ] || { echo "screenshot: no Wine desktop window" >&2; exit 1; }
  sleep "$settle"
  drawn
}

# Waits until the desktop shows more than its plain background and has stopped changing: a click
# that comes before the window is drawn goes nowhere (a first start after the server has gone
# takes seconds longer), and the picture after it would show the wrong window.
drawn() {
  local last="" now
  for _ in $(seq 1 60); do
    now=$(import -window "$desk" rgb:- 2>/dev/null | md5sum)
    if [ "$now" = "$last" ] && [ "$(import -window "$desk" -format %k info:- 2>/dev/null)" -gt 16 ]; then
      return 0
    fi
    last=$now
    sleep 0.5
  done
  echo "screenshot: the desktop $desk did not settle" >&2
  exit 1
}
desktop Tailswap 340x300

shot() { import -window "$desk" "docs/$1.png"; echo "docs/$1.png"; }
# Without a window manager keyboard focus is unreliable; the mouse goes through XTest. The
# points are in the desktop window: the menu bar of a window at 20,20, then the first item.
click() { xdotool mousemove --window "$desk" "$1" "$2" click 1; sleep "$(awk "BEGIN { print $settle / 2 }")"; }

shot main-window
click 55 52
shot menu-extension
click 55 52
click 118 52
shot menu-method
click 118 52
click 178 52
shot menu-other
click 178 52
click 55 52
click 75 72
shot slot-dialog
click 200 300

# The same program on a Western system: Wine takes the code page and the display language from
# the locale; Language=ja keeps the Japanese texts.
settings='[Main]\r\nLeft=20\r\nTop=20\r\n[Option]\r\nMaskType=1\r\nMaskName2=txt\r\nMaskName3=Old\r\nCopyType=1\r\n'
"$WINESERVER" -k || true
sleep 1
printf "${settings}Language=ja\r\n" >"$app/Tailswap.INI"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 desktop Western 340x300
shot main-window-cp1252

# In English, as a Western system shows it: the main window, its menus and the slot dialog.
"$WINESERVER" -k || true
sleep 1
printf "$settings" >"$app/Tailswap.INI"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 desktop English 340x300
shot main-window-en
click 52 52
shot menu-extension-en
click 52 52
click 106 52
shot menu-method-en
click 106 52
click 155 52
shot menu-other-en
click 155 52
click 52 52
click 75 72
shot slot-dialog-en
click 200 300

# A run from the command line, caught while the shell's confirmation is up: the count of the
# run's files, and the progress line with the last file's whole name; the busy animation's place
# is blank where no fitting clip exists (Wine). The files are in a folder a user has, not in this
# machine's build folder.
"$WINESERVER" -k 2>/dev/null || true
sleep 1
documents="$WINEPREFIX/drive_c/users/hanako/Documents"
mkdir -p "$documents"
for name in minutes notes report; do printf 'alpha' >"$documents/$name.txt"; done
# The shell centres its confirmation on the window and makes it wider: room on both sides.
printf '[Main]\r\nLeft=150\r\nTop=20\r\n[Option]\r\nMaskType=1\r\nCopyType=1\r\n' >"$app/Tailswap.INI"
desktop Tailswap 600x300 'C:\Users\hanako\Documents\minutes.txt' 'C:\Users\hanako\Documents\notes.txt' \
  'C:\Users\hanako\Documents\report.txt'
sleep 1
shot running

# At 150 % and 200 %: a Wine process takes its DPI from LogPixels in the prefix when it starts.
logpixels() { "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
trap 'logpixels 96; bash tests/wine/sandbox.sh down "$sandbox"' EXIT
printf '[Main]\r\nLeft=20\r\nTop=20\r\n[Option]\r\nMaskType=1\r\nMaskName2=txt\r\nMaskName3=Old\r\nCopyType=1\r\n' \
  >"$app/Tailswap.INI"
"$WINESERVER" -k 2>/dev/null || true
sleep 1
logpixels 144
desktop Dpi144 480x430
shot main-window-144dpi
"$WINESERVER" -k 2>/dev/null || true
sleep 1
logpixels 192
desktop Dpi192 660x560
# The first menu and its first item, at twice the places of 96 DPI.
click 90 84
click 130 124
shot slot-dialog-192dpi
