#!/usr/bin/env bash
# scripts/check-release.sh must pass a good package and refuse each kind of disagreement:
# every case below spoils one part of a copy of a good package and names what the check must
# complain about. Usage: check-refuses.sh SOURCE_TREE PACKAGE_TREE (a tree where package.sh ran).
set -uo pipefail
src=$1 pkg=$2
check=$src/scripts/check-release.sh
good_zip=$(ls "$pkg"/build/Tailswap-*.zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$good_zip" -d "$work/good"
# The package's own version and year, and others of the same length to spoil it with.
v=$(basename "$good_zip" .zip); v=${v#Tailswap-}
other_v=${v%?}$(( (${v: -1} + 1) % 10 ))
year=$(sed -n 's/^Copyright (c) \([0-9]*\) .*/\1/p' "$src/LICENSE")
other_year=$((year - 1))
qv=$(perl -e 'print quotemeta $ARGV[0]' "$v")

# Replaces bytes (a Perl pattern and replacement, UTF-16 where the resource holds the text) in a
# file; the first occurrence only when $3 is "first".
patch_bytes() {
  perl -0777 -pi -e "if ('$3' eq 'first') { s/$1/$2/ or die } else { s/$1/$2/g or die }" "$4"
}
utf16() { perl -e 'print join "\\x00", map { quotemeta } split //, $ARGV[0]' "$1"; }

# Zips the staged folder in the package's order unless the case gives another.
rezip() {
  local name=$1; shift
  (cd "$work/case" && zip -q -X -D "$work/$name" "${@:-Tailswap/Tailswap.exe}" \
    $([ $# -gt 0 ] || echo Tailswap/readme.txt Tailswap/LICENSE.txt))
}

# Sets the 16-bit or 32-bit little-endian field at a byte offset of the PE file.
poke() { perl -e 'open my $f, "+<", $ARGV[0] or die; binmode $f; seek $f, $ARGV[1], 0;
  print $f pack($ARGV[2], $ARGV[3])' "$4" "$1" "$2" "$3"; }
pe_offset() { perl -e 'open my $f, "<", $ARGV[0]; binmode $f; seek $f, 60, 0; read $f, my $b, 4;
  print unpack("V", $b)' "$1"; }

case_good() { rezip Tailswap-$v.zip; }
case_zip_name() { rezip Tailswap-$other_v.zip; }
case_caption() { patch_bytes "Tailswap  Ver$qv" "Tailswap  Ver$other_v" all "$exe"; rezip Tailswap-$v.zip; }
case_version_text() { patch_bytes "$(utf16 "$v")" "$(utf16 "$other_v")" all "$exe"; rezip Tailswap-$v.zip; }
case_credit() { patch_bytes "$(utf16 "$year")" "$(utf16 "$other_year")" first "$exe"; rezip Tailswap-$v.zip; }
case_legal() {  # the string table comes first: the second year is the version resource's
  perl -0777 -pi -e 's/(.*?'"$(utf16 "$year")"'.*?)'"$(utf16 "$year")"'/${1}'"$(utf16 "$other_year")"'/s or die' "$exe"
  rezip Tailswap-$v.zip; }
case_licence() { patch_bytes "Copyright \\(c\\) $year" "Copyright (c) $other_year" all "$work/case/Tailswap/LICENSE.txt"; rezip Tailswap-$v.zip; }
case_readme() { patch_bytes "Tailswap Ver$qv" "Tailswap Ver$other_v" all "$work/case/Tailswap/readme.txt"; rezip Tailswap-$v.zip; }
case_order() { rezip Tailswap-$v.zip Tailswap/readme.txt Tailswap/Tailswap.exe Tailswap/LICENSE.txt; }
case_missing_licence() { rezip Tailswap-$v.zip Tailswap/Tailswap.exe Tailswap/readme.txt; }
case_other_program() { rezip Tailswap-$v.zip; printf x >> "$exe"; }
case_too_large() {  # past the image, where nothing reads it: only the size tells
  head -c 400000 /dev/zero >> "$exe"; rezip Tailswap-$v.zip; }
case_console() {  # subsystem 3 instead of 2, in the optional header after the file header
  poke $(( $(pe_offset "$exe") + 24 + 68 )) v 3 "$exe"; rezip Tailswap-$v.zip; }
case_no_resources() { i686-w64-mingw32-objcopy --remove-section .rsrc "$exe" 2>/dev/null; rezip Tailswap-$v.zip; }
case_zip_unnamed() { rezip Tailswap.zip; }
case_version_numbers() {  # the fixed part's file version, low word pair: patch 10
  local at; at=$(perl -0777 -ne 'print index($_, pack("V", 0xfeef04bd))' "$exe")
  poke $((at + 12)) V $((10 << 16)) "$exe"; rezip Tailswap-$v.zip; }
case_manifest() {
  patch_bytes 'name="Tailswap" version="[0-9.]*"' 'name="Tailswap" version="9.9.9.0"' all "$exe"
  rezip Tailswap-$v.zip; }
case_dpi_awareness() {  # the same length, so that the resource stays whole
  patch_bytes 'PerMonitorV2, PerMonitor<' 'unaware                 <' all "$exe"; rezip Tailswap-$v.zip; }
case_dpi_aware() { patch_bytes 'true\/pm<' 'false  <' all "$exe"; rezip Tailswap-$v.zip; }
case_icon_64() {  # the group icon's entry for the 64 pixel image now says 63
  patch_bytes '\x40\x40\x00\x00\x01\x00\x20\x00' '\x3f\x3f\x00\x00\x01\x00\x20\x00' first "$exe"; rezip Tailswap-$v.zip; }
case_debug_sections() {  # placed past the image: at address 0 it would hide the resources
  printf 'debug' > "$work/blob"
  i686-w64-mingw32-objcopy --add-section .debug_info="$work/blob" \
    --set-section-flags .debug_info=noload,readonly,debug --change-section-address .debug_info=0x1000000 "$exe"
  rezip Tailswap-$v.zip; }
case_no_debug_link() {  # objcopy warns that the section had no address in the image
  i686-w64-mingw32-objcopy --remove-section .gnu_debuglink "$exe" 2>/dev/null; rezip Tailswap-$v.zip; }

# case | what the refusal must name ("" for the good package, which must pass)
cases=(
  "good|"
  "zip_name|disagree with Tailswap-$other_v.zip"
  "caption|window caption"
  "version_text|version resource FileVersion"
  "credit|window credit line"
  "legal|version resource copyright"
  "licence|LICENSE.txt in Tailswap-$v.zip is not the project's LICENSE"
  "readme|readme in Tailswap-$v.zip"
  "order|Tailswap-$v.zip holds"
  "missing_licence|Tailswap-$v.zip holds"
  "other_program|holds another program"
  "too_large|bytes, more than 358400"
  "console|is not a 32-bit GUI program"
  "no_resources|lacks resource type 14"
  "zip_unnamed|is not named Tailswap-<version>.zip"
  "version_numbers|version resource numbers 1.0.10.0"
  "manifest|manifest name=\"Tailswap\" version=\"9.9.9.0\" disagrees"
  "dpi_awareness|(dpiAwareness PerMonitorV2, PerMonitor)"
  "dpi_aware|(dpiAware true/pm)"
  "icon_64|icon has no 64x64 image"
  "debug_sections|carries debug sections"
  "no_debug_link|no link to its debug information"
)
failed=0
for row in "${cases[@]}"; do
  name=${row%%|*} expect=${row#*|}
  rm -rf "$work/case" "$work"/*.zip
  cp -r "$work/good" "$work/case"
  exe=$work/case/Tailswap/Tailswap.exe
  "case_$name" || { echo "FAIL $name: could not spoil the package"; failed=1; continue; }
  out=$(bash "$check" "$exe" "$(ls "$work"/*.zip)" 2>&1); rc=$?
  if [ -z "$expect" ]; then
    [ $rc -eq 0 ] && echo "ok   $name: passes" || { echo "FAIL $name: refused: $out"; failed=1; }
  elif [ $rc -ne 0 ] && grep -qF -- "$expect" <<<"$out"; then
    echo "ok   $name: $out"
  else
    echo "FAIL $name: expected a refusal naming \"$expect\", got rc $rc: $out"; failed=1
  fi
done
exit $failed
