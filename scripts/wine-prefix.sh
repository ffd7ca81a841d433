# Sourced by the scripts that run Tailswap under Wine.
# wine_tools: finds wine64 and wineserver (a wine64-only install keeps them off PATH).
# wine_prepare_prefix: a prefix that can show the program as it should look; idempotent.

wine_tools() {
  WINE64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  export WINE64 WINESERVER
}

wine_prepare_prefix() {
  local log=${1:-/dev/null}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE64" wineboot --init >>"$log" 2>&1 || true
    "$WINESERVER" -w || true
  fi
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/ipag.ttf" ]; then
    # A wine64-only install does not find Wine's own fonts; without them check marks and caption
    # buttons draw as letters. The Japanese Gothic faces stand in for the ones the forms ask for.
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
    cp -n /usr/share/fonts/opentype/ipafont-gothic/*.ttf "$fonts/" 2>/dev/null || true
    "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d 'IPAPGothic' /f >>"$log" 2>&1
    "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /d 'IPAGothic' /f >>"$log" 2>&1
    # Let the registry reach the disk and the short-lived server end before anyone starts one.
    "$WINESERVER" -w || true
  fi
}

# Unix path to the Wine path on drive Z: (absolute, backslashes).
wine_path() {
  local p
  p=$(realpath -m -- "$1")
  printf 'Z:%s' "${p//\//\\}"
}

# Prints why this Wine cannot start 32-bit Windows programs, or nothing when it can.
wine32_problem() {
  local loader=/usr/lib/wine/wine
  if [ ! -x "$loader" ]; then
    echo "wine32:i386 is not installed"
  elif ! timeout 60 "$loader" --version >/dev/null 2>&1; then
    echo "its 32-bit loader does not run: no IA32 support in the kernel and no working qemu-i386 in binfmt_misc"
  fi
}
