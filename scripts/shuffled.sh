#!/usr/bin/env bash
# Runs each test program of the sanitizer build (./test.sh makes it) once more with all
# its tests in one process, in a shuffled order: a test must not lean on what another
# left behind. ./test.sh runs it after CTest; it can be run by itself once the build is
# made.
set -uo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# VARNHOLT_SHUFFLE_SEED picks the order (0 for a new one each run).
status=0
pids=()
for program in build/test/tests/*_tests; do
  log="build/test/$(basename "$program").shuffled.log"
  # A program that hangs fails the run instead of holding it up for good.
  timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="${VARNHOLT_SHUFFLE_SEED:-1}" \
    --gtest_brief=1 >"$log" 2>&1 &
  pids+=("$!:$program:$log")
done
for entry in "${pids[@]}"; do
  IFS=: read -r pid program log <<<"$entry"
  if ! wait "$pid"; then
    echo "FAILED in one process, shuffled: $program (see $log)"
    grep -E "Random seed|FAILED|Failure" "$log" | head -20
    status=1
  fi
done
exit "$status"
