#!/usr/bin/env bash
# Builds the tests that run the clock thread with ThreadSanitizer in a small build of
# its own (build/tsan, only the targets they need) and runs them. Not part of test.sh:
# the CI keeps its one sanitizer build; run this after touching anything the clock
# thread reads or writes.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DVARNHOLT_SANITIZE=OFF -DVARNHOLT_FUZZ=OFF >/dev/null
cmake --build build/tsan -j4 --target shell_tests
# The clock thread's tests, the ones whose loops it runs beside, and the whole program's
# start-up, main loop and shut-down with the clock thread running.
build/tsan/tests/shell_tests --gtest_filter='CursorFixture.*:Overlay.*:Startup.*'
