#!/usr/bin/env bash
# Installs what is missing and builds build/x86/Tailswap.exe (the 32-bit release) and
# build/x64/Tailswap.exe (x86_64), each with its Wine tests. build/x64's end-to-end tests run
# both programs; building that tree also brings the release program up to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
bash scripts/configure.sh x86 --build Tailswap ui_tests ui_dpi_tests ui_western_tests ui_cp65001_tests recycle_bin_tests
bash scripts/configure.sh x64 --build all
