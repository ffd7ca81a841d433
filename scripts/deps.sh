#!/usr/bin/env bash
# Installs what building and running Tailswap here needs, only when something is missing, and
# makes 32-bit Wine start where the machine allows it (the release is a 32-bit program). The
# README says what this changes on the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-prefix.sh
. "$here/wine-prefix.sh"
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo

install_missing() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "deps: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_missing cmake make g++ g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 \
  binutils-mingw-w64-i686 wine64 fonts-wine xvfb xdotool x11-utils locales \
  fonts-ipafont-gothic googletest libgtest-dev clang libclang-rt-14-dev zip imagemagick \
  icoutils file tmux twm

# Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives 932, en_US.UTF-8 gives 1252
# (the Western system some tests run the program on).
for loc in ja_JP en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8$"; then
    if ! grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$loc.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
  fi
done

# --- 32-bit Wine ---------------------------------------------------------------------------
# wine64 starts a 32-bit program by executing Wine's 32-bit ELF loader. A kernel without IA32
# support cannot, so there qemu's user-mode emulator is registered for i386 ELF in binfmt_misc.
# Bookworm's qemu-i386 (7.2) is no use: it hands Wine signal frames with trap number -1 and every
# 32-bit process crashes or hangs. Trixie's (10.0) works, and it is a static binary, so it is
# taken out of trixie's qemu-user package with a private apt state: the system's sources stay
# as they are.
QEMU_DIR=/opt/tailswap-qemu
QEMU_APT=/var/cache/tailswap-qemu/apt

qemu_usable() {
  "$QEMU_DIR/qemu-i386" --version 2>/dev/null | grep -Eq 'version (1[0-9]|[2-9][0-9])\.'
}

fetch_qemu() {
  qemu_usable && return 0
  echo "deps: fetching qemu-i386 from Debian trixie's qemu-user" >&2
  local mirror
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(sed -E 's/#.*//; s/\[[^]]*\]//' /etc/apt/sources.list 2>/dev/null |
                               awk '$1 == "deb" { print $2; exit }')
  [ -n "$mirror" ] || { echo "deps: no Debian mirror in /etc/apt" >&2; return 1; }
  $SUDO mkdir -p "$QEMU_APT/lists/partial" "$QEMU_APT/cache/archives/partial" "$QEMU_DIR"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" |
    $SUDO tee "$QEMU_APT/trixie.list" >/dev/null
  local apt=(-o Dir::Etc::SourceList="$QEMU_APT/trixie.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$QEMU_APT/lists" -o Dir::Cache="$QEMU_APT/cache"
             -o APT::Architectures::=amd64 -o APT::Sandbox::User=root)
  $SUDO apt-get "${apt[@]}" update -qq || return 1
  local tmp
  tmp=$(mktemp -d)
  if (cd "$tmp" && $SUDO apt-get "${apt[@]}" download qemu-user >/dev/null) &&
     dpkg-deb -x "$tmp"/qemu-user_*.deb "$tmp/x"; then
    $SUDO install -m 0755 "$tmp/x/usr/bin/qemu-i386" "$QEMU_DIR/qemu-i386.new"
    $SUDO mv -f "$QEMU_DIR/qemu-i386.new" "$QEMU_DIR/qemu-i386"
  fi
  rm -rf "$tmp"
  qemu_usable
}

# Lost at every boot, so checked on every run. Flags: P keeps the program's own argv[0] (qemu
# learns it from the "-binfmt-P" name it is called by), F opens the emulator at registration, so
# it also works in other mount namespaces.
register_qemu() {
  local bm=/proc/sys/fs/binfmt_misc entry=/proc/sys/fs/binfmt_misc/qemu-i386
  local interp=$QEMU_DIR/i386-binfmt-P
  [ -e "$bm/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$bm" || return 1
  [ -L "$interp" ] || $SUDO ln -sf qemu-i386 "$interp"
  if [ -e "$entry" ]; then
    grep -qx "interpreter $interp" "$entry" && grep -qx enabled "$entry" && return 0
    echo -1 | $SUDO tee "$entry" >/dev/null  # someone else's emulator, e.g. bookworm's 7.2
  fi
  printf '%s' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$interp:PF" |
    $SUDO tee "$bm/register" >/dev/null
}

setup_wine32() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386 || return 1
  fi
  # Also moves some amd64 libraries to the version of their i386 twins.
  install_missing wine32:i386 || return 1
  [ -z "$(wine32_problem)" ] && return 0
  fetch_qemu && register_qemu || return 1
  [ -z "$(wine32_problem)" ]
}

if ! setup_wine32; then
  echo "deps: 32-bit Wine unavailable ($(wine32_problem)); the x86 tests will be skipped" >&2
fi
