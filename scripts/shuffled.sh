#!/usr/bin/env bash
# Runs each test program of the sanitizer build (./test.sh makes it) once more with all
# its tests in one process, in a shuffled order: a test must not lean on what another
# left behind. Not yet part of ./test.sh: some tests still do (see the list the runs
# print), and a gate must repeat. Run from the repository's top folder.
set -uo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# VARNHOLT_SHUFFLE_SEED picks the order (0 for a new one each run).
status=0
pids=()
# The shell program's headless walks still leave state for the next walk of the same
# process (a cursor picture freed with the last run's shapes, a main bar that takes no
# click): it joins once those are mended.
for program in build/test/tests/*_tests; do
  [ "$(basename "$program")" = shell_tests ] && continue
  log="build/test/$(basename "$program").shuffled.log"
  "$program" --gtest_shuffle --gtest_random_seed="${VARNHOLT_SHUFFLE_SEED:-1}" \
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
