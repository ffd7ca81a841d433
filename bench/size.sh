#!/usr/bin/env bash
# Prints what the release program (build/x86/Tailswap.exe) is made of: its size and sections,
# then the bytes each library and each object or library member puts into it (read from the
# link's map, build/x86/Tailswap.map), then its largest functions and data (from the symbols kept
# in build/x86/Tailswap.debug).
#   bench/size.sh [TOP]   (TOP objects and symbols, 40 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
top=${1:-40}
bash scripts/configure.sh x86 --if-new --build Tailswap >/dev/null
exe=build/x86/Tailswap.exe
echo "$exe  $(stat -c %s "$exe") bytes"
i686-w64-mingw32-objdump -h "$exe" | perl -ne 'printf "  %-16s %8d\n", $1, hex $2 if /^\s*\d+\s+(\S+)\s+([0-9a-f]+)/'
echo
perl bench/size-report.pl build/x86/Tailswap.map "$top"
echo
echo "largest symbols (bytes, from the next symbol's address):"
i686-w64-mingw32-nm --size-sort -S -C build/x86/Tailswap.debug | perl -ne \
  'push @s, sprintf "%8d  %s\n", hex $1, substr($2, 0, 150) if /^[0-9a-f]+ ([0-9a-f]+) [^Nn] ([^.].*)$/;
   END { print reverse @s[($#s >= '"$top"' ? $#s - '"$top"' + 1 : 0) .. $#s] }'
