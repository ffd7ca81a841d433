#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests; ends with one line:
# N passed, M failed, K skipped (skipped: the 32-bit tests, where this machine cannot run
# 32-bit Wine).
#
#   scripts/test.sh              every test: the core's unit tests (ASan/UBSan), its fuzzers
#                                (FUZZ_SECONDS each, 30 by default), the release package, and
#                                both Windows builds under Wine
#   scripts/test.sh --quick      the core's unit tests and the 64-bit program's Wine tests but
#                                the longest ones (label long)
#   scripts/test.sh -L REGEX [-LE REGEX]
#                                the tests whose labels match REGEX (and not the -LE one);
#                                the labels are core, fuzz, release, wine, x86 and long
#
# The three trees share nothing (build/native runs no Wine; build/x64 and build/x86 start sandboxes
# of their own), so their tests run at the same time, in parts, each from the moment what it runs
# is built: first the x64 tree's end-to-end tests (the 32-bit program's, the longest, and the
# 64-bit one's), then its forms, then the x86 tree, then the native one. Inside a sandbox the
# tests run one at a time; build/x64 has three sandboxes, build/x86 two, all run side by side. The
# time of each phase is printed at the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

include="" exclude=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) include='^(core|wine)$' exclude='^(x86|long)$' ;;
    -L) include=${2:?-L needs a label pattern}; shift ;;
    -LE) exclude=${2:?-LE needs a label pattern}; shift ;;
    *) echo "usage: scripts/test.sh [--quick | -L REGEX [-LE REGEX]]" >&2; exit 2 ;;
  esac
  shift
done

phases=()
phase_start=0
begin() { phase_start=$SECONDS; echo "=== $1" >&2; }
end() { phases+=("$(printf '%-22s %5d s' "$1" $((SECONDS - phase_start)))"); }
give_up() {
  echo "$1 failed"
  printf '%s\n' "${phases[@]}"
  echo "0 passed, 1 failed, 0 skipped"
  exit 1
}

# The tests run in parts, each from the moment what it runs is built: the x64 tree's 32-bit
# end-to-end tests (x64-32: the longest) and its 64-bit ones with the relay (x64-e2e), both as
# soon as the programs and their runners are built; the rest of the x64 tree, the forms (x64);
# the x86 tree; the native tree. A part takes part when one of the labels its tests carry is
# selected and none that all of them carry is excluded.
declare -A part_labels=([native]="core fuzz release" [x64-32]="wine x86 long" [x64-e2e]="wine long" [x64]="wine"
                        [x86]="wine x86")
declare -A part_common=([native]="" [x64-32]="wine x86" [x64-e2e]="wine" [x64]="wine" [x86]="wine x86")
selected() {
  local label
  if [ -n "$exclude" ]; then
    for label in ${part_common[$1]}; do [[ ! $label =~ $exclude ]] || return 1; done
  fi
  for label in ${part_labels[$1]}; do
    if [ -z "$include" ] || [[ $label =~ $include ]]; then return 0; fi
  done
  return 1
}
parts=()
for part in native x64-32 x64-e2e x64 x86; do selected "$part" && parts+=("$part"); done
[ ${#parts[@]} -gt 0 ] || { echo "no tests carry the labels selected"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }
want() { [[ " ${parts[*]} " == *" $1 "* ]]; }
release=0
if want native && { [ -z "$include" ] || [[ release =~ $include ]]; } && ! { [ -n "$exclude" ] && [[ release =~ $exclude ]]; }; then
  release=1
fi

logs=build/test-logs
mkdir -p "$logs"
ctest_args=(--output-on-failure)
[ -z "$include" ] || ctest_args+=(-L "$include")
[ -z "$exclude" ] || ctest_args+=(-LE "$exclude")
# A part's tests start in the background as soon as what they run is built, into their own
# log; the log is shown when the part is done. The machine's two cores are busy all along (the
# 32-bit code runs under emulation): the longest parts start first, and each sandbox is one part
# or one ctest job, so that the last minutes are not left to one sandbox.
declare -A pid_part=()
# start_tests PART TREE JOBS [CTEST ARGUMENTS...]
start_tests() {
  local part=$1 tree=$2 jobs=$3
  shift 3
  (
    start=$SECONDS
    cd "build/$tree" && TAILSWAP_PACKAGED_COMMIT=$packaged ctest -j "$jobs" "${ctest_args[@]}" "$@" >"$root/$logs/$part.log" 2>&1
    echo $((SECONDS - start)) >"$root/$logs/$part.seconds"
  ) &
  pid_part[$!]=$part
}
# A failed build ends the run: the tests already started go with it.
stop_tests() {
  local pid
  for pid in "${!pid_part[@]}"; do pkill -TERM -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
}
trap stop_tests EXIT

total_start=$SECONDS
begin deps; bash scripts/deps.sh || give_up "installing"; end deps
# The release tree's settings first: building the x64 tree brings its program up to date, and
# nothing may configure that tree again once tests run its program.
if want x64 || want x64-32 || want x64-e2e || want x86; then
  bash scripts/configure.sh x86 || give_up "configuring build/x86"
fi
# The programs and the end-to-end tests' runners first (building them brings the 32-bit program
# up to date too), then the rest of the tree.
x64_configured=()
if want x64-32 || want x64-e2e; then
  begin "build x64 e2e"
  bash scripts/configure.sh x64 --build e2e_tests e2e_cp65001_tests DialogRelay || give_up "build x64"
  end "build x64 e2e"
  x64_configured=(--if-new)
fi
# The release package is built and checked (icon, version, manifest) whenever the release tests
# run, before any test starts: the tests then never run a program that is being rebuilt.
packaged=""
if [ "$release" = 1 ]; then
  begin package; bash scripts/package.sh || give_up "packaging"; end package
  # The reproducibility test compares a fresh clone's package with this one when it is the
  # commit's own: nothing tracked differs from it.
  if [ -z "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    packaged=$(git rev-parse HEAD)
  fi
fi
end_to_end='^wine\.(e2e|relay|sandbox)'
want x64-32 && start_tests x64-32 x64 1 -R '^wine\.x86\.'
want x64-e2e && start_tests x64-e2e x64 1 -R "$end_to_end"
if want x64; then
  # Configured once a run: its end-to-end tests may be running.
  begin "build x64"; bash scripts/configure.sh x64 "${x64_configured[@]}" --build all || give_up "build x64"; end "build x64"
  start_tests x64 x64 1 -E "^wine\\.x86\\.|$end_to_end"
fi
if want x86; then
  begin "build x86"
  bash scripts/configure.sh x86 --if-new --build Tailswap ui_tests ui_dpi_tests ui_western_tests ui_cp65001_tests recycle_bin_tests ||
    give_up "build x86"
  end "build x86"
  start_tests x86 x86 2
fi
if want native; then
  begin "build native"; bash scripts/configure.sh native --build all || give_up "native build"; end "build native"
  # Its tests share nothing but the release package, which a fixture orders.
  start_tests native native 2
fi

passed=0 failed=0 skipped=0
while [ ${#pid_part[@]} -gt 0 ]; do
  wait -n -p done_pid "${!pid_part[@]}"
  part=${pid_part[$done_pid]}
  unset "pid_part[$done_pid]"
  log=$logs/$part.log
  echo "=== tests: $part"
  cat "$log"
  phases+=("$(printf '%-22s %5d s' "tests $part" "$(cat "$logs/$part.seconds" 2>/dev/null || echo 0)")")
  # "100% tests passed, 0 tests failed out of 23"; ctest counts a skipped test as passed and
  # lists it under "The following tests did not run:" as "(Skipped)". A selection that leaves
  # a part without tests is no failure.
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ] && grep -q '^No tests were found' "$log"; then
    continue
  elif [ -z "$line" ]; then
    echo "$part: ctest gave no summary"
    failed=$((failed + 1))
  else
    fails=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log")
    passed=$((passed + total - fails - skips))
    failed=$((failed + fails))
    skipped=$((skipped + skips))
  fi
done
phases+=("$(printf '%-22s %5d s' total $((SECONDS - total_start)))")

echo "=== phase times"
printf '%s\n' "${phases[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
