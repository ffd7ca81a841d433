#!/usr/bin/env bash
# Refuses a release package whose parts disagree: usage check-release.sh EXE ZIP.
# EXE must be a stripped 32-bit GUI program of at most 350 KB with its icon, version resource,
# manifest and debug link; the zip must hold exactly that program, the readme and the licence, in
# that order; the version in the zip's name, the version resource (numbers and text), the
# manifest, the window's caption and the readme must be one version; the licence's copyright
# line, the version resource's and the window's credit line must be one line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$1 zip=$2
fail() { echo "check-release: $*" >&2; exit 1; }
# A small program is one of the release's promises.
max_bytes=358400

file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || fail "$exe is not a 32-bit GUI program"
bytes=$(stat -c %s "$exe")
[ "$bytes" -le "$max_bytes" ] || fail "$exe is $bytes bytes, more than $max_bytes"
resources=$(wrestool -l "$exe")
for type in 14 16 24; do  # group icon, version, manifest
  grep -q -- "--type=$type " <<<"$resources" || fail "$exe lacks resource type $type"
done
sections=$(i686-w64-mingw32-objdump -h "$exe")
! grep -q ' \.debug_' <<<"$sections" || fail "$exe carries debug sections"
grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "$exe has no link to its debug information"

name=$(basename "$zip")
[[ $name =~ ^Tailswap-([0-9]+\.[0-9]+)\.zip$ ]] || fail "$name is not named Tailswap-<version>.zip"
version=${BASH_REMATCH[1]}

# The version resource as lines "fixed <file version>" and "<key>=<value>" for each string.
resource=$(wrestool -x --type=16 --raw "$exe" | perl "$root/scripts/read-resource.pl" version)
fixed=$(sed -n 's/^fixed //p' <<<"$resource")
[[ $fixed =~ ^([0-9])\.([0-9])\.([0-9])\.0$ ]] || fail "version resource numbers $fixed"
[ "${BASH_REMATCH[1]}.${BASH_REMATCH[2]}${BASH_REMATCH[3]}" = "$version" ] ||
  fail "version resource numbers $fixed disagree with $name"
for key in FileVersion ProductVersion; do
  value=$(sed -n "s/^$key=//p" <<<"$resource")
  [ "$value" = "$version" ] || fail "version resource $key \"$value\" disagrees with $name"
done
manifest=$(wrestool -x --type=24 --raw "$exe" | grep -o 'name="Tailswap" version="[^"]*"')
[ "$manifest" = "name=\"Tailswap\" version=\"$fixed\"" ] || fail "manifest $manifest disagrees with $fixed"
# Drawn for the monitor's scale rather than stretched: per-monitor awareness, and the older
# element for the systems that read only that one.
manifest_xml=$(wrestool -x --type=24 --raw "$exe")
grep -qF '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
  <<<"$manifest_xml" || fail "manifest does not declare per-monitor DPI awareness (dpiAwareness PerMonitorV2, PerMonitor)"
grep -qF '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  <<<"$manifest_xml" || fail "manifest does not declare per-monitor DPI awareness (dpiAware true/pm)"
# The icon has an image drawn for each size the windows show it at up to 200 % (32 at 96 DPI,
# 48 at 144, 64 at 192), beside the small one of the title bar. The sizes are read from the group
# icon's directory, by which Windows chooses: a count after two reserved words, then 14 bytes an
# image, its width first (0 for 256).
icon_sizes=$(wrestool -x --type=14 --raw "$exe" | perl -e '
  local $/; my $b = <STDIN>; my $n = unpack("v", substr($b, 4, 2));
  print join(" ", map { unpack("C", substr($b, 6 + 14 * $_, 1)) || 256 } 0 .. $n - 1)')
for size in 16 32 48 64; do
  grep -qw "$size" <<<"$icon_sizes" || fail "icon has no ${size}x$size image (has $icon_sizes)"
done
captions=$(grep -aoE 'Tailswap  Ver[0-9]+\.[0-9]+' "$exe" | sort -u)
[ "$captions" = "Tailswap  Ver$version" ] || fail "window caption \"$captions\" disagrees with $name"

# The credit line: string IDS_CREDIT of its table block, each string a length and UTF-16 units.
id=$(sed -n 's/^#define IDS_CREDIT \([0-9]*\)$/\1/p' "$root/res/resource.h")
credit=$(wrestool -x --type=6 --name=$((id / 16 + 1)) --raw "$exe" | perl "$root/scripts/read-resource.pl" string $((id % 16)))

entries=$(zipinfo -1 "$zip" | tr '\n' ' ')
[ "$entries" = "Tailswap/Tailswap.exe Tailswap/readme.txt Tailswap/LICENSE.txt " ] ||
  fail "$name holds \"$entries\""
unzip -p "$zip" Tailswap/Tailswap.exe | cmp -s - "$exe" || fail "$name holds another program than $exe"
unzip -p "$zip" Tailswap/readme.txt | head -n 1 | grep -q "Tailswap Ver$version"$'\r'"\$" ||
  fail "readme in $name does not begin with Tailswap Ver$version"
licence=$(unzip -p "$zip" Tailswap/LICENSE.txt | tr -d '\r')
[ "$licence" = "$(cat "$root/LICENSE")" ] || fail "LICENSE.txt in $name is not the project's LICENSE"
copyright=$(sed -n 's/^Copyright (c) \(.*\)$/(C) \1/p' <<<"$licence")
legal=$(sed -n 's/^LegalCopyright=//p' <<<"$resource")
[ "$legal" = "$copyright" ] || fail "version resource copyright \"$legal\" disagrees with \"$copyright\""
[ "$credit" = "$copyright" ] || fail "window credit line \"$credit\" disagrees with \"$copyright\""
